// The drag library's pieces on the board: tiles that can be dragged and
// dropped on, the gaps between them, the drop areas of empty and collapsed
// columns, the drop line, and the collision rule that picks one target.
import {
  pointerWithin,
  rectIntersection,
  useDndContext,
  type ClientRect,
  type Collision,
  type CollisionDetection,
  type DroppableContainer,
} from "@dnd-kit/core";
import {
  memo,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  type CSSProperties,
  type MouseEvent as ReactMouseEvent,
  type PointerEvent as ReactPointerEvent,
} from "react";
import { tileDragData, tileDragId, type BoardCardEntry, type TileDragBindings } from "../tile";
import { BoardDraggablesContext } from "./board-draggables";
import { BoardTargetsContext, type BoardTargets } from "./board-targets";
import { useDragView } from "./drag-view-store";
import { chooseCardTarget, collapsedDropId, emptyDropId, gapDropId, type Candidate } from "./move-rules";

const DRAGGED_STYLE: CSSProperties = { opacity: 0.4 };
const LANDING_STYLE: CSSProperties = { opacity: 0 };

/**
 * A tile's drag bindings: it follows the pointer as an overlay and is a drop target itself, one the board
 * keeps (a tile that held one of the library's would redraw at every drop and change of target). It reads
 * none of the library's context: a press goes through the board's `DraggablesHub`, and whether it is the
 * tile being dragged comes from the board's drag view, so a drop redraws the dragged tile alone.
 */
export function useTileDrag(entry: BoardCardEntry, columnKey: string, pipelineColor?: string | null): TileDragBindings {
  const id = tileDragId(entry);
  const data = useMemo(() => ({ ...tileDragData(entry, pipelineColor), columnKey }), [entry, pipelineColor, columnKey]);
  const draggables = useContext(BoardDraggablesContext);
  const isDragging = useDragView((v) => v.draggedTile === id);
  const isLanding = useDragView((v) => v.landingTile === id);
  const targets = useContext(BoardTargetsContext);
  const element = useRef<HTMLElement | null>(null);
  const setNodeRef = useCallback(
    (node: HTMLElement | null) => {
      const before = element.current;
      element.current = node;
      draggables.tileRef(id, node, before);
    },
    [draggables, id],
  );
  // told after the commit that draws it, as the library's own targets are
  useEffect(() => {
    if (!targets || !element.current) return;
    return targets.add(id, element.current, { type: "card", columnKey });
  }, [targets, id, columnKey]);
  // one stable set of listeners handing the latest press: a tile whose entry is only copied again keeps its draw
  const press = useRef({ id, data });
  useLayoutEffect(() => {
    press.current = { id, data };
  });
  const listeners = useMemo(
    () => ({
      onPointerDown: ((event: ReactPointerEvent<HTMLElement>) => draggables.press(press.current, event)) as (event: never) => void,
      onMouseDown: pressWithoutSelection as (event: never) => void,
    }),
    [draggables],
  );
  // the attributes the library gives a draggable
  const attributes = useMemo(
    () => ({
      role: "button",
      tabIndex: 0,
      "aria-disabled": false,
      "aria-pressed": isDragging ? true : undefined,
      "aria-roledescription": "draggable",
      "aria-describedby": draggables.describedBy,
    }),
    [isDragging, draggables],
  );
  return useMemo(
    () => ({
      setNodeRef,
      listeners,
      attributes,
      isDragging,
      // tiles stay in place during a drag: only the overlay moves, and the tile it lands on shows once it is there
      style: isDragging ? DRAGGED_STYLE : isLanding ? LANDING_STYLE : undefined,
    }),
    [setNodeRef, listeners, attributes, isDragging, isLanding],
  );
}

const OWN_CONTROLS = "button, a[href], input, textarea, select, [contenteditable]";

// the element of the last press that started no selection, if the last press was one
let pressedWithoutSelection: Element | null = null;

