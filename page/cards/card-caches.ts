// Every cached copy of a card kept in step: the board answers, the paged
// column lists and the details. A change finds the entries that hold the card
// through the card index, so one edit rewrites only those; snapshots let a
// failed write put everything back.
import { keepRelationTitles } from "./withheld-relations";
import { dispatchWindowEvent } from "../core/events";
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import type { CardQueryIndex } from "../core/query";
import { cancelRefetches } from "../core/query";
import { CARD_COUNTER_FIELDS, type Card } from "./card-record";
import { atEnd, PUSHED_TO_END, PushedCards, type ColumnShape, type PushedCard } from "./pushed-cards";
import type { CardIdentities } from "./card-identity";
import {
  boardEntries,
  entryCardId,
  idText,
  listEntries,
  mapBoardColumns,
  mapBoardEntries,
  mapList,
  mapListPages,
  redistribute,
  type BoardColumnPage,
  type BoardData,
  type CardEntry,
  type ColumnListData,
  type DetailsData,
} from "./cache-entries";

type Obj = Record<string, unknown>;
export type CardUpdater = (card: Obj) => Obj;

export interface CardTarget {
  cardId?: number | string | null;
  cardUuid?: string | null;
}

export const BOARD_FAMILY = "environment-board";
export const COLUMN_FAMILIES = ["pipeline-cards-by-column", "pipelines-cards"] as const;
export const DETAILS_FAMILY = "cardDataV2";

const asObj = (v: unknown): Obj | undefined => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : undefined);

/** The target's names: its id and uuid as text (a uuid given as the id counts as one). */
function wantedNames(target: CardTarget): Set<string> {
  return new Set([idText(target.cardId), idText(target.cardUuid)].filter((x): x is string => x !== undefined));
}

/** True when a card's id or uuid is the target's. */
export function cardMatches(card: Card | undefined, target: CardTarget): boolean {
  if (!card) return false;
  const wanted = wantedNames(target);
  const id = idText(card.id);
  const uuid = idText(card.uuid);
  return (id !== undefined && wanted.has(id)) || (uuid !== undefined && wanted.has(uuid));
}

/** True when a column entry places the target: by the entry's card id, or by its card's id or uuid. */
export function entryMatches(entry: CardEntry | undefined, target: CardTarget): boolean {
  if (!entry) return false;
  const id = idText(entry.card_id);
  return (id !== undefined && wantedNames(target).has(id)) || cardMatches(entry.card, target);
}

// ---- shapes ----------------------------------------------------------------------------

const patchEntries = (items: CardEntry[], target: CardTarget, updater: CardUpdater) =>
  mapList(items, (entry) => (entryMatches(entry, target) ? { ...entry, card: updater(entry.card ?? {}) as Card } : entry));

export function patchBoard(data: BoardData | undefined, target: CardTarget, updater: CardUpdater): BoardData | undefined {
  return mapBoardEntries(data, (entries) => patchEntries(entries, target, updater));
}

export function patchColumnList(data: ColumnListData | undefined, target: CardTarget, updater: CardUpdater): ColumnListData | undefined {
  return mapListPages(data, (entries) => patchEntries(entries, target, updater));
}

export function patchDetails(data: DetailsData | undefined, target: CardTarget, updater: CardUpdater): DetailsData | undefined {
  if (!data || !cardMatches(data.card, target)) return data;
  return { ...data, card: updater(data.card) as Card };
}

// ---- merging a server copy ------------------------------------------------------------

const empty = (v: unknown) => v === undefined || v === null || v === "";

function mergeFilled(cached: Obj, server: Obj): Obj {
  const out = { ...cached };
  for (const [k, v] of Object.entries(server)) {
    if (empty(v)) continue;
    out[k] = k === "user" && asObj(v) && asObj(cached.user) ? mergeFilled(cached.user as Obj, v as Obj) : v;
  }
  return out;
}

const userIdOf = (r: Obj) => idText(asObj(r.user)?.id ?? r.user_id ?? r.id);

