import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { formatDate } from "../../dates.js";
import { DEMO } from "../../db/seed.js";
import { addBackOfficeVolume } from "../../models/back-office-volume.js";
import { addCardLink, createLargeBoard } from "../../models/large-board.js";
import { notFound } from "../../errors.js";
import { wire } from "../../wire.js";

const Size = z.object({
  columns: z.number().int().min(1).max(100),
  cards: z.number().int().min(0).max(20_000),
  /** Its cards all in the trash (the trash benchmark). */
  trashed: z.boolean().default(false),
});

const Volume = z.object({ clients: z.number().int().min(0).max(50_000), releases: z.number().int().min(0).max(2_000) });

const Link = z.object({ card_id: wire.id(), pipeline_id: wire.id() });

/** Test mode only: a private board of the demo owner with many columns and cards, for the board and trash benchmarks. */
export const largeBoardRoutes: FastifyPluginAsync = async (app) => {
  app.post<{ Body: z.infer<typeof Size> }>("/large-board", { config: { access: "public", body: Size } }, async (request, reply) => {
    const board = createLargeBoard(app.services.db, {
      enterpriseUuid: DEMO.enterprise.uuid,
      ownerEmail: DEMO.users.owner.email,
      columns: request.body.columns,
      cards: request.body.cards,
      trashed: request.body.trashed,
      stamp: formatDate(app.services.clock.now()),
    });
    return reply.code(201).send({ environment: { id: board.environmentId, uuid: board.uuid }, column_ids: board.columnIds });
  });

  // Many more clients, companies and releases, for the back-office benchmark.
  app.post<{ Body: z.infer<typeof Volume> }>("/back-office-volume", { config: { access: "public", body: Volume } }, async (request, reply) => {
    addBackOfficeVolume(app.services.db, app.services.clock.now(), request.body.clients, request.body.releases);
    return reply.code(201).send({ clients: request.body.clients, releases: request.body.releases });
  });

  // A card shown a second time on a board: one more link, first in another column.
  app.post<{ Body: z.infer<typeof Link> }>("/card-links", { config: { access: "public", body: Link } }, async (request, reply) => {
    const id = addCardLink(app.services.db, request.body.card_id, request.body.pipeline_id);
    if (id === null) throw notFound("Coluna não encontrada.");
    return reply.code(201).send({ card_pivot_id: id });
  });
};
