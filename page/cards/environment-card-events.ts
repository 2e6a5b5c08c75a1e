// Other people's card changes, as the environment's push channel brings them,
// applied to every cached view of the board. Each handler may see the same
// delivery twice (reconnects, a second tab's echo through another route), so
// each one is idempotent; a copy older than the cached one changes nothing.
import { dispatchWindowEvent, type WindowEvents } from "../core/events";
import type { QueryClient } from "@tanstack/react-query";
import type { PushHandlerMap } from "../core/push";
import { parseWireTime } from "../core/time";
import { isCardHiddenFrom, type EnvironmentEventContext } from "../environments";
import { cardEventHandler } from "./card-event-slots";
import type { CardCaches } from "./card-caches";
import { keepRelationTitles } from "./withheld-relations";
import { hasComment, mergeComment, withoutComment } from "./comments/comment-list-cache";
import { immediately, pushBatch, type BatchSchedule } from "./push-batch";
import { rewriteCardHistory } from "./history/history-cache";

type Obj = Record<string, unknown>;

const asObj = (v: unknown): Obj | undefined => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : undefined);
const hasId = (v: unknown) => v !== undefined && v !== null && v !== "";
const count = (v: unknown): number | undefined => {
  const n = typeof v === "string" && v.trim() !== "" ? Number(v) : v;
  return typeof n === "number" && Number.isFinite(n) && n >= 0 ? n : undefined;
};

/** The moment of a service stamp; NaN when unreadable. */
const timeOf = (value: unknown): number => (typeof value === "string" ? (parseWireTime(value)?.getTime() ?? Number.NaN) : Number.NaN);

const updatedAtOf = (entry: Obj) => timeOf(asObj(entry.card)?.updated_at ?? entry.updated_at);

/** True when the pushed copy is older than the cached one (both readable). */
export function isStaleCopy(pushed: Obj, cached: Obj): boolean {
  const p = updatedAtOf(pushed);
  const c = updatedAtOf(cached);
  return Number.isFinite(p) && Number.isFinite(c) && p < c;
}

/** The card fields a pushed update carries to every copy of the card a tile shows. */
export const CARD_TILE_FIELDS = [
  "title",
  "description",
  "annotation",
  "priority",
  "date",
  "date_conclusion",
  "due_date",
  "progress",
  "subtasks_count",
  "checklist_subtasks_count",
  "notes_count",
  "comments_count",
  "inputs",
  "responsable",
  "label_cards_active",
] as const;

interface Deps {
  caches: CardCaches;
  /** Stores a pushed column entry in the local database (the board's offline copy). */
  storeLocal?: (entry: Obj, context: { pipelineId: number; environmentId: number }) => Promise<void>;
  events?: EventTarget | null;
  /** When pushed creations and updates reach the columns: each at once unless a batching schedule is given. */
  burstSchedule?: BatchSchedule;
}

interface CreatedArrival {
  kind: "created";
  environmentId: unknown;
  pipelineId: unknown;
  entry: Obj;
  top: boolean;
}

/** A pushed card creation or update, waiting for its burst to be applied. */
type ColumnArrival = CreatedArrival | { kind: "updated"; payload: Obj };

