import { pathId, type EnvironmentLocator } from "../auth/access.js";
import { notFound } from "../errors.js";
import { pipelineById } from "../models/boards.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import { cardById, pivotById } from "../models/cards.js";

/** Where the card, link and column routes find the environments their target lives in. */

/** A card of the caller's company (X-Enterprise-Id), through the boards it (or the task above it) is linked into. */
export const cardEnvironments: EnvironmentLocator = (request) => {
  const { db } = request.server.services;
  const card = cardById(db, pathId(request));
  if (!card || card.deleted_at) throw notFound("Card não encontrado.");
  return environmentsOfCardTree(db, card.id);
};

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
