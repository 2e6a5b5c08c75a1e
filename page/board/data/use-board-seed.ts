// The seeding steps as effects of the views that hold them: run after the
// first paint and again whenever the key, the target or the rule's outcome
// changes; a change or unmount cancels the run in flight.
import { hashKey, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { listOpenActions } from "../../outbox";
import type { BoardView } from "./board-types";
import { seedBoardFromLocal, seedColumnFromLocal, seedPreparedBoard } from "./board-seeding";
import { boardSeedDiagnostics } from "./seed-diagnostics";
import { canSeedLocally } from "./seed-rule";

/** Runs a seed until the effect is cleaned up; the key and view come as text so the effect reruns only when they change. */
function useSeed(keyText: string, viewText: string, run: (key: QueryKey, view: BoardView, isCancelled: () => boolean) => void, deps: unknown[]): void {
  useEffect(() => {
    let cancelled = false;
    run(JSON.parse(keyText) as QueryKey, JSON.parse(viewText) as BoardView, () => cancelled);
    return () => {
      cancelled = true;
    };
    // `run` is rebuilt on every draw; what it depends on is listed in `deps`
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [keyText, viewText, ...deps]);
}

export function useBoardLocalSeed(key: QueryKey, environmentId: number | string | null | undefined, view: BoardView): void {
  const client = useQueryClient();
  boardSeedDiagnostics.countSeedHook("board");
  const allowed = canSeedLocally(view);
  const keyText = hashKey(key);
  // a seed made ready before the first render goes into the cache before the board's query reads it, so
  // that render draws the tiles; the effect's own seed then has nothing left to do for that key
  const seededInRender = useRef<string | null>(null);
  if (seededInRender.current === null) seededInRender.current = seedPreparedBoard({ client }, { key, target: environmentId, view }) ? keyText : "";
  useSeed(
    keyText,
    JSON.stringify(view),
    (k, v, isCancelled) => {
      if (seededInRender.current === keyText) {
        seededInRender.current = "";
        return;
      }
      void seedBoardFromLocal({ client, openActions: listOpenActions }, { key: k, target: environmentId, view: v }, isCancelled);
    },
    [client, environmentId, allowed],
  );
}

export function useColumnLocalSeed(
  key: QueryKey,
  columnId: number | string | null | undefined,
  environmentId: number | string | null | undefined,
  view: BoardView,
  hasInitialCards: boolean,
): void {
  const client = useQueryClient();
  boardSeedDiagnostics.countSeedHook("coluna");
  const allowed = canSeedLocally(view);
  useSeed(
    hashKey(key),
    JSON.stringify(view),
    (k, v, isCancelled) => void seedColumnFromLocal({ client, openActions: listOpenActions }, { key: k, target: columnId, environmentId, view: v, hasInitialCards }, isCancelled),
    [client, columnId, environmentId, allowed, hasInitialCards],
  );
}