/**
 * A plain single press on a tile's own surface starts no text selection. The browser notes at the press
 * whether a selection may start, and if so, on every pointer move of the drag that follows it hit-tests
 * the press point again to extend one (text selection is held off during a drag, so it never shows). The
 * press still clears a selection elsewhere, as a click on text does; a double click still selects a word,
 * and presses with a modifier key or on the tile's controls are the browser's own.
 */
export function pressWithoutSelection(event: ReactMouseEvent<HTMLElement>) {
  const tile = event.currentTarget;
  const target = event.target as Element;
  pressedWithoutSelection = null;
  if (event.button !== 0 || event.detail > 1 || event.shiftKey || event.ctrlKey || event.metaKey || event.altKey) return;
  if (!tile.contains(target)) return;
  const control = target.closest(OWN_CONTROLS);
  if (control && control !== tile && tile.contains(control)) return;
  pressedWithoutSelection = tile;
  const before = tile.style.userSelect;
  tile.style.userSelect = "none";
  const selection = document.getSelection();
  if (selection && !selection.isCollapsed) selection.removeAllRanges();
  // the press has been handled by the time the next task runs
  setTimeout(() => {
    tile.style.userSelect = before;
  }, 0);
}

/** The gap before the tile at `index` (and after the last one), only while a card is dragged; the column draws the line. */
export const DropGap = memo(function DropGap({ columnKey, index }: { columnKey: string; index: number }) {
  const targets = useContext(BoardTargetsContext);
  const element = useRef<HTMLDivElement>(null);
  // told after the commit that draws it, as the library's own targets are
  useEffect(() => {
    if (!targets || !element.current) return;
    return targets.add(gapDropId(index, columnKey), element.current, { type: "card-drop", columnKey, placement: "gap", insertIndex: index });
  }, [targets, columnKey, index]);
  // out of the flow, so the tiles around it do not shift: 12 px centred on the space between two tiles
  return <div ref={element} data-drop-gap={index} aria-hidden="true" className="absolute z-10 -mt-[9px] h-3 w-full" />;
});

/** Has the library measure its targets again once the board's come or go, as it does when one of its own does. */
export function MeasureWithBoardTargets({ targets }: { targets: BoardTargets }) {
  const { measureDroppableContainers } = useDndContext();
  useEffect(() => targets.onChange(() => measureDroppableContainers([])), [targets, measureDroppableContainers]);
  return null;
}

/** The body of a column without cards, or a collapsed column, as a drop area: the element's ref. */
export function useColumnDropArea(columnKey: string, placement: "empty" | "collapsed") {
  const targets = useContext(BoardTargetsContext);
  const held = useRef<{ element: Element; remove: () => void } | null>(null);
  return useCallback(
    (element: HTMLElement | null) => {
      if (held.current?.element === element) return;
      held.current?.remove();
      held.current = null;
      if (!targets || !element) return;
      const id = placement === "empty" ? emptyDropId(columnKey) : collapsedDropId(columnKey);
      held.current = { element, remove: targets.add(id, element, { type: "card-drop", columnKey, placement }) };
    },
    [targets, columnKey, placement],
  );
}

/**
 * Takes focus off the pressed tile before a drop takes it out of its column. The press focused it; once its
 * element leaves the document the browser moves focus to the page anyway, but in the middle of the drop's
 * redraw, where that costs a style pass of its own. Here the page's styles are still clean.
 */
export function releaseFocusFromPressed(pressed: EventTarget | null | undefined) {
  const tile = pressed instanceof Element ? pressed.closest('[data-slot="card-tile"]') : null;
  const focused = document.activeElement;
  if (tile && focused instanceof HTMLElement && tile.contains(focused)) focused.blur();
}

/**
 * Whether a drag from this press could extend a text selection as the pointer moves: not once the press
 * started none. Holding selection off in the whole page costs a style pass over every element of it, at
 * the drag's start and again as the drop's animation runs.
 */
export function pressMaySelect(press: Event | null | undefined): boolean {
  const target = press?.target;
  return !(target instanceof Node && pressedWithoutSelection?.contains(target));
}

/** Stops text selection in the whole page until the answered release is called. */
export function holdTextSelection(): () => void {
  const style = document.documentElement.style;
  const before = style.userSelect;
  style.userSelect = "none";
  return () => {
    style.userSelect = before;
  };
}

