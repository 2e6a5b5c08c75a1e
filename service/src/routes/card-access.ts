import type { FastifyRequest } from "fastify";
import { pathId, pathText, type CardLocator, type EnvironmentLocator } from "../auth/access.js";
import { notFound } from "../errors.js";
import { pipelineById } from "../models/boards.js";
import { cardByUuid, environmentsOfCardTree } from "../models/card-writes.js";
import { cardById, pivotById, type CardRow } from "../models/cards.js";

/** Where the card, link and column routes find their target: the card itself, or the environments of a placement. */

const liveCard = (request: FastifyRequest, id: number): CardRow => {
  const card = cardById(request.server.services.db, id);
  if (!card || card.deleted_at) throw notFound("Card não encontrado.");
  return card;
};

/** The live card of the path (`:id`); also the parent of the subtasks and checklist items under it. */
export const pathCard: CardLocator = (request) => liveCard(request, pathId(request));

/** The live card named by `card_id` in the body. */
export const bodyCard: CardLocator = (request) => liveCard(request, (request.body as { card_id: number }).card_id);

/** The card named by its uuid in the path (a trashed card too: its details open read-only). */
export const uuidCard: CardLocator = (request) => {
  const card = cardByUuid(request.server.services.db, pathText(request));
  if (!card) throw notFound("Card não encontrado.");
  return card;
};

/** The live card named by its uuid in the path. */
export const liveUuidCard: CardLocator = (request) => {
  const card = cardByUuid(request.server.services.db, pathText(request));
  if (!card || card.deleted_at) throw notFound("Card não encontrado.");
  return card;
};

/** A card of the caller's company (X-Enterprise-Id), through the boards it (or the task above it) is linked into. */
export const cardEnvironments: EnvironmentLocator = (request) => environmentsOfCardTree(request.server.services.db, liveCard(request, pathId(request)).id);

/** The card-column link named by `card_pivots_id` in the body. */
export const pivotEnvironment: EnvironmentLocator = (request) => {
  const { card_pivots_id } = request.body as { card_pivots_id: number };
  const pivot = pivotById(request.server.services.db, card_pivots_id);
  if (!pivot) throw notFound("Vínculo não encontrado.");
  return [pivot.environment_id];
};

/** The column of the path. */
export const columnEnvironment: EnvironmentLocator = (request) => {
  const column = pipelineById(request.server.services.db, pathId(request));
  if (!column) throw notFound("Coluna não encontrada.");
  return [column.environment_id];
};
