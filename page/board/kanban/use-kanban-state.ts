// The board state of the page: reconciled with the board answer when no drag,
// move or fetch is under way, fed by the column queries, changed by drags,
// creations and live updates, and written back into the column caches.
import { onWindowEvent } from "../../core/events";
import { useIsMutating } from "@tanstack/react-query";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { asObj, idText, type BoardEntry, type BoardState, type Obj } from "./board-entry";
import { columnKeyOf, reconcileBoard, shapeBoard, withColumnCards } from "./board-state";
import { afterNextPaint } from "./after-paint";
import { applyLiveEvent, LiveUpdateQueue, type LiveEvent } from "./live-updates";
import { moveCardKey } from "./move-card";


export interface KanbanStateOptions {
  environmentId: unknown;
  /** The visible columns of the board answer, in `sort` order. */
  columns: Obj[];
  boardFetching: boolean;
  /** Writes a column's new list into its cached pages for the current view. */
  writeColumn: (columnId: unknown, cards: BoardEntry[]) => void;
  /** The view's identity: a change ends the append-only mode of columns fed from another environment. */
  viewKey: string;
  /** The cards a column's query holds in the cache now, as the column would feed them; read for the first state. */
  cachedCards?: (columnId: unknown) => BoardEntry[] | undefined;
}

/**
 * The state the board's reconcile and then each column's feed would leave, one
 * effect round after the other, taken at once: the board's first render draws
 * its tiles. Empty while a move is under way, as those effects would leave it.
 * A cached column holds the cache's own entries, with no comparison against
 * the answer's: nothing is shown yet to keep, and the column's feeds from that
 * cache then find the very same list.
 */
function firstState(o: KanbanStateOptions, movesPending: boolean): BoardState {
  if (movesPending) return {};
  const state = o.boardFetching ? shapeBoard({}, o.columns) : reconcileBoard({}, o.columns, { appendOnly: new Set(), keepLoadedPast: false });
  const first: BoardState = { ...state };
  for (const column of o.columns) {
    const key = columnKeyOf(column);
    const cards = o.cachedCards?.(column.id);
    if (cards && first[key]) first[key] = { ...first[key], cards };
  }
  return first;
}

