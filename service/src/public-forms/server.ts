import multipart from "@fastify/multipart";
import Fastify, { type FastifyInstance } from "fastify";
import { enforceAccess } from "../auth/access.js";
import type { Services } from "../services.js";
import { publicFormRoutes } from "./routes.js";

/** The forms host: its own listener, so the public forms live on another origin than the page and its API. */
export async function buildFormsServer(services: Services, logLevel: string): Promise<FastifyInstance> {
  const app = Fastify({ logger: { level: logLevel }, bodyLimit: 64 * 1024 });
  app.decorate("services", services);
  app.addContentTypeParser("application/x-www-form-urlencoded", { parseAs: "string" }, (_req, body, done) => {
    done(null, Object.fromEntries(new URLSearchParams(body as string)));
  });
  app.setErrorHandler((error, request, reply) => {
    const err = error as { statusCode?: number; message?: string };
    if (typeof err.statusCode === "number" && err.statusCode >= 400 && err.statusCode < 500) return reply.code(err.statusCode).send({ message: err.message ?? "Requisição inválida." });
    request.log.error({ method: request.method, path: request.url.split("?")[0], status: 500, message: err.message ?? "" }, "request failed");
    return reply.code(500).send({ message: "Erro interno do servidor." });
  });
  // the access guard reads every request's kind; a form page takes no files
  await app.register(multipart, { limits: { files: 0, fields: 50 } });
  enforceAccess(app);
  await app.register(publicFormRoutes);
  app.setNotFoundHandler((_request, reply) => reply.code(404).send({ message: "Rota não encontrada." }));
  return app;
}
