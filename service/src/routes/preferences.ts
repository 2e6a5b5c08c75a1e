import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { authOf, requireAuth } from "../auth/guards.js";
import { formatDate } from "../dates.js";
import { invalid } from "../errors.js";
import { socketIdOf } from "../services.js";
import { asObject, optText } from "../wire.js";

const LANGUAGES: Record<string, string> = { "pt-br": "pt-BR", pt_br: "pt-BR", pt: "pt-BR", en: "en", "en-us": "en", en_us: "en" };
const THEMES = new Set(["light", "dark", "system"]);

/** The user's interface language and theme, kept on the service and pushed to their other pages. */
export const preferenceRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  const save = (request: FastifyRequest, column: "language" | "desktop_theme", type: string, value: string) => {
    const { user } = authOf(request);
    const seq = db.transaction(() => {
      db.prepare(`UPDATE users SET ${column} = ?, updated_at = ? WHERE id = ?`).run(value, formatDate(clock.now()), user.id);
      return app.services.recordChange("users", user.id, "update", { [column]: value });
    })();
    app.services.trigger(app.services.channels.user(user.id), "user.preference.updated", { type, value }, socketIdOf(request));
    return seq;
  };

  app.get("/user-language", { preHandler: requireAuth }, async (request) => ({ language: authOf(request).user.language }));

  app.post("/user-language", { preHandler: requireAuth }, async (request) => {
    const language = LANGUAGES[(optText(asObject(request.body), "language") ?? "").toLowerCase()];
    if (!language) throw invalid({ language: "Idioma não suportado." });
    return { message: "Idioma salvo.", language, seq: save(request, "language", "language", language) };
  });

  app.get("/user-theme", { preHandler: requireAuth }, async (request) => ({ desktop_theme: authOf(request).user.desktop_theme }));

  app.post("/user-theme", { preHandler: requireAuth }, async (request) => {
    const theme = optText(asObject(request.body), "theme") ?? "";
    if (!THEMES.has(theme)) throw invalid({ theme: "Tema inválido." });
    return { message: "Tema salvo.", desktop_theme: theme, seq: save(request, "desktop_theme", "theme", theme) };
  });
};
