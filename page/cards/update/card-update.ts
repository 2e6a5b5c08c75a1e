// A card's own fields written from task details and list cells: what the
// call changes against the card as the page shows it is patched into every
// cached copy and the local row, sent on the card's outbox chain, and put back
// when the service refuses. Fields the call leaves out, or gives unchanged,
// are neither patched nor sent, so one row's save never resets another's.
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { cancelQueryGroups, invalidateQueryGroups } from "../../core/hooks";
import type { CardCaches } from "../card-caches";
import type { CardWrites } from "../card-write";
import { cardOfAnswer, type CardAnswer } from "../card-api";
import { normalizePriority, serverIdOf } from "../card-record";
import { announceCardTitleSaved } from "./title-saved-slot";

type Obj = Record<string, unknown>;

/** What a caller may change; a field left undefined is not touched. */
export interface CardUpdateVariables {
  name?: string | null;
  email?: string | null;
  phone?: string | null;
  description?: string | null;
  /** Who saves; the service takes the editor from the session, so it is not sent. */
  user_id?: number | null;
  pipeline_id?: number | string | null;
  dateConclusion?: string | null;
  priority?: string | null;
  parent_card_id?: number | string | null;
  date?: string | null;
  dueDate?: string | null;
  mentions?: number[];
  cascade_subtasks?: boolean;
  invalidateScopes?: string[];
  invalidateQueryKeys?: QueryKey[];
  onOptimisticUpdate?: () => void;
  onErrorRollback?: () => void;
}

export interface CardUpdateOptions {
  defaultInvalidateScopes?: string[];
  defaultInvalidateQueryKeys?: QueryKey[];
}

export interface CardUpdateTarget {
  cardId: number | string;
  cardUuid?: string | null;
}

/** The answer when nothing differed: nothing was sent. */
export const NOTHING_CHANGED: CardAnswer = Object.freeze({});

export const DEFAULT_UPDATE_SCOPES = ["environmentBoard", "cardDataV2", "cardHistory", "pipelinesCards", "inbox"];
const EXTRA_KEYS: QueryKey[] = [["cards-per-day"], ["recurrent-cards"], ["recurrent-instances"]];
const SUBTASK_LISTS: QueryKey = ["subtask"];
const PATCHED_LISTS: QueryKey[] = [SUBTASK_LISTS, ["cards-per-day"]];

/** A field of the call: its name in the update op's payload, its name on the card, and how its value reads. */
interface Field {
  variable: keyof CardUpdateVariables;
  payload: string;
  card: string;
  read: (value: unknown) => unknown;
}

const blankIsNull = (value: unknown) => (value === undefined || value === null || String(value).trim() === "" ? null : String(value));
const textOrEmpty = (value: unknown) => (value === undefined || value === null ? "" : String(value));
const trimmed = (value: unknown) => textOrEmpty(value).trim();
const idOrNull = (value: unknown) => {
  if (value === undefined || value === null || value === "") return null;
  return serverIdOf(value) ?? String(value);
};
const priorityOf = (value: unknown) => normalizePriority(value) ?? blankIsNull(value);

const FIELDS: Field[] = [
  { variable: "name", payload: "title", card: "title", read: trimmed },
  { variable: "email", payload: "email", card: "email", read: textOrEmpty },
  { variable: "phone", payload: "phone", card: "phone", read: textOrEmpty },
  { variable: "description", payload: "description", card: "description", read: textOrEmpty },
  { variable: "priority", payload: "priority", card: "priority", read: priorityOf },
  { variable: "date", payload: "date", card: "date", read: blankIsNull },
  { variable: "dateConclusion", payload: "dateConclusion", card: "date_conclusion", read: blankIsNull },
  { variable: "dueDate", payload: "dueDate", card: "due_date", read: blankIsNull },
  { variable: "pipeline_id", payload: "pipelineId", card: "pipeline_id", read: idOrNull },
  { variable: "parent_card_id", payload: "parentCardId", card: "parent_card_id", read: idOrNull },
];

/**
 * The update op's payload fields that differ from the shown card. Without a
 * shown card every given field counts as a change.
 */
