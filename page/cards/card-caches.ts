// Every cached copy of a card kept in step: the board answers, the paged
// column lists and the details. A change finds the entries that hold the card
// through the card index, so one edit rewrites only those; snapshots let a
// failed write put everything back.
import { keepRelationTitles } from "./withheld-relations";
import { dispatchWindowEvent } from "../core/events";
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import type { CardQueryIndex } from "../core/query";
import { cancelRefetches } from "../core/query";
import { CARD_COUNTER_FIELDS } from "./card-record";
import type { CardIdentities } from "./card-identity";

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

const idText = (v: unknown): string | undefined => {
  if (v === undefined || v === null) return undefined;
  const text = String(v).trim();
  return text === "" || text === "undefined" || text === "null" ? undefined : text;
};

/** True when any of the entry's names equals the target's id or uuid. */
export function entryMatches(entry: unknown, target: CardTarget): boolean {
  const e = asObj(entry);
  if (!e) return false;
  const wanted = new Set([idText(target.cardId), idText(target.cardUuid)].filter((x): x is string => x !== undefined));
  if (wanted.size === 0) return false;
  const card = asObj(e.card);
  for (const name of [e.id, e.uuid, e.card_id, card?.id, card?.uuid]) {
    const text = idText(name);
    if (text !== undefined && wanted.has(text)) return true;
  }
  return false;
}

/** Column-level match: the entry's `card_id`, else `id`, else `card.id`. */
function columnEntryId(entry: unknown): string | undefined {
  const e = asObj(entry);
  return idText(e?.card_id ?? e?.id ?? asObj(e?.card)?.id);
}

// ---- shapes ----------------------------------------------------------------------------

/** Rewrites a list, answering the same list when no item changed. */
function mapList(list: unknown[], fn: (item: unknown) => unknown): unknown[] {
  let changed = false;
  const out = list.map((item) => {
    const next = fn(item);
    if (next !== item) changed = true;
    return next;
  });
  return changed ? out : list;
}

/** The entries of one board column, in whichever shape the column carries them. */
function columnEntries(column: Obj): unknown[] | undefined {
  const cards = column.cards;
  if (Array.isArray(cards)) return cards;
  const page = asObj(cards);
  return Array.isArray(page?.data) ? page.data : undefined;
}

function withColumnEntries(column: Obj, entries: unknown[], totalDelta = 0): Obj {
  const bump = (n: unknown) => Math.max(0, (typeof n === "number" ? n : 0) + totalDelta);
  if (Array.isArray(column.cards)) {
    return totalDelta === 0 ? { ...column, cards: entries } : { ...column, cards: entries, total_cards: bump(column.total_cards) };
  }
  const page = asObj(column.cards)!;
  return { ...column, cards: totalDelta === 0 ? { ...page, data: entries } : { ...page, data: entries, total: bump(page.total) } };
}

/** Maps the columns of a board in any of its shapes. */
function mapBoardColumns(data: unknown, fn: (column: Obj) => Obj): unknown {
  const root = asObj(data);
  const field = Array.isArray(root?.pipelines) ? "pipelines" : Array.isArray(root?.columns) ? "columns" : undefined;
  const columns = field ? (root![field] as unknown[]) : Array.isArray(data) ? data : undefined;
  if (!columns) return data;
  const next = mapList(columns, (c) => (asObj(c) ? fn(c as Obj) : c));
  if (next === columns) return data;
  return field ? { ...root, [field]: next } : next;
}

/** Maps the pages of a column list (paged, or the single-page shape). */
function mapColumnPages(data: unknown, fn: (page: Obj, items: unknown[], field: "cards" | "data") => Obj): unknown {
  const root = asObj(data);
  if (!root) return data;
  const visit = (page: Obj) => {
    const field = Array.isArray(page.cards) ? "cards" : Array.isArray(page.data) ? "data" : undefined;
    return field ? fn(page, page[field] as unknown[], field) : page;
  };
  if (Array.isArray(root.pages)) {
    const pages = mapList(root.pages, (p) => (asObj(p) ? visit(p as Obj) : p));
    return pages === root.pages ? data : { ...root, pages };
  }
  const next = visit(root);
  return next === root ? data : next;
}

const patchEntries = (items: unknown[], target: CardTarget, updater: CardUpdater) =>
  mapList(items, (entry) => {
    if (!entryMatches(entry, target)) return entry;
    const e = entry as Obj;
    return { ...e, card: updater(asObj(e.card) ?? {}) };
  });