export function useKanbanState(o: KanbanStateOptions) {
  const movesPending = useIsMutating({ mutationKey: moveCardKey(o.environmentId) }) > 0;
  // the board is drawn anew for each environment, so it starts from that environment's answer and caches
  const [first] = useState(() => ({ state: firstState(o, movesPending), inputs: [o.columns, o.boardFetching, o.viewKey, movesPending] }));
  const [state, setState] = useState<BoardState>(first.state);
  const stateRef = useRef(state);
  const dragging = useRef(false);
  const appendOnly = useRef(new Set<string>());
  const queueRef = useRef<LiveUpdateQueue | null>(null);
  // read by the feed through a ref, so a drop hands every column no new callback to redraw for; once the
  // moves have settled, the round tells the columns to feed what they loaded meanwhile
  const movesPendingRef = useRef(movesPending);
  useLayoutEffect(() => {
    movesPendingRef.current = movesPending;
  });
  const [settled, setSettled] = useState({ pending: movesPending, round: 0 });
  if (settled.pending !== movesPending) setSettled({ pending: movesPending, round: settled.round + (movesPending ? 0 : 1) });

  const idOfKey = useMemo(() => new Map(o.columns.map((c) => [columnKeyOf(c), c.id as number | string])), [o.columns]);
  const keyOfId = useMemo(() => new Map(o.columns.map((c) => [idText(c.id) ?? "", columnKeyOf(c)])), [o.columns]);
  const latest = useRef({ columns: o.columns, writeColumn: o.writeColumn, keyOfId });
  useLayoutEffect(() => {
    latest.current = { columns: o.columns, writeColumn: o.writeColumn, keyOfId };
  });

  const show = useCallback((next: BoardState) => {
    if (next === stateRef.current) return;
    stateRef.current = next;
    setState(next);
  }, []);

  /**
   * Every change the board makes: shown, and written into the column caches of the columns it changed. A drop
   * writes the caches after the frame that shows it: each write redraws the column's query readers.
   */
  const commit = useCallback(
    (next: BoardState, caches: "now" | "after-paint" = "now") => {
      const before = stateRef.current;
      if (next === before) return;
      show(next);
      const writes: [unknown, BoardEntry[]][] = [];
      for (const [key, column] of Object.entries(next)) {
        if (before[key]?.cards === column.cards) continue;
        const id = latest.current.columns.find((c) => columnKeyOf(c) === key)?.id;
        if (id !== undefined) writes.push([id, column.cards]);
      }
      const write = () => {
        for (const [id, cards] of writes) latest.current.writeColumn(id, cards);
      };
      if (caches === "now") write();
      else afterNextPaint(write);
    },
    [show],
  );

  useEffect(() => {
    appendOnly.current = new Set();
  }, [o.viewKey]);

  // the board answer's lists, whenever no drag, move or fetch could make them stale; its columns at once
  // the view the held lists were last reconciled under: only its own answers keep what columns loaded past the first page
  const reconciledView = useRef<string | null>(movesPending || o.boardFetching ? null : o.viewKey);
  // the inputs the first state was taken from: while they stand, it already holds what this effect would make
  const firstInputs = useRef<unknown[] | null>(first.inputs);
  useEffect(() => {
    if (dragging.current || movesPending) return;
    const inputs = [o.columns, o.boardFetching, o.viewKey, movesPending];
    if (firstInputs.current?.every((input, i) => input === inputs[i])) return;
    firstInputs.current = null;
    if (o.boardFetching) show(shapeBoard(stateRef.current, o.columns));
    else {
      const keepLoadedPast = reconciledView.current === o.viewKey;
      reconciledView.current = o.viewKey;
      show(reconcileBoard(stateRef.current, o.columns, { appendOnly: appendOnly.current, keepLoadedPast }));
    }
  }, [o.columns, o.boardFetching, o.viewKey, movesPending, show]);

  /** A column query's loaded cards become the column's list (not while a drag or a move could be overwritten). */
  const feedColumn = useCallback(
    (key: string, cards: BoardEntry[]) => {
      if (dragging.current || movesPendingRef.current) return;
      show(withColumnCards(stateRef.current, key, cards));
    },
    [show],
  );

  useEffect(() => {
    const queue = new LiveUpdateQueue((events: LiveEvent[]) => {
      let next = stateRef.current;
      const ctx = { keyOfColumn: (id: unknown) => latest.current.keyOfId.get(idText(id) ?? "") };
      for (const event of events) {
        next = applyLiveEvent(next, event, ctx);
        if (event.type === "moved-environment") {
          const key = ctx.keyOfColumn(event.toPipelineId);
          if (key) appendOnly.current.add(key);
        }
      }
      commit(next);
    });
    queueRef.current = queue;
    const onUpdated = (detail: unknown) => {
      const patch = asObj(detail);
      if (patch) queue.push({ type: "patch", patch });
    };
    const onBatch = (d: unknown) => {
      const list = Array.isArray(d) ? d : asObj(d)?.updates;
      if (Array.isArray(list)) queue.pushNow(list.flatMap((p) => (asObj(p) ? [{ type: "patch" as const, patch: p as Obj }] : [])));
    };
    const onDeleted = (detail: unknown) => {
      const d = asObj(detail);
      if (d) queue.pushNow([{ type: "deleted", cardId: d.card_id, pipelineId: d.pipeline_id }]);
    };
    const onDeleteFailed = (detail: unknown) => {
      const d = asObj(detail);
      const card = asObj(d?.card);
      if (d && card) queue.pushNow([{ type: "deleted-failed", card, pipelineId: d.pipeline_id }]);
    };
    const onMovedEnvironment = (detail: unknown) => {
      const d = asObj(detail);
      if (d) queue.pushNow([{ type: "moved-environment", cardId: d.cardId, fromPipelineId: d.fromPipelineId, toPipelineId: d.toPipelineId }]);
    };
    const stops = [
      onWindowEvent("card-updated", onUpdated),
      onWindowEvent("cards-batch-updated", onBatch),
      onWindowEvent("card-deleted", onDeleted),
      onWindowEvent("card-deleted-failed", onDeleteFailed),
      onWindowEvent("card-moved-environment", onMovedEnvironment),
    ];
    return () => {
      for (const stop of stops) stop();
      queue.dispose();
      queueRef.current = null;
    };
  }, [commit]);

  const pauseLive = useCallback(() => {
    dragging.current = true;
    queueRef.current?.pause();
  }, []);
  const resumeLive = useCallback(() => {
    dragging.current = false;
    queueRef.current?.resume();
  }, []);
  const columnIdOf = useCallback((key: string) => idOfKey.get(key), [idOfKey]);

  return { state, commit, feedColumn, feedRound: settled.round, pauseLive, resumeLive, columnIdOf, movesPending };
}
