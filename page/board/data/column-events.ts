// Company-channel events that add or remove columns in the cached board
// answers: a column put in the trash, and one restored from it.
import type { QueryClient } from "@tanstack/react-query";
import { localDb, type LocalDatabase } from "../../core/db";
import { BOARD_FAMILY, DETAILS_FAMILY } from "../../cards";
import { BOARD_PAGE_SIZE, type BoardPipeline, type EnvironmentBoard } from "./board-types";

type Obj = Record<string, unknown>;

const sameId = (a: unknown, b: unknown) => a !== undefined && a !== null && String(a) === String(b);
const isBoard = (data: unknown): data is EnvironmentBoard =>
  typeof data === "object" && data !== null && Array.isArray((data as EnvironmentBoard).pipelines);

function rewriteBoards(client: QueryClient, environmentId: unknown, rewrite: (board: EnvironmentBoard) => EnvironmentBoard | undefined): void {
  for (const query of client.getQueryCache().findAll({ queryKey: [BOARD_FAMILY] })) {
    if (!sameId(query.queryKey[1], environmentId)) continue;
    const data = query.state.data;
    if (!isBoard(data)) continue;
    const next = rewrite(data);
    if (next) client.setQueryData(query.queryKey, next);
  }
}

/** The column leaves every cached board of its environment that holds it, and the local table. */
export function removeColumnFromBoards(client: QueryClient, environmentId: number, pipelineId: number, db: LocalDatabase = localDb): void {
  rewriteBoards(client, environmentId, (board) => {
    const kept = board.pipelines.filter((c) => !sameId(c.id, pipelineId));
    return kept.length === board.pipelines.length ? undefined : { ...board, pipelines: kept };
  });
  // the local board must not bring it back before the service answers
  void db.pipelines
    .where("serverId")
    .equals(pipelineId)
    .filter((row) => row.dirty !== 1)
    .delete()
    .catch(() => undefined);
}

/** The restored column as a board column with an empty first page. */
function restoredColumn(pipeline: Obj): BoardPipeline {
  return {
    id: pipeline.id as number,
    name: typeof pipeline.name === "string" ? pipeline.name : "",
    color: typeof pipeline.color === "string" ? pipeline.color : "",
    photo: (pipeline.photo as string | null | undefined) ?? null,
    hide: pipeline.hide === 1 || pipeline.hide === true ? 1 : 0,
    sort: typeof pipeline.sort === "number" ? pipeline.sort : 0,
    column_order: pipeline.column_order ?? null,
    only_responsable_card: pipeline.only_responsable_card === 1 || pipeline.only_responsable_card === true ? 1 : 0,
    cards: { data: [], per_page: BOARD_PAGE_SIZE, total: 0, current_page: 1, last_page: 1 },
  };
}

/** Every cached board of the column's environment that lacks it gains it in `sort` order; then the boards and details refetch. */
export function addRestoredColumn(client: QueryClient, pipeline: Obj): void {
  if (pipeline.id === undefined || pipeline.id === null) return;
  rewriteBoards(client, pipeline.environment_id, (board) => {
    if (board.pipelines.some((c) => sameId(c.id, pipeline.id))) return undefined;
    const pipelines = [...board.pipelines, restoredColumn(pipeline)].sort((a, b) => (a.sort ?? 0) - (b.sort ?? 0));
    return { ...board, pipelines };
  });
  void client.invalidateQueries({ queryKey: [BOARD_FAMILY] });
  void client.invalidateQueries({ queryKey: [DETAILS_FAMILY] });
}
