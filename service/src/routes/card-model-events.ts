import type { FastifyInstance, FastifyRequest } from "fastify";
import type { Db } from "../db/database.js";
import { cardModelOfCard, cardModelsOf, type CardModelRow } from "../models/card-models.js";
import { cardById } from "../models/cards.js";
import { recurrenceOfCard, toWireRecurrence } from "../models/recurrences.js";
import { socketIdOf } from "../services.js";

/** A template as the template calls answer it. */
export function wireCardModel(db: Db, model: CardModelRow) {
  const rule = recurrenceOfCard(db, model.card_id);
  const card = cardById(db, model.card_id);
  return {
    id: model.id,
    name: model.name,
    icon: model.icon,
    is_default: model.is_default === 1,
    recurrent: rule?.active === 1,
    recurrent_info: rule ? toWireRecurrence(rule) : null,
    created_by: model.created_by,
    environment_id: model.environment_id,
    card_id: model.card_id,
    card_uuid: card?.uuid ?? null,
  };
}

/** A template read back as its environment lists it (its name follows its card's title). */
export function listedCardModel(db: Db, model: Pick<CardModelRow, "id" | "environment_id">) {
  const row = cardModelsOf(db, model.environment_id).find((m) => m.id === model.id);
  return row && wireCardModel(db, row);
}

export type CardModelEvent = "card-model.created" | "card-model.updated" | "card-model.deleted" | "card-model.default_changed";

/**
 * Tells the other tabs on the template's environment that its template list
 * changed, so the menu beside the new-task button follows at once. The tab
 * that made the change learns it from its own answer.
 */
export function announceCardModel(
  app: FastifyInstance,
  request: FastifyRequest | undefined,
  model: Pick<CardModelRow, "enterprise_id" | "environment_id">,
  event: CardModelEvent,
  data: Record<string, unknown>,
): void {
  const { channels } = app.services;
  app.services.trigger(channels.environment(model.enterprise_id, model.environment_id), event, { environment_id: model.environment_id, ...data }, request ? socketIdOf(request) : undefined);
}

/** After a change of a card that is a template's own (its title names it, its rule repeats it): the template changed. */
export function announceModelOfCard(app: FastifyInstance, request: FastifyRequest | undefined, cardId: number): void {
  const { db } = app.services;
  const model = cardModelOfCard(db, cardId);
  const listed = model && listedCardModel(db, model);
  if (model && listed) announceCardModel(app, request, model, "card-model.updated", { model: listed });
}