/** The card events of one environment's channel, for the viewer the context describes. */
export function environmentCardEventMap(deps: Deps, context: EnvironmentEventContext): PushHandlerMap {
  const { caches } = deps;
  const client: QueryClient = context.queryClient;
  const events = deps.events === undefined ? (typeof window === "undefined" ? null : window) : deps.events;
  const raise = (name: "card-updated" | "card-deleted", detail: WindowEvents["card-updated" | "card-deleted"]) => {
    if (events) dispatchWindowEvent(name, detail, events);
  };
  const hidden = (payload: Obj) => isCardHiddenFrom(asObj(payload.visibility), context.viewer.id, context.isMember);
  const environmentId = (payload: Obj) => payload.environment_id ?? context.environmentId;
  // a related card named by id alone: the board is read again, for this reader
  const refetchBoard = (env: unknown) => void caches.refetchEnvironmentBoards(env);
  const touchLists = () => {
    void client.invalidateQueries({ queryKey: ["inbox"] });
    void client.invalidateQueries({ queryKey: ["recurrent-cards"] });
  };
  const parentOf = (entry: Obj) => {
    const inner = asObj(entry.card) ?? {};
    const id = hasId(inner.parent_card_id) ? inner.parent_card_id : entry.parent_card_id;
    const uuid = asObj(inner.parent)?.uuid ?? asObj(entry.parent)?.uuid;
    return hasId(id) ? { id, uuid: typeof uuid === "string" ? uuid : undefined } : undefined;
  };
  const refreshParent = (parent: { id: unknown; uuid?: string }) => {
    void caches.refreshSubtaskLists(parent.id);
    if (parent.uuid) void caches.refreshCardDetails(parent.uuid);
  };
  const cardIdOf = (entry: Obj) => {
    const id = entry.card_id ?? entry.id ?? asObj(entry.card)?.id;
    return hasId(id) ? id : undefined;
  };
  const uuidOf = (entry: Obj) => {
    const uuid = asObj(entry.card)?.uuid ?? entry.uuid;
    return typeof uuid === "string" && uuid !== "" ? uuid : undefined;
  };
  const setCounters = (cardUuid: unknown, fields: Obj) => {
    if (typeof cardUuid !== "string") return;
    const details = asObj(asObj(client.getQueryData(["cardDataV2", cardUuid]))?.card);
    caches.patchCardInCaches({ cardUuid, cardId: (details?.id as number | undefined) ?? null }, (card) => {
      const next = { ...card, ...fields };
      // A cover this page is still uploading stays until its own upload ends.
      const cover = asObj(card.last_annex);
      if (fields.last_annex === null && typeof cover?.url === "string" && cover.url.startsWith("blob:")) next.last_annex = cover;
      return next;
    });
  };

  /** Created cards in a row: each column's caches rewritten once for them. */
  const insertCreated = (arrivals: CreatedArrival[]) => {
    const columns = new Map<string, { environmentId: unknown; pipelineId: unknown; inserts: { card: Obj; position: number | null }[] }>();
    const unknownRelations = new Set<unknown>();
    for (const { environmentId: env, pipelineId, entry, top } of arrivals) {
      const key = `${String(env)}/${String(pipelineId)}`;
      let column = columns.get(key);
      if (!column) columns.set(key, (column = { environmentId: env, pipelineId, inserts: [] }));
      column.inserts.push({ card: entry, position: top ? 0 : null });
      if (keepRelationTitles(asObj(entry.card)?.inputs, undefined).unknown) unknownRelations.add(env);
    }
    for (const column of columns.values()) caches.insertCardsIntoColumn(column.environmentId, column.pipelineId, column.inserts);
    for (const env of unknownRelations) refetchBoard(env);
    for (const { environmentId: env, pipelineId, entry } of arrivals) {
      void deps.storeLocal?.(entry, { pipelineId: Number(pipelineId), environmentId: Number(env) });
    }
  };

  const applyUpdate = (payload: Obj) => {
    const entry = asObj(payload.card);
    if (!entry) return;
    const cardId = cardIdOf(entry);
    if (cardId === undefined) return;
    const env = environmentId(payload);
    if (hidden(payload)) {
      caches.removeCardFromColumn(env, payload.pipeline_id, cardId);
      raise("card-deleted", { card_id: cardId, pipeline_id: payload.pipeline_id });
      return;
    }
    const uuid = uuidOf(entry);
    const parent = parentOf(entry);
    if (parent) {
      refreshParent(parent);
      if (payload.belongs_to_environment !== true || !hasId(payload.pipeline_id)) {
        if (uuid) void caches.refreshCardDetails(uuid);
        return;
      }
    }
    const { list } = caches.findCopies({ cardId: cardId as number, cardUuid: uuid ?? null });
    // An older copy than the one on screen (a late delivery) changes nothing.
    if (list && isStaleCopy(entry, { card: list })) return;
    const kept = keepRelationTitles((asObj(entry.card) ?? entry).inputs, list?.inputs);
    caches.updateCardInColumn(env, payload.pipeline_id, cardId, (cached) => {
      if (isStaleCopy(entry, cached)) return cached;
      const inner = asObj(entry.card);
      const merged: Obj = { ...cached, ...entry };
      merged.card = inner ? { ...(asObj(cached.card) ?? {}), ...inner, ...(kept.inputs === undefined ? {} : { inputs: kept.inputs }) } : cached.card;
      return merged;
    });
    caches.invalidateFilteredViews(env);
    if (kept.unknown) refetchBoard(env);
    if (uuid) void caches.refreshCardDetails(uuid);
    const source: Obj = { ...(asObj(entry.card) ?? entry), ...(kept.inputs === undefined ? {} : { inputs: kept.inputs }) };
    const detail: Obj = { card_id: cardId };
    for (const field of CARD_TILE_FIELDS) if (source[field] !== undefined) detail[field] = source[field];
    raise("card-updated", detail);
  };

  // a burst of created and updated cards, in arrival order, in one task: the lists touched once, each run of
  // creations put in at once, and the views drawn once for the whole burst
  const arrivals = pushBatch<ColumnArrival>((burst) => {
    touchLists();
    let run: CreatedArrival[] = [];
    for (const arrival of burst) {
      if (arrival.kind === "created") {
        run.push(arrival);
        continue;
      }
      insertCreated(run);
      run = [];
      applyUpdate(arrival.payload);
    }
    insertCreated(run);
  }, deps.burstSchedule ?? immediately);

  const handlers: Record<string, (payload: Obj) => void> = {
    "card.created": (payload: Obj) => {
      const entry = asObj(payload.card);
      if (!entry || hidden(payload) || !hasId(payload.pipeline_id)) return touchLists();
      const parent = parentOf(entry);
      if (parent) {
        refreshParent(parent);
        if (payload.belongs_to_environment !== true) return touchLists();
      }
      arrivals.push({ kind: "created", environmentId: environmentId(payload), pipelineId: payload.pipeline_id, entry, top: payload.top === true });
    },

    "card.updated": (payload: Obj) => arrivals.push({ kind: "updated", payload }),

    "card.moved": (payload: Obj) => {
      touchLists();
      const cardId = hasId(payload.card_id) ? payload.card_id : cardIdOf(asObj(payload.card) ?? {});
      if (cardId === undefined) return;
      const from = asObj(payload.from)?.pipeline_id ?? payload.old_pipeline_id;
      const to = asObj(payload.to)?.pipeline_id ?? payload.new_pipeline_id;
      const env = environmentId(payload);
      if (hidden(payload)) {
        caches.removeCardFromColumn(env, from, cardId);
        caches.removeCardFromColumn(env, to, cardId);
        raise("card-deleted", { card_id: cardId, pipeline_id: from });
        return;
      }
      const position = count(asObj(payload.to)?.position) ?? null;
      const { list } = caches.findCopies({ cardId: cardId as number });
      caches.removeCardFromColumn(env, from, cardId);
      const entry = asObj(payload.card);
      if (entry && hasId(to)) {
        const inner = asObj(entry.card);
        const kept = keepRelationTitles(inner?.inputs, list?.inputs);
        // the same delivery twice must not leave the card in the column twice
        caches.removeCardFromColumn(env, to, cardId);
        caches.insertCardIntoColumn(env, to, inner && kept.inputs !== undefined ? { ...entry, card: { ...inner, inputs: kept.inputs } } : entry, position);
        if (kept.unknown) refetchBoard(env);
      }
      void client.invalidateQueries({ queryKey: ["cardDataV2"] });
    },

    "card.deleted": (payload: Obj) => {
      touchLists();
      if (!hasId(payload.card_id)) return;
      if (hasId(payload.parent_card_id)) {
        void caches.refreshSubtaskLists(payload.parent_card_id);
        const { list, details } = caches.findCopies({ cardId: payload.parent_card_id as number });
        const parentUuid = (list ?? details)?.uuid;
        if (typeof parentUuid === "string") void caches.refreshCardDetails(parentUuid);
        if (!hasId(payload.pipeline_id)) return;
      }
      caches.removeCardFromColumn(environmentId(payload), payload.pipeline_id, payload.card_id);
      raise("card-deleted", { card_id: payload.card_id, pipeline_id: payload.pipeline_id });
    },

    "comment.created": (payload: Obj) => {
      const comment = asObj(payload.comment);
      if (!comment || !hasId(payload.card_id)) return;
      let added = false;
      client.setQueryData(["cardComments", payload.card_id], (cache: unknown) => {
        if (hasComment(cache, comment)) return cache;
        const merged = mergeComment(cache, comment);
        added = merged.added;
        return merged.cache;
      });
      // The count is the service's when it sends one; never one more per delivery.
      const pushed = count(payload.comments_count);
      if (pushed !== undefined) caches.patchCardInCaches({ cardId: payload.card_id as number }, (c) => ({ ...c, comments_count: pushed }));
      else if (added) caches.patchCardInCaches({ cardId: payload.card_id as number }, (c) => ({ ...c, comments_count: (count(c.comments_count) ?? 0) + 1 }));
      else void client.invalidateQueries({ queryKey: ["cardComments", payload.card_id], refetchType: "active" });
    },

    "comment.updated": (payload: Obj) => {
      const comment = asObj(payload.comment);
      if (!comment || !hasId(payload.card_id)) return;
      // only a comment the pages hold changes; one not loaded yet comes with its page
      client.setQueryData(["cardComments", payload.card_id], (cache: unknown) => (hasComment(cache, comment) ? mergeComment(cache, comment).cache : cache));
    },

    "comment.deleted": (payload: Obj) => {
      if (!hasId(payload.card_id) || !hasId(payload.comment_id)) return;
      let removed = false;
      client.setQueryData(["cardComments", payload.card_id], (cache: unknown) => {
        const next = withoutComment(cache, payload.comment_id as number);
        removed = next.removed;
        return next.cache;
      });
      const pushed = count(payload.comments_count);
      if (pushed !== undefined) caches.patchCardInCaches({ cardId: payload.card_id as number }, (c) => ({ ...c, comments_count: pushed }));
      else if (removed) {
        caches.patchCardInCaches({ cardId: payload.card_id as number }, (c) => ({ ...c, comments_count: Math.max(0, (count(c.comments_count) ?? 0) - 1) }));
      }
    },

    "card.history_appended": (payload: Obj) => historyAppended(deps, context, payload, raise),

    "input-card.created": (payload: Obj) => void caches.invalidateEnvironmentQueries(environmentId(payload)),
    "input-card.updated": (payload: Obj) => void caches.invalidateEnvironmentQueries(environmentId(payload)),
    "input-card.deleted": (payload: Obj) => void caches.invalidateEnvironmentQueries(environmentId(payload)),

    "card.annex.added": (raw: Obj) => {
      const payload = annexPayload(raw);
      const annex = asObj(payload.annex);
      if (typeof payload.card_uuid !== "string" || !annex) return;
      client.setQueryData(["cardAttachments", payload.card_uuid], (list: unknown) => {
        if (!Array.isArray(list)) return list;
        return list.some((a) => asObj(a)?.uuid === annex.uuid) ? list : [annex, ...list];
      });
      setCounters(payload.card_uuid, { attachments_count: count(payload.attachments_count) ?? 0, last_annex: coverOf(payload.last_annex, [annex]) });
    },

    "card.annex.deleted": (raw: Obj) => {
      const payload = annexPayload(raw);
      if (typeof payload.card_uuid !== "string") return;
      client.setQueryData(["cardAttachments", payload.card_uuid], (list: unknown) =>
        Array.isArray(list) ? list.filter((a) => asObj(a)?.uuid !== payload.annex_uuid) : list,
      );
      const pushed = asObj(payload.last_annex);
      setCounters(payload.card_uuid, {
        attachments_count: count(payload.attachments_count) ?? 0,
        last_annex: pushed && typeof pushed.url === "string" && pushed.url !== "" ? pushed : null,
      });
    },

    "card.annex.reordered": (raw: Obj) => {
      const payload = annexPayload(raw);
      const annexes = Array.isArray(payload.annexes) ? payload.annexes.filter((a) => asObj(a) && Number.isFinite(Number(asObj(a)!.id))) : [];
      if (typeof payload.card_uuid !== "string" || annexes.length === 0) return;
      const known = new Set(annexes.map((a) => asObj(a)!.uuid));
      let cover: Obj | null = firstImage(annexes);
      client.setQueryData(["cardAttachments", payload.card_uuid], (list: unknown) => {
        const next = [...annexes, ...(Array.isArray(list) ? list.filter((a) => !known.has(asObj(a)?.uuid)) : [])];
        cover = firstImage(next);
        return Array.isArray(list) ? next : list;
      });
      setCounters(payload.card_uuid, { attachments_count: annexes.length, last_annex: cover });
    },

    "card.whatsapp.status": (payload: Obj) => cardEventHandler("card.whatsapp.status")?.(client, payload),
  };
  // every other event sees the cards created and updated before it: a move right after its card's creation finds it
  return Object.fromEntries(
    Object.entries(handlers).map(([name, handler]) => [
      name,
      name === "card.created" || name === "card.updated"
        ? handler
        : (payload: Obj) => {
            arrivals.flush();
            handler(payload);
          },
    ]),
  );
}