export function changedFields(current: Obj | undefined, variables: CardUpdateVariables): Obj {
  const changes: Obj = {};
  for (const field of FIELDS) {
    const given = variables[field.variable];
    if (given === undefined) continue;
    const next = field.read(given);
    // a due date sent again with the cascade answer goes whatever the copy shows by then
    const forced = field.variable === "dueDate" && variables.cascade_subtasks === true;
    if (!forced && current && String(field.read(current[field.card])) === String(next)) continue;
    changes[field.payload] = next;
  }
  return changes;
}

const keyText = (key: QueryKey) => JSON.stringify(key);
function uniqueKeys(keys: readonly QueryKey[]): QueryKey[] {
  const seen = new Set<string>();
  return keys.filter((key) => (seen.has(keyText(key)) ? false : (seen.add(keyText(key)), true)));
}

/** Sets fields on every object of a cached list (any nesting of pages and arrays) that is this card. */
function patchListed(data: unknown, cardId: string, fields: Obj): unknown {
  if (Array.isArray(data)) {
    let changed = false;
    const next = data.map((item) => {
      const patched = patchListed(item, cardId, fields);
      if (patched !== item) changed = true;
      return patched;
    });
    return changed ? next : data;
  }
  if (data === null || typeof data !== "object") return data;
  const record = data as Obj;
  if (record.id !== undefined && String(record.id) === cardId && ("title" in record || "due_date" in record)) return { ...record, ...fields };
  let changed = false;
  const next: Obj = {};
  for (const [name, value] of Object.entries(record)) {
    const patched = patchListed(value, cardId, fields);
    if (patched !== value) changed = true;
    next[name] = patched;
  }
  return changed ? next : data;
}

export interface CardUpdateDeps {
  client: QueryClient;
  writes: Pick<CardWrites, "edit">;
  caches: Pick<CardCaches, "findCopies" | "applyServerCardToCaches">;
}

/** The service names of the changed fields, for the lists the card caches do not patch. */
function serviceFieldsOf(changes: Obj): Obj {
  const out: Obj = {};
  for (const field of FIELDS) if (field.payload in changes) out[field.card] = changes[field.payload];
  return out;
}

export function createCardUpdate(deps: CardUpdateDeps) {
  const { client, writes, caches } = deps;

  async function update(target: CardUpdateTarget, variables: CardUpdateVariables, options: CardUpdateOptions = {}): Promise<CardAnswer> {
    const scopes = [...new Set([...(options.defaultInvalidateScopes ?? DEFAULT_UPDATE_SCOPES), ...(variables.invalidateScopes ?? []), "cardHistory"])];
    const extraKeys = uniqueKeys([...EXTRA_KEYS, ...(options.defaultInvalidateQueryKeys ?? []), ...(variables.invalidateQueryKeys ?? [])]);
    const ref = { id: target.cardId, uuid: target.cardUuid ?? null };
    const copies = caches.findCopies({ cardId: target.cardId, cardUuid: target.cardUuid ?? null });
    const changes = changedFields(copies.details ?? copies.list, variables);
    if (Object.keys(changes).length === 0) return NOTHING_CHANGED;

    await cancelQueryGroups(client, scopes);
    const listed = serviceFieldsOf(changes);
    const id = String(serverIdOf(target.cardId) ?? target.cardId);
    const extras = {
      ...(variables.mentions?.length ? { mentions: variables.mentions } : {}),
      ...(variables.cascade_subtasks ? { cascadeSubtasks: true } : {}),
    };
    try {
      // the lists outside the card families hold the card too: held, patched and put back with them
      const write = await writes.edit(ref, changes, extras, {
        families: uniqueKeys([...PATCHED_LISTS, ...extraKeys]),
        place: () => {
          for (const queryKey of PATCHED_LISTS) client.setQueriesData({ queryKey }, (data: unknown) => patchListed(data, id, listed));
          variables.onOptimisticUpdate?.();
        },
      });
      const answer = ((await write.answer) ?? {}) as CardAnswer;
      // the answer may have been sent by another tab's outbox, which merged it into its own caches only
      const card = cardOfAnswer(answer);
      if (card) caches.applyServerCardToCaches(card);
      if ("title" in changes) announceCardTitleSaved(client, ref);
      return answer;
    } catch (error) {
      variables.onErrorRollback?.();
      throw error;
    } finally {
      void invalidateQueryGroups(client, scopes, "none");
      for (const queryKey of [SUBTASK_LISTS, ...extraKeys]) void client.invalidateQueries({ queryKey, refetchType: "none" });
    }
  }

  return { update };
}