// An element's overflow styles, read once a drag: the library asks on every pointer move, and a
// read while the overlay moves would recompute the page's styles each time.
let overflowOf = new WeakMap<Element, { x: boolean; y: boolean }>();

/** Auto-scroll only elements that really scroll. */
export function canAutoScroll(element: Element): boolean {
  let overflow = overflowOf.get(element);
  if (!overflow) {
    const style = getComputedStyle(element);
    const scrolls = (v: string) => v === "auto" || v === "scroll" || v === "overlay";
    overflow = { x: scrolls(style.overflowX), y: scrolls(style.overflowY) };
    overflowOf.set(element, overflow);
  }
  return (overflow.x && element.scrollWidth > element.clientWidth) || (overflow.y && element.scrollHeight > element.clientHeight);
}

const kindOfData = (container: DroppableContainer): Candidate["kind"] => {
  const data = container.data.current as { type?: string; placement?: string } | undefined;
  if (data?.type === "card-drop") return data.placement === "gap" ? "gap" : "drop";
  if (data?.type === "card") return "tile";
  if (data?.type === "column") return "column";
  return "other";
};

const columnKeyOfData = (container: DroppableContainer) => String((container.data.current as { columnKey?: unknown } | undefined)?.columnKey);

/** What a drag asks of each target again and again (its kind, its column), read once per target and drag. */
function targetFacts() {
  const facts = new Map<DroppableContainer["id"], { kind: Candidate["kind"]; columnKey: string }>();
  return (container: DroppableContainer) => {
    let known = facts.get(container.id);
    if (!known) {
      known = { kind: kindOfData(container), columnKey: columnKeyOfData(container) };
      facts.set(container.id, known);
    }
    return known;
  };
}

/**
 * The targets' rects as plain numbers. Each side of the library's rect reads
 * every scroll container above the element again; the targets of one group
 * (one column's cards, or the columns) share those containers, so their shift
 * since the measure is read once per group and added to the measured rects.
 */
function plainRects(
  containers: DroppableContainer[],
  rects: Map<DroppableContainer["id"], ClientRect>,
  groupOf: (container: DroppableContainer) => string,
  shifts = new Map<string, { x: number; y: number }>(),
): Map<DroppableContainer["id"], ClientRect> {
  const plain = new Map<DroppableContainer["id"], ClientRect>();
  for (const c of containers) {
    const rect = rects.get(c.id);
    if (!rect) continue;
    // the measured rect the library keeps beside its getters; a plain rect (no getters) is its own
    const measured = (rect as ClientRect & { rect?: ClientRect }).rect ?? rect;
    const group = groupOf(c);
    let shift = shifts.get(group);
    if (!shift) {
      shift = { x: rect.left - measured.left, y: rect.top - measured.top };
      shifts.set(group, shift);
    }
    const top = measured.top + shift.y;
    const left = measured.left + shift.x;
    plain.set(c.id, { top, left, width: measured.width, height: measured.height, bottom: top + measured.height, right: left + measured.width });
  }
  return plain;
}

const NO_COLLISION: Collision[] = [];

const center = (r: { left: number; top: number; width: number; height: number }) => ({ x: r.left + r.width / 2, y: r.top + r.height / 2 });

export interface BoardCollision {
  detect: CollisionDetection;
  /** A new drag: no last target yet; whether the dragged column is collapsed. */
  start(collapsedColumn: boolean): void;
}

/**
 * One target per pointer move. Cards: tiles, gaps and drop zones only, under
 * the pointer first, else intersecting, else the last one found. Columns:
 * column targets only; a collapsed column picks the nearest centre. Each
 * answer carries its target as the library's collisions do; tiles and gaps are
 * none of the library's targets, so their drop is read from the answer.
 */
