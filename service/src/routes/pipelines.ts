import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { environmentOfRequest, membershipOfRequest } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { pipelineById, toWirePipeline, updatePipeline, type PipelineRow } from "../models/boards.js";
import { socketIdOf } from "../services.js";
import { wire } from "../wire.js";
import { columnEnvironment } from "./card-access.js";

const ColumnPatch = z.object({
  name: wire.text(120).min(1, "O nome da coluna não pode ficar vazio.").optional(),
  color: wire.color().nullable().optional(),
  // an emoji (a few code points, with modifiers)
  photo: wire.text(32).nullable().optional(),
  sort: wire.int().min(0).max(1_000_000).optional(),
});

export const pipelineRoutes: FastifyPluginAsync = async (app) => {
  const { db, channels } = app.services;

  // A column's name, colour or emoji (a colour and an emoji exclude each other) and sort.
  app.put<{ Params: { id: string }; Body: z.infer<typeof ColumnPatch> }>(
    "/pipeline/:id",
    { config: { access: { environment: "edit", from: columnEnvironment }, body: ColumnPatch } },
    async (request) => {
      const column = pipelineById(db, Number(request.params.id));
      if (!column) throw notFound("Coluna não encontrada.");
      const { environment: env } = environmentOfRequest(request);
      const { enterprise } = membershipOfRequest(request);
      const body = request.body;
      const next: PipelineRow = {
        ...column,
        name: body.name ?? column.name,
        color: body.color === undefined ? column.color : body.color,
        photo: body.photo === undefined ? column.photo : body.photo,
        sort: body.sort ?? column.sort,
        updated_at: formatDate(app.services.clock.now()),
      };
      const seq = db.transaction(() => {
        updatePipeline(db, next);
        return app.services.recordChange("pipelines", next.id, "update", toWirePipeline(next), {
          enterpriseId: enterprise.id,
          environmentId: env.id,
        });
      })();
      const pipeline = toWirePipeline(next);
      app.services.trigger(channels.environment(enterprise.id, env.id), "pipeline.updated", { pipeline }, socketIdOf(request));
      return { pipeline, seq };
    },
  );
};
