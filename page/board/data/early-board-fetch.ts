// The board's service answer asked for as the signed-in application loads on
// a board address. The board's own query starts only once its code, the
// session and company checks and the frame around it are in, seconds later on
// a busy start, behind the other requests those start together. The query
// takes this answer instead: in its first render when it is already in, else
// as the answer of its first fetch. Only the view a board opens with when
// nothing filters it is asked ahead, and the answer is handed over once, to the
// first board that asks, in the session it was asked in.
import { hashKey, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { getStoredToken } from "../../core/api";
import { routeEnvironmentEarly } from "../../environments";
import type { BoardView, EnvironmentBoard } from "./board-types";
import { canSeedLocally } from "./seed-rule";
import { fetchShownBoard } from "./shown-board";

/** The view a board opens with when its address names no search, filter or order. */
const OPENING_VIEW: BoardView = { order: "asc", sortBy: "sort" };

interface EarlyFetch {
  token: string;
  /** The environment's service id, once its lookup has answered. */
  environmentId?: string;
  /** null when the address names no environment the user may open. */
  answer: Promise<EnvironmentBoard | null>;
  ready?: { board: EnvironmentBoard | null; at: number };
}

let early: EarlyFetch | undefined;
// an answer still on its way when the board first rendered, for that board's first fetch
let handed: { keyHash: string; answer: Promise<EnvironmentBoard | null> } | undefined;

/**
 * Asks for the board of the environment `pathname` names in its opening view; nothing when signed out or
 * offline. Resolves once the answer is in or has failed.
 */
export function startEarlyBoardFetch(pathname: string): Promise<void> {
  const token = getStoredToken();
  const offline = typeof navigator !== "undefined" && navigator.onLine === false;
  early = undefined;
  handed = undefined;
  const environment = token === null || offline ? undefined : routeEnvironmentEarly(pathname);
  if (token === null || !environment) return Promise.resolve();
  const entry: EarlyFetch = { token, answer: Promise.resolve(null) };
  entry.answer = environment.then((found) => {
    if (!found) return null;
    entry.environmentId = String(found.id);
    return fetchShownBoard(found.id, OPENING_VIEW);
  });
  early = entry;
  return entry.answer.then(
    (board) => void (entry.ready = { board, at: Date.now() }),
    () => undefined,
  );
}

/**
 * In the first render of a board's query, once a page: puts the early answer into the empty cache entry of
 * `key` when it is in, or keeps it for that query's first fetch when it is still on its way. An answer made
 * for another environment, view, page or session is dropped.
 */
export function placeEarlyBoard(client: QueryClient, key: QueryKey, environmentId: number | string | null | undefined, view: BoardView, page?: number): void {
  const entry = early;
  if (!entry) return;
  early = undefined;
  const fits =
    entry.environmentId !== undefined &&
    entry.environmentId === String(environmentId ?? "") &&
    (page ?? 1) === 1 &&
    canSeedLocally(view) &&
    getStoredToken() === entry.token &&
    client.getQueryData(key) === undefined;
  if (!fits) return;
  if (!entry.ready) handed = { keyHash: hashKey(key), answer: entry.answer };
  else if (entry.ready.board) client.setQueryData(key, entry.ready.board, { updatedAt: entry.ready.at });
}

/** The early answer kept for the first fetch of `key`, once; undefined for any other fetch. */
export function takeHandedBoard(key: QueryKey): Promise<EnvironmentBoard | null> | undefined {
  const kept = handed;
  handed = undefined;
  return kept && kept.keyHash === hashKey(key) ? kept.answer : undefined;
}
