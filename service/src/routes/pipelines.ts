import type { FastifyPluginAsync } from "fastify";
import { membershipOfRequest, requireAuth, requireMember } from "../auth/guards.js";
import { badRequest, notFound } from "../errors.js";
import { toWirePipeline, type PipelineRow } from "../models/boards.js";
import { socketIdOf } from "../services.js";
import { formatDate } from "../dates.js";
import { asObject, optInt, rawText } from "../wire.js";
import { editableEnvironment } from "./cards.js";

export const pipelineRoutes: FastifyPluginAsync = async (app) => {
  const { db, channels } = app.services;
  const member = { preHandler: [requireAuth, requireMember()] };

  // A column's name, colour or emoji (a colour and an emoji exclude each other) and sort.
  app.put<{ Params: { id: string } }>("/pipeline/:id", member, async (request) => {
    const id = Number(request.params.id);
    const column = Number.isInteger(id)
      ? (db.prepare("SELECT * FROM pipelines WHERE id = ? AND deleted_at IS NULL").get(id) as PipelineRow | undefined)
      : undefined;
    if (!column) throw notFound("Coluna não encontrada.");
    const env = editableEnvironment(request, column.environment_id);
    const body = asObject(request.body);
    const name = rawText(body, "name");
    if (name !== undefined && name.trim() === "") throw badRequest("O nome da coluna não pode ficar vazio.");
    const text = (key: string, current: string | null) =>
      !(key in body) ? current : body[key] === null ? null : (rawText(body, key) ?? current);
    const next: PipelineRow = {
      ...column,
      name: name?.trim() ?? column.name,
      color: text("color", column.color),
      photo: text("photo", column.photo),
      sort: optInt(body, "sort") ?? column.sort,
      updated_at: formatDate(app.services.clock.now()),
    };
    const { enterprise } = membershipOfRequest(request);
    const seq = db.transaction(() => {
      db.prepare("UPDATE pipelines SET name = ?, color = ?, photo = ?, sort = ?, updated_at = ? WHERE id = ?").run(
        next.name,
        next.color,
        next.photo,
        next.sort,
        next.updated_at,
        id,
      );
      return app.services.recordChange("pipelines", id, "update", toWirePipeline(next), {
        enterpriseId: enterprise.id,
        environmentId: env.id,
      });
    })();
    const pipeline = toWirePipeline(next);
    app.services.trigger(channels.environment(enterprise.id, env.id), "pipeline.updated", { pipeline }, socketIdOf(request));
    return { pipeline, seq };
  });
};
