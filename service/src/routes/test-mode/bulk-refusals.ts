import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { wire } from "../../wire.js";

const Refusals = z.object({ card_ids: z.array(wire.id()).max(100) });
const open = { access: "public" } as const;

/**
 * Test mode only: cards that every bulk job skips as `no_permission`, so an
 * end-to-end test can see a partial result on cards the caller could edit.
 */
export function bulkRefusalRoutes(refused: Set<number>): FastifyPluginAsync {
  return async (app) => {
    app.post<{ Body: z.infer<typeof Refusals> }>("/", { config: { ...open, body: Refusals } }, async (request) => {
      for (const id of request.body.card_ids) refused.add(id);
      return { card_ids: [...refused] };
    });
    app.delete("/", { config: open }, async () => {
      refused.clear();
      return { card_ids: [] };
    });
  };
}
