import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";

const here = path.dirname(fileURLToPath(import.meta.url));
const EMBED = fs.readFileSync(path.join(here, "embed.js"));
const FRAME = fs.readFileSync(path.join(here, "frame.html"));

/** What the fake support chat answers for its script: the pinned bytes, other bytes, or nothing. */
export type FakeWidgetScript = "served" | "altered" | "absent";

/**
 * The stand-in's outside support chat, for end-to-end tests: its script and
 * frame document are served on a second loopback origin (this port under the
 * name "localhost"), so the page meets it as it would a foreign host. It
 * starts absent, so the tests that do not look at it never see it.
 */
export class FakeSupportWidget {
  script: FakeWidgetScript = "absent";

  /** The widget's origin for a request that reached this server on `port`. */
  static originFor(port: number): string {
    return `http://localhost:${port}`;
  }
}

const onWidgetOrigin = (request: FastifyRequest) => request.hostname === "localhost";

export function fakeSupportWidgetRoutes(widget: FakeSupportWidget): FastifyPluginAsync {
  return async (app) => {
    app.get("/widget/embed.js", { config: { access: "public" } }, async (request, reply) => {
      if (!onWidgetOrigin(request) || widget.script === "absent") return reply.code(404).send({ message: "Rota não encontrada." });
      const body = widget.script === "served" ? EMBED : Buffer.concat([EMBED, Buffer.from("\nwindow.__supportWidgetAltered = true;\n")]);
      // Read by the page with crossorigin="anonymous": the integrity check needs a CORS answer.
      return reply
        .header("Content-Type", "text/javascript; charset=utf-8")
        .header("Access-Control-Allow-Origin", "*")
        .header("Cache-Control", "no-store")
        .send(body);
    });
    app.get("/widget/frame.html", { config: { access: "public" } }, async (request, reply) => {
      if (!onWidgetOrigin(request) || widget.script === "absent") return reply.code(404).send({ message: "Rota não encontrada." });
      return reply.header("Content-Type", "text/html; charset=utf-8").header("Cache-Control", "no-store").send(FRAME);
    });
  };
}