/** {...cached, ...server} without the server's counters, keeping cached content and responsible details. */
export function mergeCardUpdate(server: Obj): CardUpdater {
  const incoming: Obj = { ...server };
  for (const field of CARD_COUNTER_FIELDS) delete incoming[field];
  return (cached) => {
    const merged: Obj = { ...cached, ...incoming };
    if (empty(incoming.content) && !empty(cached.content)) merged.content = cached.content;
    if (Array.isArray(incoming.inputs)) merged.inputs = keepRelationTitles(incoming.inputs, cached.inputs).inputs;
    if (Array.isArray(cached.responsable) && Array.isArray(incoming.responsable)) {
      const byUser = new Map(cached.responsable.map((r) => [userIdOf(asObj(r) ?? {}), asObj(r) ?? {}]));
      merged.responsable = incoming.responsable.map((r) => {
        const server = asObj(r) ?? {};
        const old = byUser.get(userIdOf(server));
        return old ? mergeFilled(old, server) : server;
      });
    }
    return merged;
  };
}

/** Whether a board column's first page holds less than the whole column: pages past it exist. */
const boardPageStopsShort = (page: BoardColumnPage) =>
  page.has_more === true || (page.has_more === undefined && typeof page.current_page === "number" && typeof page.last_page === "number" && page.current_page < page.last_page);

/** One column of a board answer: its first page. */
function boardColumnShape(pipelineId: unknown): ColumnShape<BoardData> {
  const find = (d: BoardData | undefined) => d?.pipelines?.find((c) => String(c.id) === String(pipelineId))?.cards;
  return {
    column: String(pipelineId),
    parts: (d) => {
      const page = find(d);
      return page?.data ? [page.data] : undefined;
    },
    endLoaded: (d) => !boardPageStopsShort(find(d) ?? { data: [] }),
    total: (d) => find(d)?.total,
    write: (d, [data], total) =>
      mapBoardColumns(d, (c) => (String(c.id) === String(pipelineId) && c.cards ? { ...c, cards: { ...c.cards, data: data!, ...(total === undefined ? {} : { total }) } } : c))!,
  };
}

const COLUMN_LIST_SHAPE: ColumnShape<ColumnListData> = {
  column: "",
  parts: (d) => d?.pages?.map((p) => p.cards),
  endLoaded: (d) => d.pages[d.pages.length - 1]?.hasMore !== true,
  total: (d) => d?.pages?.[d.pages.length - 1]?.total,
  write: (d, parts, total) => ({ ...d, pages: d.pages.map((p, i) => ({ ...p, cards: parts[i]!, ...(total === undefined ? {} : { total }) })) }),
};

// ---- filtered views --------------------------------------------------------------------

function isEmptyValue(v: unknown): boolean {
  if (v === undefined || v === null || v === "") return true;
  if (Array.isArray(v)) return v.every(isEmptyValue);
  const o = asObj(v);
  return o ? Object.values(o).every(isEmptyValue) : false;
}

/** A cached selection the page cannot reproduce: search, filters or a date range in its key. */
export function isFilteredKey(key: QueryKey): boolean {
  const family = key[0];
  const positions =
    family === BOARD_FAMILY ? [4, 7, 8, 9] : family === "pipeline-cards-by-column" ? (key.length >= 11 ? [4, 7, 8] : [3, 6, 7]) : [];
  return positions.some((p) => !isEmptyValue(key[p]));
}

// ---- card groups ----------------------------------------------------------------------

export const CARD_GROUPS: QueryKey[] = [[BOARD_FAMILY], [DETAILS_FAMILY], ["cardHistory"], ["pipeline-cards-by-column"]];

export const NAMED_GROUPS = {
  inbox: ["inbox"],
  pipelineCardsByColumn: ["pipeline-cards-by-column"],
  environmentBoard: [BOARD_FAMILY],
  cardDataV2: [DETAILS_FAMILY],
  cardHistory: ["cardHistory"],
  cardCreators: ["card-creators"],
  pipelinesCards: ["pipelines-cards"],
} as const satisfies Record<string, QueryKey>;
export type CardGroupName = keyof typeof NAMED_GROUPS;
export const DEFAULT_GROUPS: CardGroupName[] = ["inbox", "cardCreators", "pipelineCardsByColumn", "environmentBoard"];

function uniqueKeys(keys: readonly QueryKey[]): QueryKey[] {
  const seen = new Set<string>();
  return keys.filter((k) => {
    const text = JSON.stringify(k);
    if (seen.has(text)) return false;
    seen.add(text);
    return true;
  });
}

