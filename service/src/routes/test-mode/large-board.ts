import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { formatDate } from "../../dates.js";
import { DEMO } from "../../db/seed.js";
import { createLargeBoard } from "../../models/large-board.js";

const Size = z.object({
  columns: z.number().int().min(1).max(100),
  cards: z.number().int().min(0).max(20_000),
});

/** Test mode only: a private board of the demo owner with many columns and cards, for the board benchmarks. */
export const largeBoardRoutes: FastifyPluginAsync = async (app) => {
  app.post<{ Body: z.infer<typeof Size> }>("/large-board", { config: { access: "public", body: Size } }, async (request, reply) => {
    const board = createLargeBoard(app.services.db, {
      enterpriseUuid: DEMO.enterprise.uuid,
      ownerEmail: DEMO.users.owner.email,
      columns: request.body.columns,
      cards: request.body.cards,
      stamp: formatDate(app.services.clock.now()),
    });
    return reply.code(201).send({ environment: { id: board.environmentId, uuid: board.uuid }, column_ids: board.columnIds });
  });
};
