import type { FastifyInstance } from "fastify";
import { environmentById, pipelineById, pipelinesOf } from "../models/boards.js";
import { copyCardTree, type CopyTarget } from "../models/card-copies.js";
import { insertPivot, shiftColumnDown, subtreeIds } from "../models/card-writes.js";
import { pivotById } from "../models/cards.js";
import { announceCard, logCard, logPivot } from "./card-support.js";

/** The column a copy goes to: the one asked when it is a live column of the environment, else the environment's first. */
export function columnFor(app: FastifyInstance, environmentId: number, pipelineId: number | null): number | null {
  const { db } = app.services;
  const asked = pipelineId === null ? undefined : pipelineById(db, pipelineId);
  if (asked && asked.environment_id === environmentId) return asked.id;
  return pipelinesOf(db, environmentId)[0]?.id ?? null;
}

/**
 * Creates a card from a pattern (a template's card or a recurring card) at
 * the top of a column, where the person looking at the board sees it come
 * in, logging every card and link it writes. Call it inside the
 * write's transaction; answers the new card's id and the last `seq`.
 */
export function createFromPattern(
  app: FastifyInstance,
  sourceId: number,
  target: CopyTarget,
  placement: { environmentId: number; pipelineId: number } | null,
): { cardId: number; seq: number } {
  const { db } = app.services;
  const cardId = copyCardTree(db, sourceId, target);
  let seq = 0;
  for (const id of subtreeIds(db, cardId)) seq = logCard(app, { id, enterprise_id: target.enterpriseId }, "create", target.userId);
  if (placement) {
    for (const moved of shiftColumnDown(db, placement.pipelineId, 0)) logPivot(app, pivotById(db, moved)!, target.enterpriseId, "update");
    const pivotId = insertPivot(db, { cardId, pipelineId: placement.pipelineId, environmentId: placement.environmentId, sort: 0, home: true });
    seq = logPivot(app, pivotById(db, pivotId)!, target.enterpriseId, "create");
  }
  return { cardId, seq };
}

/**
 * Tells the boards of new cards about them. The requesting tab hears it
 * too: it has no optimistic copy of a card the service made.
 */
export function announceCreated(app: FastifyInstance, enterpriseId: number, cardIds: number[]): void {
  for (const id of cardIds) announceCard(app, undefined, "card.created", enterpriseId, id, { top: true });
}

/** Whether an environment can still receive cards. */
export function isLiveEnvironment(app: FastifyInstance, environmentId: number | null): environmentId is number {
  if (environmentId === null) return false;
  const env = environmentById(app.services.db, environmentId);
  return env !== undefined && !env.deleted_at;
}
