import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { setPreference } from "../models/users.js";
import { socketIdOf } from "../services.js";

const LANGUAGES: Record<string, string> = { "pt-br": "pt-BR", pt_br: "pt-BR", pt: "pt-BR", en: "en", "en-us": "en", en_us: "en" };
const Language = z.object({
  language: z
    .string("Idioma não suportado.")
    .transform((text) => LANGUAGES[text.trim().toLowerCase()])
    .refine((language) => language !== undefined, "Idioma não suportado."),
});
const Theme = z.object({ theme: z.enum(["light", "dark", "system"], "Tema inválido.") });
const user = { access: "user" } as const;

/** The user's interface language and theme, kept on the service and pushed to their other pages. */
export const preferenceRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  const save = (request: FastifyRequest, column: "language" | "desktop_theme", type: string, value: string) => {
    const { user: account } = authOf(request);
    const seq = db.transaction(() => {
      setPreference(db, account.id, column, value, formatDate(clock.now()));
      return app.services.recordChange("users", account.id, "update", { [column]: value });
    })();
    app.services.trigger(app.services.channels.user(account.id), "user.preference.updated", { type, value }, socketIdOf(request));
    return seq;
  };

  app.get("/user-language", { config: user }, async (request) => ({ language: authOf(request).user.language }));

  app.post<{ Body: z.infer<typeof Language> }>("/user-language", { config: { ...user, body: Language } }, async (request) => {
    const language = request.body.language as string;
    return { message: "Idioma salvo.", language, seq: save(request, "language", "language", language) };
  });

  app.get("/user-theme", { config: user }, async (request) => ({ desktop_theme: authOf(request).user.desktop_theme }));

  app.post<{ Body: z.infer<typeof Theme> }>("/user-theme", { config: { ...user, body: Theme } }, async (request) => {
    const { theme } = request.body;
    return { message: "Tema salvo.", desktop_theme: theme, seq: save(request, "desktop_theme", "theme", theme) };
  });
};
