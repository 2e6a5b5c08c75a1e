import fs from "node:fs";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";

/**
 * A stand-in for the outside support chat: its embed script and the small
 * document the desktop window frames it in, fixed files of the repository.
 * They answer only on the loopback name the page is not served from
 * ("localhost"), so the chat is an origin of its own, as the real one is.
 */
const FILES = {
  "embed.js": "text/javascript; charset=utf-8",
  "frame.html": "text/html; charset=utf-8",
} as const;
const folder = new URL("../../fixtures/support-widget/", import.meta.url);

const onWidgetOrigin = (request: FastifyRequest) => request.hostname.split(":")[0] === "localhost";

export const supportWidgetFixtureRoutes: FastifyPluginAsync = async (app) => {
  for (const [name, type] of Object.entries(FILES)) {
    const body = fs.readFileSync(new URL(name, folder));
    app.get(`/widget/${name}`, { config: { access: "public" } }, async (request, reply) => {
      if (!onWidgetOrigin(request)) return reply.code(404).send({ message: "Rota não encontrada." });
      // the page loads the script cross-origin with an integrity check, which needs CORS
      return reply.header("Content-Type", type).header("Access-Control-Allow-Origin", "*").header("Cache-Control", "no-cache").send(body);
    });
  }
};
