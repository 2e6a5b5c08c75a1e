// The one path of the board's column writes: the cached queries that show the
// columns (the board answers, the settings list) are held, the change is
// drawn in them at once, and the write is sent, through the outbox or
// straight to the service; a refusal puts back exactly what was there.
import type { QueryKey } from "@tanstack/react-query";
import { BOARD_FAMILY } from "../../cards";
import type { BoardPipeline, EnvironmentBoard } from "../data/board-types";

/** The column writes' path: the board answers and lists held, the change drawn, the write sent, a refusal put back. */
export { writeHeld as writeColumns } from "../../cards";

/** Every cached board answer of an environment. */
export const environmentBoards = (environmentId: unknown): QueryKey => [BOARD_FAMILY, environmentId];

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
