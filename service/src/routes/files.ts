import type { FastifyPluginAsync } from "fastify";
import { notFound } from "../errors.js";
import { fileByUuid } from "../models/files.js";
import { isUuid } from "../wire.js";

/** Uploaded pictures (company logos); their address is public like any published logo. */
export const fileRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;
  app.get<{ Params: { uuid: string } }>("/files/:uuid", { config: { access: "public" } }, async (request, reply) => {
    const row = isUuid(request.params.uuid) ? fileByUuid(db, request.params.uuid) : undefined;
    if (!row) throw notFound("Arquivo não encontrado.");
    return reply
      .header("Content-Type", row.mime)
      .header("Cache-Control", "public, max-age=31536000, immutable")
      .header("X-Content-Type-Options", "nosniff")
      .send(row.bytes);
  });
};