export function createBoardCollision(boardTargets?: BoardTargets): BoardCollision {
  let lastTarget: string | null = null;
  let lastAnswer: Collision[] | null = null;
  let collapsedDrag = false;
  let facts = targetFacts();
  const kindOf = (c: DroppableContainer) => facts(c).kind;
  const groupOf = (c: DroppableContainer) => (facts(c).kind === "column" ? "columns" : `cards:${facts(c).columnKey}`);
  const detect: CollisionDetection = (input) => {
    // the library's rect reads its scroll containers on every access: one plain copy per pointer move
    const r = input.collisionRect;
    const args = { ...input, collisionRect: { top: r.top, left: r.left, right: r.right, bottom: r.bottom, width: r.width, height: r.height } };
    const type = (args.active.data.current as { type?: string } | undefined)?.type;
    if (type === "column") {
      const columns = args.droppableContainers.filter((c) => kindOf(c) === "column");
      const rects = plainRects(columns, args.droppableRects, groupOf);
      if (collapsedDrag) {
        const from = center(args.collisionRect);
        let best: { id: DroppableContainer["id"]; d: number } | null = null;
        for (const c of columns) {
          const rect = rects.get(c.id);
          if (!rect) continue;
          const p = center(rect);
          const d = Math.hypot(p.x - from.x, p.y - from.y);
          if (!best || d < best.d) best = { id: c.id, d };
        }
        return best ? [{ id: best.id, data: { value: best.d } }] : [];
      }
      const within = { ...args, droppableContainers: columns, droppableRects: rects };
      const under = pointerWithin(within);
      return under.length > 0 ? under : rectIntersection(within);
    }
    // only the columns the dragged card overlaps are looked into
    const columns = args.droppableContainers.filter((c) => kindOf(c) === "column");
    const columnRects = plainRects(columns, args.droppableRects, groupOf);
    const near = new Set<string>();
    for (const c of columns) {
      const rect = columnRects.get(c.id);
      if (rect && rect.left <= args.collisionRect.right && rect.right >= args.collisionRect.left) near.add(facts(c).columnKey);
    }
    const targets = args.droppableContainers.filter((c) => {
      const { kind, columnKey } = facts(c);
      if (kind !== "gap" && kind !== "tile" && kind !== "drop") return false;
      return near.size === 0 || near.has(columnKey);
    });
    // the board's own targets move with their column's scrolling since they were measured
    const shifts = new Map<string, { x: number; y: number }>();
    const rects = plainRects(targets, args.droppableRects, groupOf, shifts);
    for (const target of boardTargets?.measured(args.droppableRects) ?? []) {
      const { columnKey } = target.data;
      if (near.size > 0 && !near.has(columnKey)) continue;
      let shift = shifts.get(`cards:${columnKey}`);
      if (!shift) {
        shift = boardTargets!.scrolled(columnKey);
        shifts.set(`cards:${columnKey}`, shift);
      }
      const top = target.rect.top + shift.y;
      const left = target.rect.left + shift.x;
      rects.set(target.container.id, { top, left, width: target.rect.width, height: target.rect.height, bottom: top + target.rect.height, right: left + target.rect.width });
      targets.push(target.container);
    }
    const byId = new Map(targets.map((c) => [String(c.id), c]));
    const within = { ...args, droppableContainers: targets, droppableRects: rects };
    const asCandidates = (list: { id: DroppableContainer["id"]; data?: { value?: unknown } }[]) =>
      list.map((c) => ({ id: String(c.id), kind: kindOf(byId.get(String(c.id))!), value: Number(c.data?.value ?? 0) }));
    const under = asCandidates(pointerWithin(within));
    const crossing = under.length > 0 ? [] : asCandidates(rectIntersection(within));
    const chosen = chooseCardTarget(under, crossing, lastTarget);
    if (chosen === null) return NO_COLLISION;
    // the same target answers the same list: the library then keeps its context as it was, and nothing under it redraws
    if (chosen !== lastTarget || lastAnswer === null) lastAnswer = [{ id: chosen, data: { droppableContainer: byId.get(chosen) } }];
    lastTarget = chosen;
    return lastAnswer;
  };
  return {
    detect,
    start(collapsedColumn) {
      overflowOf = new WeakMap();
      facts = targetFacts();
      lastTarget = null;
      lastAnswer = null;
      collapsedDrag = collapsedColumn;
    },
  };
}
