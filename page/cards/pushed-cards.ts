// Cards a push put into a cached column, kept in sight of the fetches that
// answer after it. A fetch on its way when the push landed may have been read
// before it (a next page is even added to the pages held when it started), and
// its answer replaces the cache: the card is put onto the answer again and
// counted; a card a push took out meanwhile is taken out of the answer again. A card pushed to the end of a column list belongs after its loaded
// pages; an answer that stops short of the column's end (the first page asked
// again, a next page) does not list it, so it rides after the loaded pages
// until a page of the service lists it.
import type { Query, QueryClient, QueryKey } from "@tanstack/react-query";
import { entryCardId, type CardEntry } from "./cache-entries";

export interface PushedCard {
  card: CardEntry;
  /** Its index in the column; null for the end. */
  position: number | null;
}

/** How one cached column is read and written: its parts (a list's pages, a board's first page) in order. */
export interface ColumnShape<T> {
  /** The column within the cached data: a board holds many. */
  column: string;
  parts(data: T): CardEntry[][] | undefined;
  /** The parts reach the column's end: no page past them. */
  endLoaded(data: T): boolean;
  total(data: T): number | undefined;
  write(data: T, parts: CardEntry[][], total: number | undefined): T;
}

interface Held {
  /** The copy to put back: the latest the page held. */
  card: CardEntry;
  position: number | null;
  /** Pushed while the query's fetch was on its way. */
  during: boolean;
  /** Kept after the loaded pages while they stop short. */
  tail: boolean;
}

/** One column of a watched query. */
interface Watched {
  shape: ColumnShape<unknown>;
  held: Map<string, Held>;
  /** Taken out while the query's fetch was on its way. */
  removed: Set<string>;
  /** The data as the page last wrote it: what the answer replaced. */
  before: unknown;
}

interface WatchedQuery {
  columns: Map<string, Watched>;
  stop: () => void;
}

/** Marks the page's own copy of a card pushed to the end of a column list. */
export const PUSHED_TO_END = "pushed_to_end";

export const atEnd = (position: number | null, length: number) => position === null || !Number.isFinite(position) || position < 0 || position >= length;

export class PushedCards {
  private readonly watched = new Map<Query, WatchedQuery>();

  constructor(private readonly client: QueryClient) {}

  /**
   * Called once a push has written `cards` into the cache under `key`. `tails`: the key is a column list,
   * whose end-pushed cards stay after its loaded pages.
   */
  note<T>(key: QueryKey, shape: ColumnShape<T>, cards: readonly PushedCard[], tails: boolean): void {
    const query = this.client.getQueryCache().find({ queryKey: key, exact: true });
    if (!query) return;
    const during = query.state.fetchStatus === "fetching";
    let watched = this.watched.get(query)?.columns.get(shape.column);
    for (const { card, position } of cards) {
      const id = entryCardId(card);
      const tail = tails && position === null;
      if (id !== undefined) watched?.removed.delete(id);
      if (id === undefined || (!during && !tail)) continue;
      watched ??= this.watch(query, shape as ColumnShape<unknown>);
      const had = watched.held.get(id);
      watched.held.set(id, { card, position, during: during || had?.during === true, tail });
    }
    if (watched) watched.before = query.state.data;
  }

  /** Called once a push has taken the cards `ids` out of the column under `key`. */
  noteRemoved<T>(key: QueryKey, shape: ColumnShape<T>, ids: readonly string[]): void {
    const query = this.client.getQueryCache().find({ queryKey: key, exact: true });
    if (!query || query.state.fetchStatus !== "fetching" || ids.length === 0) return;
    const watched = this.watch(query, shape as ColumnShape<unknown>);
    for (const id of ids) watched.removed.add(id);
    watched.before = query.state.data;
  }

  /** The column of `shape` in `query`, watched from now on. */
  private watch(query: Query, shape: ColumnShape<unknown>): Watched {
    const { columns } = this.watched.get(query) ?? this.watchQuery(query);
    let watched = columns.get(shape.column);
    if (!watched) columns.set(shape.column, (watched = { shape, held: new Map(), removed: new Set(), before: query.state.data }));
    return watched;
  }

