import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { authOf, cardOfRequest } from "../auth/access.js";
import { historyEntryById, historyOfCard, insertHistory, newestHistoryRow, reviseHistoryValue, type NewHistoryEntry } from "../models/card-history.js";
import { childCounts, environmentsOfCardTree } from "../models/card-writes.js";
import { cardById } from "../models/cards.js";
import { parseDate } from "../dates.js";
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
  extra: Record<string, unknown> = {},
): void {
  if (entries.length === 0) return;
  const { db } = app.services;
  const userId = request ? authOf(request).user.id : null;
  const stamp = nowStamp(app);
  const ids = db.transaction(() => entries.map((e) => insertHistory(db, card.id, userId, e, stamp)))();
  for (const id of ids) announceEntry(app, request, card, id, extra);
}

/** Tells the card's boards of a stored entry, skipping the socket that made the change. */
function announceEntry(app: FastifyInstance, request: FastifyRequest | null, card: { id: number; uuid: string; enterprise_id: number }, id: number, extra: Record<string, unknown>) {
  const { db, channels } = app.services;
  const entry = historyEntryById(db, id);
  for (const envId of environmentsOfCardTree(db, card.id)) {
    app.services.trigger(
      channels.environment(card.enterprise_id, envId),
      "card.history_appended",
      { card_id: card.id, card_uuid: card.uuid, environment_id: envId, entry, ...extra },
      request ? socketIdOf(request) : undefined,
    );
  }
}

/** What happened to a subtask or a checklist item, as its parent's history tells it. */
export type ChildChange = { kind: "add" | "complete" | "reopen" | "remove" } | { kind: "rename"; from: string };

const CHILD_WORDS = {
  subtask: { the: "a subtarefa", complete: "Concluiu", reopen: "Reabriu", remove: "Removeu", rename: "Renomeou" },
  checklist: { the: "o item da checklist", complete: "Concluiu", reopen: "Reabriu", remove: "Removeu", rename: "Renomeou" },
} as const;

function childEntry(field: "subtask" | "checklist", title: string, change: ChildChange): NewHistoryEntry {
  const words = CHILD_WORDS[field];
  switch (change.kind) {
    case "add":
      return { type: "add", field, new_value: title, ...(field === "subtask" ? { subtask_title: title } : {}) };
    case "rename":
      return { type: "alter", field, old_value: change.from, new_value: title, description: `${words.rename} ${words.the} '${change.from}' para '${title}'` };
    case "remove":
      return { type: "remove", field, new_value: title, description: `${words.remove} ${words.the}: ${title}` };
    default:
      return { type: "alter", field, new_value: title, new: change.kind === "complete" ? "completed" : "reopened", description: `${words[change.kind]} ${words.the}: ${title}` };
  }
}

/**
 * Writes a change of a subtask or checklist item into its parent's history.
 * The push carries the parent's counters as they are now: the same change
 * also reaches other tabs as an update of the parent, and a second delivery
 * of either must not count the child twice.
 */
export function recordChildHistory(
  app: FastifyInstance,
  request: FastifyRequest | null,
  child: { parent_card_id: number | null; checklist: number; title: string },
  change: ChildChange,
): void {
  const { db } = app.services;
  const parent = child.parent_card_id === null ? undefined : cardById(db, child.parent_card_id);
  if (!parent || parent.deleted_at) return;
  const field = child.checklist === 1 ? "checklist" : "subtask";
  // Rows are made unnamed and named as they are typed: the first name is the
  // addition, and a name given right after it (the rest of what was typed)
  // completes that entry instead of telling a rename.
  if (change.kind === "add" && child.title.trim() === "") return;
  const kind: ChildChange = change.kind === "rename" && change.from.trim() === "" ? { kind: "add" } : change;
  const subtasks = childCounts(db, parent.id, 0);
  const checklist = childCounts(db, parent.id, 1);
  const counters = {
    counters: {
      subtasks_count: subtasks.pending,
      checklist_subtasks_count: checklist.pending,
      checklist_summary: { done: checklist.done, total: checklist.pending + checklist.done },
    },
  };
  const newest = change.kind === "rename" ? newestHistoryRow(db, parent.id) : undefined;
  const userId = request ? authOf(request).user.id : null;
  const fresh = newest && app.services.clock.now().getTime() - parseDate(newest.created_at).getTime() < NAMING_MS;
  if (change.kind === "rename" && newest && fresh && newest.type === "add" && newest.field === field && newest.user_id === userId && newest.new_value === change.from) {
    reviseHistoryValue(db, newest.id, child.title);
    announceEntry(app, request, parent, newest.id, counters);
    return;
  }
  recordHistory(app, request, parent, [childEntry(field, child.title, kind)], counters);
}

/** How long after adding a row its naming still belongs to the addition. */
const NAMING_MS = 60_000;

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