export type CardSnapshot = Array<[QueryKey, unknown]>;

export interface CardCachesOptions {
  /** The card index of the query cache; null makes every patch walk its families (the measure of the index). */
  index: CardQueryIndex | null;
  identities?: CardIdentities;
  /** Where `card-updated` is raised; none raises nothing. */
  events?: EventTarget | null;
}

export class CardCaches {
  private readonly index: CardQueryIndex | null;
  private readonly identities: CardIdentities | undefined;
  private readonly events: EventTarget | null;
  private readonly pushed: PushedCards;

  constructor(
    readonly client: QueryClient,
    options: CardCachesOptions,
  ) {
    this.index = options.index;
    this.identities = options.identities;
    this.events = options.events === undefined ? (typeof window === "undefined" ? null : window) : options.events;
    this.pushed = new PushedCards(client);
  }

  private idOf(target: CardTarget): string | undefined {
    const id = idText(target.cardId);
    if (id !== undefined && !id.includes("-")) return id;
    const uuid = idText(target.cardUuid) ?? id;
    const known = uuid ? this.identities?.idOf(uuid) : undefined;
    return known === undefined ? undefined : String(known);
  }

  private uuidOf(target: CardTarget): string | undefined {
    const uuid = idText(target.cardUuid);
    if (uuid) return uuid;
    const id = idText(target.cardId);
    if (id?.includes("-")) return id;
    return this.identities?.uuidOf(id);
  }

  /** The cached keys of a family that may hold the card: the index's answer, or the whole family when the id is unknown. */
  private keysOf(family: string, target: CardTarget): QueryKey[] {
    const id = this.idOf(target);
    if (this.index && id !== undefined) return this.index.find(id, family);
    return this.client.getQueryCache().findAll({ queryKey: [family] }).map((q) => q.queryKey);
  }

  private detailsKeys(target: CardTarget): QueryKey[] {
    const uuid = this.uuidOf(target);
    const id = this.idOf(target);
    if (this.index && (uuid !== undefined || id !== undefined)) {
      const keys = id !== undefined ? this.index.find(id, DETAILS_FAMILY) : [];
      if (uuid !== undefined && this.client.getQueryData([DETAILS_FAMILY, uuid]) !== undefined) keys.push([DETAILS_FAMILY, uuid]);
      return uniqueKeys(keys);
    }
    return this.client.getQueryCache().findAll({ queryKey: [DETAILS_FAMILY] }).map((q) => q.queryKey);
  }

  private rewrite<T>(keys: QueryKey[], fn: (data: T, key: QueryKey) => T | undefined): void {
    for (const key of keys) {
      const data = this.client.getQueryData<T>(key);
      if (data === undefined) continue;
      const next = fn(data, key);
      if (next !== data) this.client.setQueryData(key, next);
    }
  }

  private patchAll(target: CardTarget, updater: CardUpdater): void {
    this.rewrite<BoardData>(this.keysOf(BOARD_FAMILY, target), (d) => patchBoard(d, target, updater));
    this.rewrite<DetailsData>(this.detailsKeys(target), (d) => patchDetails(d, target, updater));
    for (const family of COLUMN_FAMILIES) this.rewrite<ColumnListData>(this.keysOf(family, target), (d) => patchColumnList(d, target, updater));
  }

  /** Applies the updater to every cached copy of the card, then raises `card-updated`. */
  patchCardInCaches(target: CardTarget, updater: CardUpdater): void {
    this.patchAll(target, updater);
    if (this.events) dispatchWindowEvent("card-updated", this.updatedDetail(target, updater), this.events);
  }

  /** Raises `card-updated` with the card's cached values, for copies rewritten wholesale (a restore). */
  announceCard(target: CardTarget): void {
    if (this.events) dispatchWindowEvent("card-updated", this.updatedDetail(target, (card) => card), this.events);
  }

  /** Merges a service copy of a card, bare or as a column entry (which carries it under `card`), into every cached copy. */
  applyServerCardToCaches(serverCard: Card | CardEntry | null | undefined): void {
    if (!asObj(serverCard)) return;
    const inner = asObj(serverCard!.card) as Card | undefined;
    const card: Card = inner ?? (serverCard as Card);
    const target: CardTarget = inner ? { cardId: entryCardId(serverCard as CardEntry), cardUuid: inner.uuid } : { cardId: card.id, cardUuid: card.uuid };
    if (idText(target.cardId) === undefined && idText(target.cardUuid) === undefined) return;
    this.identities?.learnCard(serverCard as Obj);
    this.patchAll(target, mergeCardUpdate(card));
  }

