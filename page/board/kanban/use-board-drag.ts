// One drag on the board, from the first 3 px of movement to the drop: the
// target under the pointer, the drop line, and on drop the card move (or the
// column reorder) with everything put back when it is cancelled or refused.
import { PointerSensor, useSensor, useSensors, type Collision, type DragEndEvent, type DragOverEvent, type DragStartEvent, type DroppableContainer } from "@dnd-kit/core";
import { useCallback, useEffect, useId, useLayoutEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "../../core/ui";
import { tileDragId } from "../tile";
import { columnOfPlacement, isBeingCreated, pivotNumber, placementId, type BoardEntry, type BoardState, type Obj } from "./board-entry";
import { bumpTotal } from "./board-state";
import { afterNextPaint } from "./after-paint";
import { createBoardCollision, holdTextSelection, pressMaySelect, releaseFocusFromPressed } from "./drag-parts";
import { boardAnnouncements, createSpokenDrags, type SpokenPlace } from "./drag-announcements";
import { createDragViewStore, type BoardDragView, type DragViewStore } from "./drag-view-store";
import { createBoardTargets } from "./board-targets";
import { createBoardDraggables } from "./board-draggables";
import { createDropAnimation } from "./drop-animation";
import { columnDropIndex, placeCard, resolveDropTarget, sortedDisplayIndex, type ColumnSlot, type DropTarget } from "./move-rules";
import type { MoveCardInput } from "./move-card";

export const OVERLAY_LINGER_MS = 180;

// one object for the whole life of the board: the library derives every draggable's listeners from it, and
// new options on a render would hand every tile and column new listeners (and a redraw) on each board change
const POINTER_OPTIONS = { activationConstraint: { distance: 3 } };

const showOverlay = (view: DragViewStore, overlay: BoardDragView["overlay"]) => view.setState((v) => (v.overlay === overlay ? v : { ...v, overlay }));

interface DragSession {
  sourceKey: string;
  snapshot: BoardState;
  entry: BoardEntry;
  placement: string;
  fromPipelineId: number | string | undefined;
  byDragId: Map<string, string>;
}

export interface BoardDragOptions {
  state: BoardState;
  /** Sets the board state and writes the changed columns into the column caches, at once or after the next frame. */
  commit: (next: BoardState, caches?: "now" | "after-paint") => void;
  columnIdOf: (key: string) => number | string | undefined;
  sorted: boolean;
  order: "asc" | "desc";
  move: (input: MoveCardInput) => Promise<unknown>;
  /** Card drops before the creation answered: sent once the card has ids. */
  pendingMoveCards: Set<string>;
  canReorderColumns: boolean;
  /** A column's name, as its header shows it. */
  columnName: (key: string) => string;
  /** Every column of the board answer in `sort` order, hidden ones included. */
  allColumns: ColumnSlot[];
  visibleOrder: string[];
  setVisibleOrder: (keys: string[] | null) => void;
  reorder: (input: { fromId: number | string; toIndex: number }) => Promise<unknown>;
  pauseLive: () => void;
  resumeLive: () => void;
}

/** The target the collision rule answered first: the library's `over` knows none of the board's tiles and gaps. */
function targetOf(collision: Collision | undefined, session: DragSession): DropTarget | null {
  if (!collision) return null;
  const id = String(collision.id);
  const data = (collision.data?.droppableContainer as DroppableContainer | undefined)?.data.current as Obj | undefined;
  if (!data) return null;
  if (data.type === "card-drop") {
    const columnKey = String(data.columnKey);
    if (data.placement === "gap") return { kind: "gap", columnKey, index: Number(data.insertIndex) };
    return { kind: data.placement === "collapsed" ? "collapsed" : "empty", columnKey };
  }
  if (data.type === "card") {
    const placement = session.byDragId.get(id);
    return placement ? { kind: "tile", placement } : null;
  }
  return null;
}

/** A card's place as told: its column and its position among the column's cards (none where it would land on a sorted board: the sort places it). */
function cardPlace(o: BoardDragOptions, state: BoardState, columnKey: string, index: number, landing: "from" | "joining" | "within"): SpokenPlace {
  const column = state[columnKey];
  const count = Math.max(column?.page.total ?? 0, column?.cards.length ?? 0) + (landing === "joining" ? 1 : 0);
  return { column: o.columnName(columnKey), position: o.sorted && landing !== "from" ? null : index + 1, count };
}

const columnPlace = (o: BoardDragOptions, order: string[], columnKey: string): SpokenPlace => ({
  column: o.columnName(columnKey),
  position: order.indexOf(columnKey) + 1,
  count: order.length,
});

export function useBoardDrag(o: BoardDragOptions) {
  const { t } = useTranslation();
  const sensors = useSensors(useSensor(PointerSensor, POINTER_OPTIONS));
  const session = useRef<DragSession | null>(null);
  const [targets] = useState(() => createBoardTargets());
  const [collision] = useState(() => createBoardCollision(targets));
  // the drag's view lives outside React state: the board does not redraw on each move, only what selects the changed part
  const [view] = useState(createDragViewStore);
  const [dropAnimation] = useState(() => createDropAnimation(view));
  // the board's drag library instance is given this id, which its draggables' instructions carry
  const describedBy = useId();
  const [draggables] = useState(() => createBoardDraggables(describedBy));
  const options = useRef(o);
  useLayoutEffect(() => {
    options.current = o;
  });
  // the drag as the screen reader's lines tell it, kept past the drop for the last of them
  const [spoken] = useState(createSpokenDrags);
  const accessibility = useMemo(() => ({ announcements: boardAnnouncements(spoken.told, t) }), [spoken, t]);
  // no text selection follows the pointer while anything is dragged: the browser would extend one on every move
  // (a drag from a press that started none needs no hold)
  const pressSelects = useRef(true);
  useEffect(() => {
    let release: (() => void) | null = null;
    const follow = ({ cardDragging, columnDragging }: BoardDragView) => {
      const held = cardDragging || columnDragging;
      if (held && !release && pressSelects.current) release = holdTextSelection();
      if (!held && release) {
        release();
        release = null;
      }
    };
    const stop = view.subscribe(follow);
    return () => {
      stop();
      release?.();
    };
  }, [view]);

  const closeOverlay = useCallback(() => {
    setTimeout(() => showOverlay(view, null), OVERLAY_LINGER_MS);
  }, [view]);

  const endSession = useCallback((resumeLive = true) => {
    session.current = null;
    const dragged = view.getState().draggedTile;
    // the dragged tile stays hidden while its copy flies onto it
    view.setState((v) => ({ ...v, draggedTile: null, landingTile: dragged, dropLine: null, sortedTarget: null, dropArea: null }));
    if (dragged !== null) dropAnimation.watchLanding(dragged);
    // every column puts its drop gaps away after the frame that shows the drop, so that frame draws little more than the moved tile
    afterNextPaint(() => {
      if (!session.current) view.setState((v) => (v.cardDragging ? { ...v, cardDragging: false } : v));
    });
    if (resumeLive) options.current.resumeLive();
  }, [view, dropAnimation]);

  const cancel = useCallback(() => {
    const s = session.current;
    if (s) options.current.commit(s.snapshot);
    closeOverlay();
    endSession();
  }, [closeOverlay, endSession]);

  const onDragStart = useCallback((event: DragStartEvent) => {
    const data = event.active.data.current as Obj | undefined;
    const current = options.current;
    pressSelects.current = pressMaySelect(event.activatorEvent);
    if (data?.type === "column") {
      const key = String(data.columnKey);
      const from = columnPlace(current, current.visibleOrder, key);
      spoken.start({ kind: "column", name: current.columnName(key), from, target: from });
      const collapsed = (event.active.rect.current.initial?.width ?? 300) < 100;
      collision.start(collapsed);
      view.setState((v) => ({ ...v, columnDragging: true }));
      showOverlay(view, { kind: "column", columnKey: String(data.columnKey), collapsed });
      return;
    }
    collision.start(false);
    const byDragId = new Map<string, string>();
    let entry: BoardEntry | undefined;
    for (const column of Object.values(current.state)) {
      for (const e of column.cards) {
        const id = tileDragId(e);
        byDragId.set(id, placementId(e));
        if (id === String(event.active.id)) entry = e;
      }
    }
    if (!entry) return;
    const placement = placementId(entry);
    const sourceKey = columnOfPlacement(current.state, placement)!;
    const from = cardPlace(current, current.state, sourceKey, current.state[sourceKey]!.cards.findIndex((e) => placementId(e) === placement), "from");
    const title = String(entry.card?.title ?? "").trim() || t("untitled_task", "Tarefa sem título");
    spoken.start({ kind: "card", name: title, from, target: from });
    session.current = {
      sourceKey,
      snapshot: current.state,
      entry,
      placement,
      fromPipelineId: current.columnIdOf(sourceKey) ?? (data?.fromPipelineId as number | undefined),
      byDragId,
    };
    current.pauseLive();
    view.setState((v) => ({ ...v, cardDragging: true, draggedTile: String(event.active.id) }));
    showOverlay(view, { kind: "card", entry, columnKey: sourceKey });
  }, [collision, spoken, t, view]);

  const onDragOver = useCallback((event: DragOverEvent) => {
    const s = session.current;
    const current = options.current;
    if (!s) {
      const over = event.over?.data.current as Obj | undefined;
      if (spoken.told()?.kind === "column") spoken.aim(over?.type === "column" ? columnPlace(current, current.visibleOrder, String(over.columnKey)) : null);
      return;
    }
    const target = targetOf(event.collisions?.[0], s);
    const dropArea = target?.kind === "empty" || target?.kind === "collapsed" ? target.columnKey : null;
    const withArea = (v: BoardDragView) => (v.dropArea === dropArea ? v : { ...v, dropArea });
    if (!target) {
      spoken.aim(null);
      view.setState(withArea);
      return;
    }
    const resolved = resolveDropTarget(current.state, s.snapshot, s, target);
    spoken.aim(resolved ? cardPlace(current, s.snapshot, resolved.columnKey, resolved.index, resolved.columnKey !== s.sourceKey ? "joining" : "within") : null);
    view.setState((before) => {
      const v = withArea(before);
      if (current.sorted) {
        const sortedTarget = resolved && resolved.columnKey !== s.sourceKey ? resolved.columnKey : null;
        return v.sortedTarget === sortedTarget && v.dropLine === null ? v : { ...v, sortedTarget, dropLine: null };
      }
      if (!resolved || target.kind === "tile") return v.dropLine === null ? v : { ...v, dropLine: null };
      // the line stands before the tile at the final index, in the list as it is shown
      let lineIndex = resolved.index;
      if (resolved.columnKey === s.sourceKey) {
        const from = s.snapshot[s.sourceKey]!.cards.findIndex((e) => placementId(e) === s.placement);
        if (from >= 0 && from < lineIndex + 1) lineIndex += 1;
      }
      const same = v.dropLine?.columnKey === resolved.columnKey && v.dropLine.index === lineIndex;
      return same ? v : { ...v, dropLine: { columnKey: resolved.columnKey, index: lineIndex } };
    });
  }, [spoken, view]);

  const dropColumn = useCallback(
    (event: DragEndEvent) => {
      showOverlay(view, null);
      view.setState((v) => ({ ...v, columnDragging: false }));
      const current = options.current;
      spoken.aim(null);
      if (!current.canReorderColumns || !event.over) return;
      const dragged = String((event.active.data.current as Obj).columnKey);
      const overData = event.over.data.current as Obj | undefined;
      if (overData?.type !== "column") return;
      const target = String(overData.columnKey);
      const drop = columnDropIndex(current.allColumns, current.visibleOrder, dragged, target);
      if (!drop) return;
      spoken.aim(columnPlace(current, drop.visible, dragged));
      current.setVisibleOrder(drop.visible);
      const fromId = current.columnIdOf(dragged);
      if (fromId === undefined) return;
      current.reorder({ fromId, toIndex: drop.index }).then(
        () => current.setVisibleOrder(null),
        () => current.setVisibleOrder(null),
      );
    },
    [spoken, view],
  );

  const onDragEnd = useCallback(
    (event: DragEndEvent) => {
      if ((event.active.data.current as Obj | undefined)?.type === "column") {
        dropColumn(event);
        return;
      }
      const s = session.current;
      const current = options.current;
      if (!s) return;
      // where the card ends, once that is known; every way out before it puts the card back
      spoken.aim(null);
      const target = targetOf(event.collisions?.[0], s);
      const resolved = target ? resolveDropTarget(current.state, s.snapshot, s, target) : null;
      if (!resolved) return cancel();
      const placed = placeCard(current.state, s.placement, resolved);
      if (!placed) return cancel();
      const toPipelineId = current.columnIdOf(placed.toKey);
      if (s.fromPipelineId === undefined || toPipelineId === undefined) return cancel();
      if (current.sorted && placed.toKey === s.sourceKey) {
        cancel();
        toast.info(t("reorder_needs_custom_sort", "Para reordenar dentro da coluna, use a ordenação Personalizado."));
        return;
      }
      let next = placed.state;
      let displayIndex: number | null = null;
      if (current.sorted) {
        const others = next[placed.toKey]!.cards.filter((e) => placementId(e) !== s.placement);
        displayIndex = sortedDisplayIndex(others, s.entry, current.order);
        if (displayIndex !== placed.index) next = placeCard(next, s.placement, { columnKey: placed.toKey, index: displayIndex })!.state;
      }
      const landed = next[placed.toKey]!.cards.find((e) => placementId(e) === s.placement);
      if (!landed) {
        console.error("Card not found in destination after drag");
        return cancel();
      }
      const moved = placed.toKey !== s.sourceKey;
      if (moved) next = bumpTotal(bumpTotal(next, s.sourceKey, -1), placed.toKey, 1);
      spoken.aim(cardPlace(current, next, placed.toKey, next[placed.toKey]!.cards.indexOf(landed), "within"));
      const snapshot = s.snapshot;
      if (moved) releaseFocusFromPressed(event.activatorEvent?.target);
      // the frame that shows the drop comes first; the column caches, like the move itself, follow it
      current.commit(next, "after-paint");
      closeOverlay();
      if (isBeingCreated(s.entry)) {
        endSession();
        current.pendingMoveCards.add(s.placement);
        return;
      }
      const pivot = pivotNumber(s.entry);
      if (pivot === undefined) return endSession();
      // the move's caches, local row and outbox entry wait for the frame that shows the drop; live changes wait with them
      const fromPipelineId = s.fromPipelineId;
      endSession(false);
      afterNextPaint(() => {
        if (!session.current) current.resumeLive();
        current
          .move({
            cardId: (s.entry.card_id ?? s.entry.card?.id) as number,
            fromPipelineId,
            toPipelineId,
            toIndex: current.sorted ? 0 : placed.index,
            displayIndex,
            cardPivotId: pivot,
            activeCardData: s.entry,
          })
          .catch((error: unknown) => {
            // the drag-start board and both totals come back exactly
            options.current.commit(snapshot);
            console.error("Failed to move card", error);
            toast.error(t("card_move_failed", "Erro ao mover card"));
          });
      });
    },
    [cancel, closeOverlay, dropColumn, endSession, spoken, t],
  );

  const onDragCancel = useCallback(() => {
    if (session.current) cancel();
    else {
      showOverlay(view, null);
      view.setState((v) => ({ ...v, columnDragging: false }));
    }
  }, [cancel, view]);

  return { sensors, collision: collision.detect, accessibility, targets, draggables, view, dropAnimation: dropAnimation.config, onDragStart, onDragOver, onDragEnd, onDragCancel };
}
