import type { FastifyInstance, FastifyRequest } from "fastify";
import { pathId, type EnvironmentLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { pipelineById } from "../models/boards.js";
import { cardAnswer, cardAnswers, type CardAnswer } from "../models/card-answers.js";
import { deletePivot, destroyCard, environmentsOfCardTree, pivotEntry, pivotKey, pivotOfCardInEnvironment, pivotsOfCardsInEnvironments, subtreeIds, trashCards } from "../models/card-writes.js";
import { pivotById, pivotsOfCard, type CardPivotRow, type CardRow } from "../models/cards.js";
import { socketIdOf } from "../services.js";

/** Where the placement routes find the environments of their target, beside those of `card-access.ts`. */

/** The card-column link of the path. */
export const pathPivotEnvironment: EnvironmentLocator = (request) => {
  const pivot = pivotById(request.server.services.db, pathId(request));
  if (!pivot) throw notFound("Vínculo não encontrado.");
  return [pivot.environment_id];
};

/** The column named by `pipeline_id` in the body. */
export const bodyColumnEnvironment: EnvironmentLocator = (request) => {
  const { pipeline_id } = request.body as { pipeline_id: number };
  const column = pipelineById(request.server.services.db, pipeline_id);
  if (!column) throw notFound("Coluna não encontrada.");
  return [column.environment_id];
};

/** The destination of a move: `destination_environment_id` of the body. */
export const destinationEnvironment: EnvironmentLocator = (request) => {
  const { destination_environment_id } = request.body as { destination_environment_id: number };
  return [destination_environment_id];
};

export const nowStamp = (app: FastifyInstance) => formatDate(app.services.clock.now());

export type CardEvent = "card.created" | "card.updated" | "card.moved" | "card.deleted";

/**
 * Tells every board a card belongs to about its change, skipping the socket
 * that made it (none for the service's own changes, such as a recurrence's
 * run). `environments` names them when the card is gone already.
 */
export function announceCard(
  app: FastifyInstance,
  request: FastifyRequest | undefined,
  event: CardEvent,
  enterpriseId: number,
  cardId: number,
  extra: Record<string, unknown> = {},
  environments?: number[],
): void {
  announceAnswer(app, request, event, enterpriseId, cardId, cardAnswer(app.services.db, cardId), extra, environments);
}

/**
 * Announces top-level cards the service created of its own (a busy form's submissions) on the board each
 * was made in, the only one such a card is on; their answers read in one pass.
 */
export function announceCreatedCards(app: FastifyInstance, created: readonly { enterpriseId: number; cardId: number; environmentId: number }[]): void {
  const ids = created.map((c) => c.cardId);
  const answers = cardAnswers(app.services.db, ids);
  const pivots = pivotsOfCardsInEnvironments(app.services.db, ids);
  for (const { enterpriseId, cardId, environmentId } of created) {
    announceAnswer(app, undefined, "card.created", enterpriseId, cardId, answers.get(cardId), {}, [environmentId], (envId) => pivots.get(pivotKey(cardId, envId)));
  }
}

function announceAnswer(
  app: FastifyInstance,
  request: FastifyRequest | undefined,
  event: CardEvent,
  enterpriseId: number,
  cardId: number,
  card: CardAnswer | undefined,
  extra: Record<string, unknown>,
  environments?: number[],
  pivotIn: (environmentId: number) => CardPivotRow | undefined = (envId) => pivotOfCardInEnvironment(app.services.db, cardId, envId),
): void {
  const { db, channels } = app.services;
  for (const envId of environments ?? environmentsOfCardTree(db, cardId)) {
    const pivot = pivotIn(envId);
    const data =
      event === "card.deleted"
        ? { card_id: cardId, environment_id: envId, pipeline_id: pivot?.pipeline_id ?? null, parent_card_id: card?.parent_card_id ?? null, ...extra }
        : {
            card: pivot && card ? pivotEntry(pivot, card) : card,
            card_id: cardId,
            environment_id: envId,
            pipeline_id: pivot?.pipeline_id ?? null,
            belongs_to_environment: true,
            visibility: "environment",
            ...extra,
          };
    app.services.trigger(channels.environment(enterpriseId, envId), event, data, request ? socketIdOf(request) : undefined);
  }
}

/**
 * Logs a change of a card (who made it and which fields) and answers its
 * `seq`; call it inside the write's transaction.
 */
export function logCard(
  app: FastifyInstance,
  card: { id: number; enterprise_id: number },
  op: "create" | "update" | "delete",
  userId: number,
  fields: string[] = [],
): number {
  return app.services.recordChange("cards", card.id, op, { id: card.id, changed_by: userId, fields }, { enterpriseId: card.enterprise_id });
}

/** Logs a change of a card-column link and answers its `seq`. */
export function logPivot(
  app: FastifyInstance,
  pivot: { id: number; environment_id: number },
  enterpriseId: number,
  op: "create" | "update" | "delete",
): number {
  return app.services.recordChange("card_pivots", pivot.id, op, { id: pivot.id }, { enterpriseId, environmentId: pivot.environment_id });
}

/** Takes a card off every board it is linked into, logging each link; call it inside the write's transaction. */
export function unlinkCard(app: FastifyInstance, card: CardRow): void {
  for (const p of pivotsOfCard(app.services.db, card.id)) {
    deletePivot(app.services.db, p.id);
    logPivot(app, p, card.enterprise_id, "delete");
  }
}

/**
 * Deletes a card with everything below it: for good (`destroy`) or into the
 * trash. Answers the last `seq`; call it inside the write's transaction.
 */
export function removeCard(app: FastifyInstance, card: CardRow, destroy: boolean, userId: number, stamp: string): number {
  const { db } = app.services;
  const ids = subtreeIds(db, card.id);
  if (destroy) {
    const pivots = ids.flatMap((id) => pivotsOfCard(db, id));
    destroyCard(db, card.id);
    for (const p of pivots) logPivot(app, p, card.enterprise_id, "delete");
  } else {
    trashCards(db, ids, stamp);
  }
  let seq = 0;
  for (const id of ids) seq = logCard(app, { id, enterprise_id: card.enterprise_id }, "delete", userId);
  return seq;
}