  /** The first copy of the card in the lists and in the details. */
  findCopies(target: CardTarget): { list?: Card; details?: Card } {
    const first = (entries: CardEntry[]) => entries.find((e) => entryMatches(e, target));
    let found: CardEntry | undefined;
    for (const key of this.keysOf(BOARD_FAMILY, target)) {
      found = first(boardEntries(this.client.getQueryData<BoardData>(key)));
      if (found) break;
    }
    for (const family of COLUMN_FAMILIES) {
      for (const key of this.keysOf(family, target)) found ??= first(listEntries(this.client.getQueryData<ColumnListData>(key)));
    }
    const details = this.detailsKeys(target)
      .map((key) => this.client.getQueryData<DetailsData>(key)?.card)
      .find((card) => cardMatches(card, target));
    return { list: found ? (found.card ?? {}) : undefined, details };
  }

  private updatedDetail(target: CardTarget, updater: CardUpdater): Obj {
    const { list, details } = this.findCopies(target);
    const change = updater({});
    const pick = (...sources: Array<Obj | undefined>) => (field: string) => {
      for (const s of sources) if (s && field in s && s[field] !== undefined) return s[field];
      return undefined;
    };
    const detail: Obj = {};
    const put = (field: string, value: unknown) => {
      if (value !== undefined) detail[field] = value;
    };
    put("card_id", target.cardId ?? list?.id ?? details?.id);
    const changeFirst = pick(change, list, details);
    for (const f of ["title", "description", "annotation", "content", "priority", "date", "date_conclusion", "due_date", "progress", "last_annex"]) {
      put(f, changeFirst(f));
    }
    const listFirst = pick(list, details, change);
    for (const f of ["subtasks_count", "checklist_subtasks_count", "notes_count", "comments_count", "attachments_count", "responsable", "label_cards_active"]) {
      put(f, listFirst(f));
    }
    if (Array.isArray(list?.inputs)) put("inputs", list.inputs);
    else if (Array.isArray(change.inputs)) put("partial_inputs", change.inputs);
    return detail;
  }

  // ---- column-level operations ------------------------------------------------------

  private environmentKeys(family: string, environmentId: unknown, pipelineId?: unknown): QueryKey[] {
    return this.client
      .getQueryCache()
      .findAll({ queryKey: [family] })
      .map((q) => q.queryKey)
      .filter((k) => String(k[1]) === String(environmentId) && (pipelineId === undefined || String(k[2]) === String(pipelineId)));
  }

  /** Rewrites the entries of one column in the environment's boards and, page by page, in that column's lists. */
  private mapColumn(environmentId: unknown, pipelineId: unknown, fn: (entries: CardEntry[]) => CardEntry[]): void {
    this.rewrite<BoardData>(this.environmentKeys(BOARD_FAMILY, environmentId), (d) =>
      mapBoardEntries(d, (entries, c) => (String(c.id) === String(pipelineId) ? fn(entries) : entries)),
    );
    this.rewrite<ColumnListData>(this.environmentKeys("pipeline-cards-by-column", environmentId, pipelineId), (d) => mapListPages(d, fn));
  }

  /** Takes a card out of one column; a fetch on its way that still lists it has it taken out of its answer (`PushedCards`). */
  removeCardFromColumn(environmentId: unknown, pipelineId: unknown, cardId: unknown): void {
    const id = idText(cardId);
    const keep = (e: CardEntry) => entryCardId(e) !== id;
    this.mapColumn(environmentId, pipelineId, (entries) => (entries.every(keep) ? entries : entries.filter(keep)));
    if (id === undefined) return;
    const boardShape = boardColumnShape(pipelineId);
    for (const key of this.environmentKeys(BOARD_FAMILY, environmentId)) this.pushed.noteRemoved(key, boardShape, [id]);
    for (const key of this.environmentKeys("pipeline-cards-by-column", environmentId, pipelineId)) this.pushed.noteRemoved(key, COLUMN_LIST_SHAPE, [id]);
  }