/** An attachment event whose fields sit under `data`. */
function annexPayload(raw: Obj): Obj {
  const data = asObj(raw.data);
  return raw.card_uuid === undefined && data && (data.card_uuid !== undefined || data.annex_uuid !== undefined) ? data : raw;
}

const IMAGE = /\.(png|jpe?g|gif|webp|bmp|svg)(\?|$)/i;
function firstImage(list: unknown[]): Obj | null {
  for (const a of list) {
    const annex = asObj(a);
    if (!annex) continue;
    const type = String(annex.mime_type ?? annex.type ?? "");
    if (type.startsWith("image") || IMAGE.test(String(annex.url ?? annex.name ?? ""))) return annex;
  }
  return null;
}

/** The cover after a change: null stays null, a pushed cover with a url wins, else the first image. */
function coverOf(pushed: unknown, list: unknown[]): Obj | null {
  if (pushed === null) return null;
  const cover = asObj(pushed);
  if (cover && typeof cover.url === "string" && cover.url !== "") return cover;
  return firstImage(list);
}

const step = (type: unknown): number => (type === "add" || type === "created" ? 1 : type === "remove" ? -1 : 0);

function historyAppended(deps: Deps, context: EnvironmentEventContext, payload: Obj, raise: (name: "card-updated", detail: Obj) => void): void {
  const { caches } = deps;
  const client = context.queryClient;
  if (!hasId(payload.card_id)) return;
  const entry = { ...(asObj(payload.entry) ?? {}) };
  if (!asObj(entry.user) && hasId(entry.user_id)) {
    const viewer = context.viewer;
    if (Number(entry.user_id) === Number(viewer.id)) {
      entry.user = { ...viewer, photo: viewer.profile_photo_path ?? null, profile_photo_path: viewer.profile_photo_path ?? null };
    }
  }
  const cardUuid = typeof payload.card_uuid === "string" ? payload.card_uuid : undefined;
  const entryId = String(entry.id ?? entry.history_id);
  let repeated = false;
  if (cardUuid) {
    rewriteCardHistory(client, cardUuid, (list) => {
      if (!Array.isArray(list)) return list;
      const same = (h: unknown) => String(asObj(h)?.id ?? asObj(h)?.history_id) === entryId;
      repeated = list.some(same);
      // a known entry the service completed since (a row named as it was typed) reads as sent now
      return repeated ? list.map((h) => (same(h) ? { ...asObj(h), ...entry } : h)) : [entry, ...list];
    });
  }
  const params = asObj(entry.params) ?? {};
  const field = String(params.field ?? "");
  const value = params.new_value;
  const target = { cardId: payload.card_id as number, cardUuid: cardUuid ?? null };
  const { list, details } = caches.findCopies(target);
  const cached = list ?? details ?? {};
  // The service sends the card's child counters as they stand after the change:
  // taken as they are, a repeat or the card's own update (which carries them
  // too) can never count a child twice. Without them, one step per new entry.
  const counters = asObj(payload.counters);
  const stepOf = (type: unknown) => (repeated ? 0 : step(type));
  const plus = (name: string) => count(counters?.[name]) ?? Math.max(0, (count(cached[name]) ?? 0) + stepOf(entry.type));
  const change: Obj = {};
  switch (field) {
    case "title":
      change.title = value;
      break;
    case "description":
      change.description = value ?? null;
      break;
    case "priority":
      change.priority = value === undefined || value === null ? null : String(value);
      break;
    case "due_date":
    case "email":
    case "phone":
    case "name":
      change[field] = value ?? null;
      break;
    // Comment counts follow the comment events, which carry the service's count.
    case "subtask":
      if (counters || stepOf(entry.type) !== 0) change.subtasks_count = plus("subtasks_count");
      break;
    case "note":
      if (stepOf(entry.type) !== 0) change.notes_count = plus("notes_count");
      break;
    case "checklist":
      if (counters || stepOf(entry.type) !== 0) {
        change.checklist_subtasks_count = plus("checklist_subtasks_count");
        const summary = asObj(cached.checklist_summary) ?? {};
        const pushed = asObj(counters?.checklist_summary);
        change.checklist_summary =
          pushed && count(pushed.total) !== undefined
            ? { done: count(pushed.done) ?? 0, total: count(pushed.total) }
            : { done: summary.done ?? 0, total: Math.max(0, (count(summary.total) ?? 0) + stepOf(entry.type)) };
      }
      break;
  }
  if (Object.keys(change).length > 0) {
    raise("card-updated", { card_id: payload.card_id, ...change });
    if (cardUuid) {
      client.setQueryData(["cardDataV2", cardUuid], (data: unknown) => {
        const root = asObj(data);
        return root && asObj(root.card) ? { ...root, card: { ...asObj(root.card), ...change } } : data;
      });
    }
  }
  const active = { refetchType: "active" as const };
  if (field === "comment") void client.invalidateQueries({ queryKey: ["cardComments", payload.card_id], ...active });
  else if (field === "note") void client.invalidateQueries({ queryKey: ["cardNotes", payload.card_id], ...active });
  else if (field === "subtask" || field === "checklist") void caches.refreshSubtaskLists(payload.card_id);
  else if (hasId(cached.parent_card_id)) void caches.refreshSubtaskLists(cached.parent_card_id);
  if ((field === "content" || field === "custom_input") && cardUuid) void caches.refreshCardDetails(cardUuid);
}
