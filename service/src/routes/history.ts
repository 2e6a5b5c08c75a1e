import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { authOf, cardOfRequest } from "../auth/access.js";
import { historyEntryById, historyOfCard, insertHistory, type NewHistoryEntry } from "../models/card-history.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import { socketIdOf } from "../services.js";
import { uuidCard } from "./card-access.js";
import { nowStamp } from "./card-support.js";

/** How many entries the full history read answers at most. */
const FULL_HISTORY = 500;

/**
 * Writes what happened to a card into its history and tells the card's boards,
 * skipping the socket that made the change. Call it after the change itself
 * is stored; without a request the entry is the service's own (no user).
 */
export function recordHistory(
  app: FastifyInstance,
  request: FastifyRequest | null,
  card: { id: number; uuid: string; enterprise_id: number },
  entries: NewHistoryEntry[],
): void {
  if (entries.length === 0) return;
  const { db, channels } = app.services;
  const userId = request ? authOf(request).user.id : null;
  const stamp = nowStamp(app);
  const ids = db.transaction(() => entries.map((e) => insertHistory(db, card.id, userId, e, stamp)))();
  const environments = environmentsOfCardTree(db, card.id);
  for (const id of ids) {
    const entry = historyEntryById(db, id);
    for (const envId of environments) {
      app.services.trigger(
        channels.environment(card.enterprise_id, envId),
        "card.history_appended",
        { card_id: card.id, card_uuid: card.uuid, environment_id: envId, entry },
        request ? socketIdOf(request) : undefined,
      );
    }
  }
}

/** An entry for each text field whose value changed. */
export function changedFieldEntries<T extends object>(before: T, after: T, fields: { field: keyof T & string; type: string; label?: string }[]): NewHistoryEntry[] {
  const text = (v: unknown) => (v === null || v === undefined ? null : String(v));
  return fields
    .filter(({ field }) => text(before[field]) !== text(after[field]))
    .map(({ field, type, label }) => ({
      type,
      field,
      old_value: text(before[field]),
      new_value: text(after[field]),
      ...(label ? { field_label: label } : {}),
    }));
}

export const historyRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  app.get<{ Params: { uuid: string } }>("/card/:uuid/history", { config: { access: { card: "view", from: uuidCard } } }, async (request) => {
    const row = cardOfRequest(request).card;
    return { data: historyOfCard(db, row.id, FULL_HISTORY).data };
  });
};