  insertCardIntoColumn(environmentId: unknown, pipelineId: unknown, card: CardEntry, position: number | null): void {
    this.insertCardsIntoColumn(environmentId, pipelineId, [{ card, position }]);
  }

  /**
   * Puts new cards into one column of every cached board and column list, in
   * the order given (each at its position, the end for null), in one rewrite
   * of each cache; a card already there is left where it is. The fetches that
   * answer after the push keep the cards (`PushedCards`).
   */
  insertCardsIntoColumn(environmentId: unknown, pipelineId: unknown, inserts: readonly { card: CardEntry; position: number | null }[]): void {
    if (inserts.length === 0) return;
    let placed: PushedCard[] = [];
    // the page's copy of a card put at a column's end is marked: the answers after the push tell it from the
    // service's. The boards and the column lists hold the one copy, so the board's lists, fed from both, are the
    // same entries and are compared without reading each card
    const marked = new Map<CardEntry, CardEntry>();
    const endCopy = (card: CardEntry) => {
      let copy = marked.get(card);
      if (!copy) marked.set(card, (copy = { ...card, [PUSHED_TO_END]: true }));
      return copy;
    };
    const place = (list: CardEntry[]) => {
      const present = new Set(list.map(entryCardId));
      let next = list;
      // cards for the end are gathered and added at once: a burst of them copies a long list once, not once each
      let tail: CardEntry[] = [];
      placed = [];
      for (const { card, position } of inserts) {
        const id = entryCardId(card);
        if (present.has(id)) continue;
        present.add(id);
        const end = atEnd(position, next.length + tail.length);
        const copy = end ? endCopy(card) : card;
        placed.push({ card: copy, position: end ? null : position });
        if (end) {
          tail.push(copy);
          continue;
        }
        if (tail.length > 0) [next, tail] = [[...next, ...tail], []];
        next = [...next.slice(0, position!), copy, ...next.slice(position!)];
      }
      if (tail.length > 0) next = [...next, ...tail];
      return next === list ? undefined : next;
    };
    const boards = this.environmentKeys(BOARD_FAMILY, environmentId);
    const lists = this.environmentKeys("pipeline-cards-by-column", environmentId, pipelineId);
    for (const key of [...boards, ...lists]) {
      if (isFilteredKey(key)) void this.client.invalidateQueries({ queryKey: key, exact: true });
    }
    const boardShape = boardColumnShape(pipelineId);
    for (const key of boards.filter((k) => !isFilteredKey(k))) {
      placed = [];
      this.rewrite<BoardData>([key], (d) => mapBoardEntries(d, (entries, c) => (String(c.id) === String(pipelineId) ? (place(entries) ?? entries) : entries)));
      this.pushed.note(key, boardShape, placed, false);
    }
    for (const key of lists.filter((k) => !isFilteredKey(k))) {
      placed = [];
      this.rewrite<ColumnListData>([key], (d) => redistribute(d, place));
      this.pushed.note(key, COLUMN_LIST_SHAPE, placed, true);
    }
  }

  updateCardInColumn(environmentId: unknown, pipelineId: unknown, cardId: unknown, merge: (entry: CardEntry) => CardEntry): void {
    const id = idText(cardId);
    this.mapColumn(environmentId, pipelineId, (entries) => mapList(entries, (e) => (entryCardId(e) === id ? merge(e) : e)));
  }

