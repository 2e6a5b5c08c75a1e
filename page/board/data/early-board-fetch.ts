// The board's service answer asked for as the signed-in application loads on
// a board address. The board's own query starts only once its code, the
// session and company checks and the frame around it are in, seconds later on
// a busy start, behind the other requests those start together. The query
// takes this answer instead: in its first render when it is already in, else
// as the answer of its first fetch. Only the view a board opens with when
// nothing filters it is asked ahead, and the answer is handed over once, to the
// first board that asks, in the session it was asked in.
import { hashKey, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { earlyAnswer } from "../../core/boot/early-answer";
import { routeEnvironmentEarly, routeScope } from "../../environments";
import type { BoardView, EnvironmentBoard } from "./board-types";
import { holdsNoServiceData, noteBoardOnItsWay, placeColumnPagesOfBoard } from "./columns-from-board";
import { canSeedLocally } from "./seed-rule";
import { fetchShownBoard } from "./shown-board";

/** The view a board opens with when its address names no search, filter or order. */
const OPENING_VIEW: BoardView = { order: "asc", sortBy: "sort" };

interface EarlyBoard {
  /** The service id of the environment the address named. */
  environmentId: string;
  board: EnvironmentBoard;
  at: number;
}

// null when the address names no environment the user may open
const early = earlyAnswer<EarlyBoard | null>();
// the environment (by its address's uuid) of the run the first board takes or drops
let opening: string | undefined;
// a run still on its way when the board first rendered, for that board's first fetch
let handed: { keyHash: string; environmentId: string; answer: Promise<EarlyBoard | null> } | undefined;

/**
 * Asks for the board of the environment `pathname` names in its opening view; nothing when signed out or
 * offline. Resolves once the answer is in or has failed.
 */
export function startEarlyBoardFetch(pathname: string): Promise<void> {
  handed = undefined;
  opening = routeScope(pathname).environmentUuid ?? undefined;
  // an address without an environment drops the run begun for an earlier one
  const run = opening ? early.start(opening, () => askOpeningBoard(pathname)) : early.take("");
  return run
    ? run.then(
        () => undefined,
        () => undefined,
      )
    : Promise.resolve();
}

async function askOpeningBoard(pathname: string): Promise<EarlyBoard | null> {
  const found = await routeEnvironmentEarly(pathname);
  if (!found) return null;
  const board = await fetchShownBoard(found.id, OPENING_VIEW);
  return { environmentId: String(found.id), board, at: Date.now() };
}

/**
 * In the first render of a board's query, once a page: puts the early answer into the cache entry of `key`,
 * empty or holding the local copy, when it is in, or keeps it for that query's first fetch when it is still
 * on its way. An answer made for another environment, view, page or session is dropped.
 */
export function placeEarlyBoard(client: QueryClient, key: QueryKey, environmentId: number | string | null | undefined, view: BoardView, page?: number): void {
  if (opening === undefined) return;
  const uuid = opening;
  opening = undefined;
  const settled = early.peek(uuid);
  const run = early.take(uuid);
  const id = String(environmentId ?? "");
  // the local database's copy (stamped at 0) gives way to the answer; the service's own data does not
  if (!run || id === "" || (page ?? 1) !== 1 || !canSeedLocally(view) || !holdsNoServiceData(client, key)) return;
  if (!settled) {
    handed = { keyHash: hashKey(key), environmentId: id, answer: run };
    // the columns, fetching before the board's query does, wait for it rather than ask for their first pages
    noteBoardOnItsWay(id, run.then((answer) => (answer?.environmentId === id ? answer.board : null)));
  } else if (settled.value?.environmentId === id) {
    placeColumnPagesOfBoard(client, environmentId as number | string, view, settled.value.board, settled.value.at);
    client.setQueryData(key, settled.value.board, { updatedAt: settled.value.at });
  }
}

/** The early answer kept for the first fetch of `key`, once; undefined for any other fetch, null for another environment's. */
export function takeHandedBoard(key: QueryKey): Promise<EnvironmentBoard | null> | undefined {
  const kept = handed;
  handed = undefined;
  if (!kept || kept.keyHash !== hashKey(key)) return undefined;
  return kept.answer.then((answer) => (answer?.environmentId === kept.environmentId ? answer.board : null));
}