  private watchQuery(query: Query): WatchedQuery {
    const watchedQuery: WatchedQuery = { columns: new Map(), stop: () => undefined };
    const { columns } = watchedQuery;
    let settling = false;
    watchedQuery.stop = this.client.getQueryCache().subscribe((event) => {
      if (event.query !== query) return;
      if (event.type === "removed") this.unwatch(query);
      if (event.type !== "updated") return;
      // a removal belongs to the fetch it met: one started after it reads without the card
      if (event.action.type === "fetch" || event.action.type === "error") for (const watched of columns.values()) watched.removed.clear();
      if (event.action.type !== "success" || settling) return;
      if (!event.action.manual) {
        // each column is settled over the answer in turn: one column's write is not what the others' answer replaced
        settling = true;
        try {
          for (const [column, watched] of [...columns]) if (this.settle(query, watched)) columns.delete(column);
        } finally {
          settling = false;
        }
        if (columns.size === 0) this.unwatch(query);
      }
      for (const watched of columns.values()) watched.before = query.state.data;
    });
    this.watched.set(query, watchedQuery);
    return watchedQuery;
  }

  private unwatch(query: Query): void {
    this.watched.get(query)?.stop();
    this.watched.delete(query);
  }

  /**
   * A fetch's answer came in: the held cards it does not list are put onto it, the removed ones it lists taken
   * out. True once nothing is left to hold for the column.
   */
  private settle(query: Query, watched: Watched): boolean {
    const { shape, held, removed } = watched;
    const answer = query.state.data;
    const parts = shape.parts(answer);
    if (!parts || parts.length === 0) return true;
    // the page's own copies of tail cards leave the answer (a next page is added to the pages held when it
    // started): each goes after the new pages, or stays where a page of the service lists it. They are known
    // by their mark: the answer's structural sharing copies entries that moved
    const before = shape.parts(watched.before)?.flat() ?? [];
    const latest = new Map(before.map((e) => [entryCardId(e), e]));
    const own = (e: CardEntry) => e[PUSHED_TO_END] === true && held.get(entryCardId(e) ?? "")?.tail === true;
    // a tail card stays one while it ends the list with the others: one the page took out or placed elsewhere
    // (a drag) is left to the page
    let from = before.length;
    while (from > 0 && own(before[from - 1]!)) from--;
    const trailing = new Set(before.slice(from).map(entryCardId));
    for (const [id, h] of [...held]) if (h.tail ? !trailing.has(id) : !latest.has(id)) held.delete(id);
    // cards taken out while the fetch was on its way leave it too; the next fetch starts after those removals
    const taken = (e: CardEntry) => removed.has(entryCardId(e) ?? "");
    const dropped = removed.size === 0 ? 0 : parts.flat().filter(taken).length;
    const out = (e: CardEntry) => own(e) || taken(e);
    const next = parts.map((p) => (p.some(out) ? p.filter((e) => !out(e)) : [...p]));
    removed.clear();
    const listed = new Set(next.flat().map(entryCardId));
    const endLoaded = shape.endLoaded(answer);
    let missed = 0;
    for (const [id, h] of [...held]) {
      if (listed.has(id) || (!h.during && endLoaded)) {
        held.delete(id);
        continue;
      }
      const card = latest.get(id) ?? h.card;
      if (h.during) missed++;
      insertAt(next, h.tail ? null : h.position, card);
      if (h.tail && !endLoaded) Object.assign(h, { card, during: false });
      else held.delete(id);
    }
    const done = held.size === 0;
    if (missed === 0 && next.every((p, i) => p.length === parts[i]!.length && p.every((e, j) => e === parts[i]![j]))) return done;
    // the answer's total was read before some of the missed cards or after them: at most the count held before it
    const answered = shape.total(answer);
    const heldTotal = shape.total(watched.before);
    let total = answered === undefined ? undefined : Math.max(0, answered - dropped);
    if (total !== undefined && missed > 0) total = Math.max(total, Math.min(heldTotal ?? total + missed, total + missed));
    this.client.setQueryData(query.queryKey, shape.write(answer, next, total));
    return done;
  }
}

/** Puts a card at its index in the parts taken as one list (null: the end), into the part that index falls in. */
function insertAt(parts: CardEntry[][], position: number | null, card: CardEntry): void {
  const length = parts.reduce((n, p) => n + p.length, 0);
  if (atEnd(position, length)) {
    parts[parts.length - 1]!.push(card);
    return;
  }
  let at = position!;
  for (const part of parts) {
    if (at <= part.length) {
      part.splice(at, 0, card);
      return;
    }
    at -= part.length;
  }
}