  /**
   * Settles a moved placement in every cached board and column list: out of
   * the columns it left, into (or refreshed in) the one it went to at
   * `position`. Filtered selections are refetched instead. Answers the keys of
   * column lists that were changed or refetched.
   */
  placeEntry(move: { pivotIds: readonly unknown[]; toPipelineId: unknown; position: number | null; card?: Card }): QueryKey[] {
    const pivots = new Set(move.pivotIds.map(idText).filter((x): x is string => x !== undefined));
    const to = idText(move.toPipelineId);
    if (pivots.size === 0 || to === undefined) return [];
    const isMoved = (e: CardEntry) => pivots.has(idText(e.card_pivot_id) ?? "");
    const all = (family: string) => this.client.getQueryCache().findAll({ queryKey: [family] }).map((q) => q.queryKey);
    let moved: CardEntry | undefined;
    for (const key of all(BOARD_FAMILY)) moved ??= boardEntries(this.client.getQueryData<BoardData>(key)).find(isMoved);
    for (const key of all("pipeline-cards-by-column")) moved ??= listEntries(this.client.getQueryData<ColumnListData>(key)).find(isMoved);
    const merge = move.card ? mergeCardUpdate(move.card) : (c: Obj) => c;
    const settled = (e: CardEntry): CardEntry => ({ ...e, pipeline_id: move.toPipelineId as CardEntry["pipeline_id"], card: merge(e.card ?? {}) as Card });
    const place = (list: CardEntry[]): CardEntry[] => {
      const kept = list.filter((e) => !isMoved(e));
      const current = list.find(isMoved) ?? moved;
      if (!current) return list;
      const at = move.position === null || move.position < 0 ? kept.length : Math.min(move.position, kept.length);
      return [...kept.slice(0, at), settled(current), ...kept.slice(at)];
    };
    const changedLists: QueryKey[] = [];
    for (const key of all(BOARD_FAMILY)) {
      const filtered = isFilteredKey(key);
      this.rewrite<BoardData>([key], (d) =>
        mapBoardEntries(d, (entries, c) => {
          if (idText(c.id) !== to) return entries.some(isMoved) ? entries.filter((e) => !isMoved(e)) : entries;
          if (filtered && !entries.some(isMoved)) return entries;
          return place(entries);
        }),
      );
    }
    for (const key of all("pipeline-cards-by-column")) {
      const data = this.client.getQueryData<ColumnListData>(key);
      if (data === undefined) continue;
      const inTarget = idText(key[2]) === to;
      if (inTarget && isFilteredKey(key)) {
        changedLists.push(key);
        continue;
      }
      const next = redistribute(data, (items) => {
        if (!inTarget) return items.some(isMoved) ? items.filter((e) => !isMoved(e)) : undefined;
        const list = place(items);
        return list === items ? undefined : list;
      });
      if (next !== data) {
        this.client.setQueryData(key, next);
        changedLists.push(key);
      }
    }
    return changedLists;
  }

  /** Refetches the boards and the column lists of these columns that are on screen. */
  refreshColumns(pipelineIds: readonly unknown[]): Promise<void> {
    const ids = new Set(pipelineIds.map(idText).filter((x): x is string => x !== undefined));
    return Promise.all([
      this.client.invalidateQueries({ queryKey: [BOARD_FAMILY], refetchType: "active" }),
      this.client.invalidateQueries({
        queryKey: ["pipeline-cards-by-column"],
        predicate: (q) => ids.has(idText(q.queryKey[2]) ?? ""),
        refetchType: "active",
      }),
    ]).then(() => undefined);
  }

  invalidateFilteredViews(environmentId: unknown): void {
    for (const family of [BOARD_FAMILY, "pipeline-cards-by-column"]) {
      for (const key of this.environmentKeys(family, environmentId)) {
        if (isFilteredKey(key)) void this.client.invalidateQueries({ queryKey: key, exact: true });
      }
    }
  }

  /** A created card's entries take the ids the service gave in place of the page's temporary ones. */
  replaceTemporaryIds(uuid: string, answer: CardEntry): void {
    const cardId = answer.card_id ?? answer.card?.id;
    if (idText(cardId) === undefined) return;
    const target: CardTarget = { cardUuid: uuid };
    const merge = answer.card ? mergeCardUpdate(answer.card) : (c: Obj) => c;
    const entryFix = (items: CardEntry[]) =>
      mapList(items, (e) => {
        if (!entryMatches(e, target)) return e;
        const entry: CardEntry = { ...e, card_id: cardId, card: merge(e.card ?? {}) as Card };
        if (answer.card_pivot_id !== undefined && answer.card_pivot_id !== null) entry.card_pivot_id = answer.card_pivot_id;
        return entry;
      });
    const walk = (family: string) => this.client.getQueryCache().findAll({ queryKey: [family] }).map((q) => q.queryKey);
    // the temporary id is in no index under the service's id yet: the families are visited once
    this.rewrite<BoardData>(walk(BOARD_FAMILY), (d) => mapBoardEntries(d, entryFix));
    for (const family of COLUMN_FAMILIES) this.rewrite<ColumnListData>(walk(family), (d) => mapListPages(d, entryFix));
  }

