// The board answer as the board shows it: the service's answer with the
// changes still waiting in the outbox laid over it.
import { listOpenActions } from "../../outbox";
import type { BoardView, EnvironmentBoard } from "./board-types";
import { fetchEnvironmentBoard } from "./board-api";
import { overlayBoard } from "./open-actions";
import { canSeedLocally } from "./seed-rule";

/** The board of `view` (as it is sent), with the outbox's open actions over it: an answer computed before they arrive keeps them on show. */
export async function fetchShownBoard(environmentId: number | string, view: BoardView, page?: number): Promise<EnvironmentBoard> {
  const board = await fetchEnvironmentBoard(environmentId, view, page);
  return overlayBoard(board, { actions: await listOpenActions(), plainView: canSeedLocally(view) });
}
