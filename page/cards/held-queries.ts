// The cached queries a write changes beside a card's own copies (a board's
// columns, an attachment list, a settings list): their reads are canceled and
// their data held before the change is drawn, and a refusal puts each back. A
// query something else rewrote in the meantime (a push, another write) is
// refetched instead: putting the held data back would undo that change too.
import { cancelRefetches } from "../core/query";
import type { Query, QueryClient, QueryKey } from "@tanstack/react-query";

/** A cached query's data before a change and after it. */
export interface HeldData {
  key: QueryKey;
  before: unknown;
  after: unknown;
}

/** The cached queries of the families, by query hash, each with its data now. */
export type QueryHold = Map<string, { query: Query; before: unknown }>;

export function holdFamilies(client: QueryClient, families: readonly QueryKey[]): QueryHold {
  const hold: QueryHold = new Map();
  for (const queryKey of families) {
    for (const query of client.getQueryCache().findAll({ queryKey })) {
      if (!hold.has(query.queryHash)) hold.set(query.queryHash, { query, before: query.state.data });
    }
  }
  return hold;
}

/**
 * The held queries a change rewrote, with their data before and after it.
 * Each query's own state is compared by reference, no key hashed again: a
 * board of thousands of cards holds hundreds of queries, and looking each up
 * by its key again cost more than the change itself.
 */
export function changedSince(hold: QueryHold): Map<string, HeldData> {
  const changed = new Map<string, HeldData>();
  for (const [hash, { query, before }] of hold) {
    const after = query.state.data;
    if (after !== before) changed.set(hash, { key: query.queryKey, before, after });
  }
  return changed;
}

export class HeldQueries {
  private held = new Map<string, HeldData>();
  private hold: QueryHold = new Map();

  private constructor(private readonly client: QueryClient) {}

  /** Cancels the reads of the families and holds the data of each of their cached queries. */
  static async hold(client: QueryClient, families: readonly QueryKey[]): Promise<HeldQueries> {
    await Promise.all(families.map((queryKey) => cancelRefetches(client, queryKey)));
    const held = new HeldQueries(client);
    held.hold = holdFamilies(client, families);
    return held;
  }

  /** Notes what the change left in each held query; a query it did not touch is let go. */
  drawn(): this {
    this.held = changedSince(this.hold);
    this.hold.clear();
    return this;
  }

  /** Every held query back to its data before the change, or refetched when rewritten since. */
  restore(): void {
    for (const { key, before, after } of this.held.values()) {
      if (this.client.getQueryData(key) === after) this.client.setQueryData(key, before);
      else void this.client.invalidateQueries({ queryKey: key, exact: true });
    }
    this.held.clear();
  }
}

/** A family of cached queries and the change drawn in each; answering the data itself leaves a query as it was. */
export type QueryChange = readonly [family: QueryKey, change: (data: unknown) => unknown];

/** Draws a change in every cached query of its family. */
export function drawChange(client: QueryClient, [family, change]: QueryChange): void {
  for (const [key, data] of client.getQueriesData({ queryKey: family })) {
    if (data === undefined) continue;
    const next = change(data);
    if (next !== data) client.setQueryData(key, next);
  }
}

export interface HeldWriteInput<T> {
  changes: readonly QueryChange[];
  /** Further families `place` changes: held and put back with the changed ones. */
  families?: readonly QueryKey[];
  /** Changes beyond the drawn ones, made once the families are held. */
  place?: () => void;
  /** The write; when it fails, the held queries are back before the failure reaches the caller. */
  send: () => Promise<T>;
}

/** Holds the families, draws the changes, sends; a failure puts back what the change replaced. */
export async function writeHeld<T>(client: QueryClient, input: HeldWriteInput<T>): Promise<T> {
  const held = await HeldQueries.hold(client, [...input.changes.map(([family]) => family), ...(input.families ?? [])]);
  for (const change of input.changes) drawChange(client, change);
  input.place?.();
  held.drawn();
  try {
    return await input.send();
  } catch (error) {
    held.restore();
    throw error;
  }
}