  /** Takes every entry matching the card out of the column lists and boards (a create the service refused). */
  removeCardEverywhere(target: CardTarget): void {
    const drop = (e: CardEntry) => !entryMatches(e, target);
    this.rewrite<BoardData>(this.keysOf(BOARD_FAMILY, target), (d) => mapBoardEntries(d, (entries) => (entries.every(drop) ? entries : entries.filter(drop))));
    for (const family of COLUMN_FAMILIES) {
      this.rewrite<ColumnListData>(this.keysOf(family, target), (d) =>
        redistribute(d, (all) => {
          const kept = all.filter(drop);
          return kept.length === all.length ? undefined : kept;
        }),
      );
    }
    const uuid = this.uuidOf(target);
    if (uuid) this.client.removeQueries({ queryKey: [DETAILS_FAMILY, uuid], exact: true });
  }

  // ---- snapshots, cancellation and invalidation ------------------------------------------

  private groupKeys(extra: readonly QueryKey[] = []): QueryKey[] {
    return uniqueKeys([...CARD_GROUPS, ...extra]);
  }

  async cancelCardQueries(extra: readonly QueryKey[] = []): Promise<void> {
    await Promise.all(this.groupKeys(extra).map((queryKey) => cancelRefetches(this.client, queryKey)));
  }

  snapshotCardQueries(extra: readonly QueryKey[] = []): CardSnapshot {
    return this.groupKeys(extra).flatMap((queryKey) => this.client.getQueriesData({ queryKey }));
  }

  async invalidateCardQueries(
    extraKeys: readonly QueryKey[] = [],
    options: { scopes?: QueryKey[]; includeCardDataV2?: boolean; refetchType?: "active" | "inactive" | "all" | "none" } = {},
  ): Promise<void> {
    const scopes = options.scopes ?? [[BOARD_FAMILY], ["cardHistory"], ["pipeline-cards-by-column"], ["dashboard-info"]];
    const keys = uniqueKeys([...scopes, ...(options.includeCardDataV2 === false ? [] : [[DETAILS_FAMILY]]), ...extraKeys]);
    await Promise.all(
      keys.map((queryKey) => this.client.invalidateQueries({ queryKey, ...(options.refetchType ? { refetchType: options.refetchType } : {}) })),
    );
  }

  invalidateGroups(names: readonly CardGroupName[] = DEFAULT_GROUPS, refetchType?: "active" | "inactive" | "all" | "none"): Promise<void> {
    return Promise.all(
      names.map((n) => this.client.invalidateQueries({ queryKey: NAMED_GROUPS[n], ...(refetchType ? { refetchType } : {}) })),
    ).then(() => undefined);
  }

  invalidateEnvironmentQueries(environmentId: unknown): Promise<void> {
    const keys: QueryKey[] = [["environment"], ["inputs"], [BOARD_FAMILY, environmentId], ["pipeline-cards-by-column", environmentId], [DETAILS_FAMILY]];
    return Promise.all(keys.map((queryKey) => this.client.invalidateQueries({ queryKey, refetchType: "active" }))).then(() => undefined);
  }

  /** The environment's boards and column lists on screen are read again. */
  refetchEnvironmentBoards(environmentId: unknown): Promise<void> {
    const keys = [...this.environmentKeys(BOARD_FAMILY, environmentId), ...this.environmentKeys("pipeline-cards-by-column", environmentId)];
    return Promise.all(keys.map((queryKey) => this.client.invalidateQueries({ queryKey, exact: true, refetchType: "active" }))).then(() => undefined);
  }

  /** While a subtask title is being typed only lists not on screen refetch. */
  refreshSubtaskLists(parentId: unknown): Promise<void> {
    const typing = typeof document !== "undefined" && (document.activeElement?.id ?? "").startsWith("subtask-input-");
    const refetchType = typing ? "inactive" : "active";
    return Promise.all(
      [["subtask", parentId], ["checklist", parentId]].map((queryKey) => this.client.invalidateQueries({ queryKey, refetchType })),
    ).then(() => undefined);
  }

  refreshCardDetails(uuid: string): Promise<void> {
    return this.client.invalidateQueries({ queryKey: [DETAILS_FAMILY, uuid], exact: true, refetchType: "active" });
  }
}