export function patchBoard(data: unknown, target: CardTarget, updater: CardUpdater): unknown {
  return mapBoardColumns(data, (column) => {
    const entries = columnEntries(column);
    if (!entries) return column;
    const next = patchEntries(entries, target, updater);
    return next === entries ? column : withColumnEntries(column, next);
  });
}

export function patchColumnList(data: unknown, target: CardTarget, updater: CardUpdater): unknown {
  return mapColumnPages(data, (page, items, field) => {
    const next = patchEntries(items, target, updater);
    return next === items ? page : { ...page, [field]: next };
  });
}

export function patchDetails(data: unknown, target: CardTarget, updater: CardUpdater): unknown {
  const root = asObj(data);
  const card = asObj(root?.card);
  if (!card || !entryMatches(card, target)) return data;
  return { ...root, card: updater(card) };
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

  constructor(
    readonly client: QueryClient,
    options: CardCachesOptions,
  ) {
    this.index = options.index;
    this.identities = options.identities;
    this.events = options.events === undefined ? (typeof window === "undefined" ? null : window) : options.events;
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

  private rewrite(keys: QueryKey[], fn: (data: unknown, key: QueryKey) => unknown): void {
    for (const key of keys) {
      const data = this.client.getQueryData(key);
      if (data === undefined) continue;
      const next = fn(data, key);
      if (next !== data) this.client.setQueryData(key, next);
    }
  }

  private patchAll(target: CardTarget, updater: CardUpdater): void {
    this.rewrite(this.keysOf(BOARD_FAMILY, target), (d) => patchBoard(d, target, updater));
    this.rewrite(this.detailsKeys(target), (d) => patchDetails(d, target, updater));
    for (const family of COLUMN_FAMILIES) this.rewrite(this.keysOf(family, target), (d) => patchColumnList(d, target, updater));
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

  /** Merges a service copy of a card (bare or as a column entry) into every cached copy. */
  applyServerCardToCaches(serverCard: unknown): void {
    const entry = asObj(serverCard);
    if (!entry) return;
    const inner = asObj(entry.card);
    const target: CardTarget = { cardId: (entry.card_id ?? entry.id ?? inner?.id) as number | undefined, cardUuid: (inner?.uuid ?? entry.uuid) as string | undefined };
    if (idText(target.cardId) === undefined && idText(target.cardUuid) === undefined) return;
    this.identities?.learnCard(entry);
    this.patchAll(target, mergeCardUpdate(inner ?? entry));
  }

  /** The first copy of the card in the lists and in the details. */
  findCopies(target: CardTarget): { list?: Obj; details?: Obj } {
    let list: Obj | undefined;
    const look = (items: unknown[]) => {
      for (const e of items) if (!list && entryMatches(e, target)) list = asObj((e as Obj).card) ?? {};
    };
    for (const key of this.keysOf(BOARD_FAMILY, target)) {
      mapBoardColumns(this.client.getQueryData(key), (c) => (look(columnEntries(c) ?? []), c));
      if (list) break;
    }
    for (const family of COLUMN_FAMILIES) {
      if (list) break;
      for (const key of this.keysOf(family, target)) mapColumnPages(this.client.getQueryData(key), (p, items) => (look(items), p));
    }
    let details: Obj | undefined;
    for (const key of this.detailsKeys(target)) {
      const card = asObj(asObj(this.client.getQueryData(key))?.card);
      if (card && entryMatches(card, target)) {
        details = card;
        break;
      }
    }
    return { list, details };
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

  private mapColumn(environmentId: unknown, pipelineId: unknown, boardFn: (c: Obj) => Obj, listFn: (data: unknown) => unknown): void {
    this.rewrite(this.environmentKeys(BOARD_FAMILY, environmentId), (d) =>
      mapBoardColumns(d, (c) => (String(c.id) === String(pipelineId) ? boardFn(c) : c)),
    );
    this.rewrite(this.environmentKeys("pipeline-cards-by-column", environmentId, pipelineId), listFn);
  }

  removeCardFromColumn(environmentId: unknown, pipelineId: unknown, cardId: unknown): void {
    const id = idText(cardId);
    const keep = (e: unknown) => columnEntryId(e) !== id;
    this.mapColumn(
      environmentId,
      pipelineId,
      (c) => {
        const entries = columnEntries(c);
        if (!entries || entries.every(keep)) return c;
        return withColumnEntries(c, entries.filter(keep), -1);
      },
      (d) =>
        mapColumnPages(d, (page, items, field) =>
          items.every(keep) ? page : { ...page, [field]: items.filter(keep), total: Math.max(0, Number(page.total ?? 0) - 1) },
        ),
    );
  }

  insertCardIntoColumn(environmentId: unknown, pipelineId: unknown, card: Obj, position: number | null): void {
    const id = columnEntryId(card);
    const place = (list: unknown[]) => {
      const at = position === null || !Number.isFinite(position) || position < 0 ? list.length : Math.min(position, list.length);
      return [...list.slice(0, at), card, ...list.slice(at)];
    };
    for (const key of [...this.environmentKeys(BOARD_FAMILY, environmentId), ...this.environmentKeys("pipeline-cards-by-column", environmentId, pipelineId)]) {
      if (isFilteredKey(key)) void this.client.invalidateQueries({ queryKey: key, exact: true });
    }
    this.rewrite(
      this.environmentKeys(BOARD_FAMILY, environmentId).filter((k) => !isFilteredKey(k)),
      (d) =>
        mapBoardColumns(d, (c) => {
          if (String(c.id) !== String(pipelineId)) return c;
          const entries = columnEntries(c);
          if (!entries || entries.some((e) => columnEntryId(e) === id)) return c;
          return withColumnEntries(c, place(entries), 1);
        }),
    );
    this.rewrite(
      this.environmentKeys("pipeline-cards-by-column", environmentId, pipelineId).filter((k) => !isFilteredKey(k)),
      (d) => insertIntoPages(d, id, place),
    );
  }

  updateCardInColumn(environmentId: unknown, pipelineId: unknown, cardId: unknown, merge: (entry: Obj) => Obj): void {
    const id = idText(cardId);
    const apply = (items: unknown[]) => mapList(items, (e) => (columnEntryId(e) === id && asObj(e) ? merge(e as Obj) : e));
    this.mapColumn(
      environmentId,
      pipelineId,
      (c) => {
        const entries = columnEntries(c);
        if (!entries) return c;
        const next = apply(entries);
        return next === entries ? c : withColumnEntries(c, next);
      },
      (d) =>
        mapColumnPages(d, (page, items, field) => {
          const next = apply(items);
          return next === items ? page : { ...page, [field]: next };
        }),
    );
  }

  /**
   * Settles a moved placement in every cached board and column list: out of
   * the columns it left, into (or refreshed in) the one it went to at
   * `position`. Filtered selections are refetched instead. Answers the keys of
   * column lists that were changed or refetched.
   */
  placeEntry(move: { pivotIds: readonly unknown[]; toPipelineId: unknown; position: number | null; card?: Obj }): QueryKey[] {
    const pivots = new Set(move.pivotIds.map(idText).filter((x): x is string => x !== undefined));
    const to = idText(move.toPipelineId);
    if (pivots.size === 0 || to === undefined) return [];
    const isMoved = (e: unknown) => pivots.has(idText(asObj(e)?.card_pivot_id) ?? "");
    const all = (family: string) => this.client.getQueryCache().findAll({ queryKey: [family] }).map((q) => q.queryKey);
    let moved: Obj | undefined;
    const look = (items: unknown[]) => {
      moved ??= asObj(items.find(isMoved));
    };
    for (const key of all(BOARD_FAMILY)) mapBoardColumns(this.client.getQueryData(key), (c) => (look(columnEntries(c) ?? []), c));
    for (const key of all("pipeline-cards-by-column")) mapColumnPages(this.client.getQueryData(key), (p, items) => (look(items), p));
    const merge = move.card ? mergeCardUpdate(move.card) : (c: Obj) => c;
    const settled = (e: Obj): Obj => ({ ...e, pipeline_id: move.toPipelineId, card: merge(asObj(e.card) ?? {}) });
    const place = (list: unknown[]): unknown[] => {
      const kept = list.filter((e) => !isMoved(e));
      const current = asObj(list.find(isMoved)) ?? moved;
      if (!current) return list;
      const at = move.position === null || move.position < 0 ? kept.length : Math.min(move.position, kept.length);
      return [...kept.slice(0, at), settled(current), ...kept.slice(at)];
    };
    const changedLists: QueryKey[] = [];
    for (const key of all(BOARD_FAMILY)) {
      const filtered = isFilteredKey(key);
      this.rewrite([key], (d) =>
        mapBoardColumns(d, (c) => {
          const entries = columnEntries(c);
          if (!entries) return c;
          if (idText(c.id) !== to) return entries.some(isMoved) ? withColumnEntries(c, entries.filter((e) => !isMoved(e)), -1) : c;
          if (filtered && !entries.some(isMoved)) return c;
          const next = place(entries);
          return next === entries ? c : withColumnEntries(c, next, next.length - entries.length);
        }),
      );
    }
    for (const key of all("pipeline-cards-by-column")) {
      const data = this.client.getQueryData(key);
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
  replaceTemporaryIds(uuid: string, answer: Obj): void {
    const card = asObj(answer.card);
    const cardId = answer.card_id ?? card?.id;
    if (idText(cardId) === undefined) return;
    const target: CardTarget = { cardUuid: uuid };
    const merge = card ? mergeCardUpdate(card) : (c: Obj) => c;
    const entryFix = (items: unknown[]) =>
      mapList(items, (e) => {
        if (!entryMatches(e, target)) return e;
        const entry: Obj = { ...(e as Obj), card_id: cardId, card: merge(asObj((e as Obj).card) ?? {}) };
        if (answer.card_pivot_id !== undefined && answer.card_pivot_id !== null) entry.card_pivot_id = answer.card_pivot_id;
        return entry;
      });
    const walk = (family: string) => this.client.getQueryCache().findAll({ queryKey: [family] }).map((q) => q.queryKey);
    // the temporary id is in no index under the service's id yet: the families are visited once
    this.rewrite(walk(BOARD_FAMILY), (d) =>
      mapBoardColumns(d, (c) => {
        const entries = columnEntries(c);
        if (!entries) return c;
        const next = entryFix(entries);
        return next === entries ? c : withColumnEntries(c, next);
      }),
    );
    for (const family of COLUMN_FAMILIES) {
      this.rewrite(walk(family), (d) =>
        mapColumnPages(d, (page, items, field) => {
          const next = entryFix(items);
          return next === items ? page : { ...page, [field]: next };
        }),
      );
    }
  }

  /** Takes every entry matching the card out of the column lists and boards (a create the service refused). */
  removeCardEverywhere(target: CardTarget): void {
    const drop = (e: unknown) => !entryMatches(e, target);
    this.rewrite(this.keysOf(BOARD_FAMILY, target), (d) =>
      mapBoardColumns(d, (c) => {
        const entries = columnEntries(c);
        if (!entries || entries.every(drop)) return c;
        const kept = entries.filter(drop);
        return withColumnEntries(c, kept, kept.length - entries.length);
      }),
    );
    for (const family of COLUMN_FAMILIES) {
      this.rewrite(this.keysOf(family, target), (d) => removeFromPages(d, target));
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

const pageField = (p: Obj) => (Array.isArray(p.cards) ? "cards" : "data");
const pageItems = (p: Obj) => (Array.isArray(p[pageField(p)]) ? (p[pageField(p)] as unknown[]) : []);

/**
 * Rewrites a column list's pages from one new list of entries: every page
 * keeps its length except the last, which takes what is left, and each
 * page's total moves by `totalDelta`. A single-page shape is one page.
 */
function redistribute(data: unknown, rewrite: (all: unknown[]) => unknown[] | undefined): unknown {
  const root = asObj(data);
  if (!root) return data;
  const paged = Array.isArray(root.pages);
  const pages = paged ? (root.pages as Obj[]) : [root];
  const all = pages.flatMap(pageItems);
  const list = rewrite(all);
  if (!list) return data;
  const totalDelta = list.length - all.length;
  let at = 0;
  const next = pages.map((p, i) => {
    const take = i === pages.length - 1 ? list.length - at : pageItems(p).length;
    const slice = list.slice(at, at + take);
    at += take;
    return { ...p, [pageField(p)]: slice, total: Math.max(0, Number(p.total ?? 0) + totalDelta) };
  });
  return paged ? { ...root, pages: next } : next[0];
}

/** Inserts over the concatenated pages unless the card is already there. */
function insertIntoPages(data: unknown, id: string | undefined, place: (list: unknown[]) => unknown[]): unknown {
  return redistribute(data, (all) => (all.some((e) => columnEntryId(e) === id) ? undefined : place(all)));
}

/** Takes the card's entries out of the pages. */
function removeFromPages(data: unknown, target: CardTarget): unknown {
  return redistribute(data, (all) => {
    const kept = all.filter((e) => !entryMatches(e, target));
    return kept.length === all.length ? undefined : kept;
  });
}
