import type { FastifyInstance, FastifyRequest } from "fastify";
import { cardRightsFor } from "../auth/access.js";
import { cardAnswer } from "../models/card-answers.js";
import type { CardRow } from "../models/cards.js";
import { memberIdsOf } from "../models/enterprises.js";
import { socketIdOf } from "../services.js";

/**
 * What the company channel hears of the card trash, so open trash lists
 * follow. Every member listens there, so a restored card's record goes along
 * only when every member may read the card; otherwise, as with any deletion,
 * the id alone.
 */
export function announceCardRestored(app: FastifyInstance, request: FastifyRequest, card: CardRow): void {
  const { db, channels } = app.services;
  const everyoneReads = memberIdsOf(db, card.enterprise_id).every((userId) => cardRightsFor(db, card, userId) !== null);
  const record = everyoneReads ? cardAnswer(db, card.id) : undefined;
  app.services.trigger(channels.enterprise(card.enterprise_id), "card.restored", { card_id: card.id, ...(record ? { card: record } : {}) }, socketIdOf(request));
}

export function announceCardDestroyed(app: FastifyInstance, request: FastifyRequest, card: CardRow): void {
  app.services.trigger(app.services.channels.enterprise(card.enterprise_id), "card.deleted", { card_id: card.id }, socketIdOf(request));
}
