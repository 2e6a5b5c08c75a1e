// The one path of the board's column writes: the cached queries that show the
// columns (the board answers, the settings list) are held, the change is
// drawn in them at once, and the write is sent, through the outbox or
// straight to the service; a refusal puts back exactly what was there.
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { BOARD_FAMILY, drawChange, HeldQueries, type QueryChange } from "../../cards";
import type { BoardPipeline, EnvironmentBoard } from "../data/board-types";

export type ColumnChange = QueryChange;

export interface ColumnWriteInput<T> {
  changes: readonly ColumnChange[];
  /** Further families `place` changes: held and put back with the changed ones. */
  families?: readonly QueryKey[];
  /** Changes beyond the cache, made with the drawn ones (the local table). */
  place?: () => void;
  /** The write; when it fails, the held queries are back before the failure reaches the caller. */
  send: () => Promise<T>;
}

/** Every cached board answer of an environment. */
export const environmentBoards = (environmentId: unknown): QueryKey => [BOARD_FAMILY, environmentId];

export async function writeColumns<T>(client: QueryClient, input: ColumnWriteInput<T>): Promise<T> {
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

const isBoard = (data: unknown): data is EnvironmentBoard =>
  typeof data === "object" && data !== null && Array.isArray((data as EnvironmentBoard).pipelines);

/** A board answer's change made on its columns; answering undefined (or the same list) leaves the answer as it was. */
export const onColumns =
  (change: (columns: BoardPipeline[]) => BoardPipeline[] | undefined) =>
  (data: unknown): unknown => {
    if (!isBoard(data)) return data;
    const next = change(data.pipelines);
    return next === undefined || next === data.pipelines ? data : { ...data, pipelines: next };
  };
