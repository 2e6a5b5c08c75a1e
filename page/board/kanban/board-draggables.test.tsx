import "@testing-library/jest-dom/vitest";
import { DndContext, PointerSensor, useDndContext, useSensor, useSensors, type DragStartEvent } from "@dnd-kit/core";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { useEffect, useState } from "react";
import { describe, expect, it, vi } from "vitest";
import type { BoardCardEntry } from "../tile";
import { BoardDraggablesContext, createBoardDraggables, DraggablesHub, type BoardDraggables } from "./board-draggables";
import { useTileDrag } from "./drag-parts";
import { createDragViewStore, DragViewStoreContext } from "./drag-view-store";

// the test document has no PointerEvent: a mouse event of the pointer's type, from the primary pointer
const pointer = (type: string, clientX: number) => {
  const event = new MouseEvent(type, { bubbles: true, cancelable: true, button: 0, clientX, clientY: 10 });
  Object.defineProperty(event, "isPrimary", { value: true });
  return event;
};

const entry = (id: number): BoardCardEntry => ({ card_pivot_id: id, card_id: id, pipeline_id: 5, card: { id, title: `Card ${id}` } });

function Tile({ id }: { id: number }) {
  const { setNodeRef, attributes, listeners } = useTileDrag(entry(id), "a");
  return <div ref={setNodeRef} data-testid={`tile-${id}`} {...attributes} {...listeners} />;
}

function Header({ draggables, columnKey }: { draggables: BoardDraggables; columnKey: string }) {
  return <div ref={draggables.columnRef(columnKey)} data-testid={`column-${columnKey}`} {...draggables.columnListeners(columnKey)} />;
}

/** Tiles and column headers outside the library's context, as on the board; the drag view follows the drag start. */
function renderBoard() {
  const view = createDragViewStore();
  const draggables = createBoardDraggables("board-drag");
  const started = vi.fn((event: DragStartEvent) => {
    const type = (event.active.data.current as { type?: string }).type;
    view.setState((v) => (type === "card" ? { ...v, cardDragging: true, draggedTile: String(event.active.id) } : { ...v, columnDragging: true }));
  });
  const seen: {
    nodes?: ReturnType<typeof useDndContext>["draggableNodes"];
    targets?: ReturnType<typeof useDndContext>["droppableContainers"];
    moveSecond?: (column: string) => void;
  } = {};
  function ReadNodes() {
    const { draggableNodes, droppableContainers } = useDndContext();
    useEffect(() => void (seen.nodes = draggableNodes), [draggableNodes]);
    useEffect(() => void (seen.targets = droppableContainers), [droppableContainers]);
    return null;
  }
  function Board() {
    const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 3 } }));
    const [keys] = useState(["a", "b"]);
    const [second, setSecond] = useState("a");
    useEffect(() => void (seen.moveSecond = setSecond), []);
    return (
      <DragViewStoreContext.Provider value={view}>
        <BoardDraggablesContext.Provider value={draggables}>
          <section>
            <Tile id={1} />
            {second === "a" && <Tile id={2} />}
          </section>
          <section>{second === "b" && <Tile id={2} />}</section>
          <Header draggables={draggables} columnKey="a" />
          <Header draggables={draggables} columnKey="b" />
          <DndContext id="board-drag" sensors={sensors} onDragStart={started}>
            <DraggablesHub draggables={draggables} columnKeys={keys} />
            <ReadNodes />
          </DndContext>
        </BoardDraggablesContext.Provider>
      </DragViewStoreContext.Provider>
    );
  }
  render(<Board />);
  const drag = (element: HTMLElement) => {
    fireEvent(element, pointer("pointerdown", 10));
    act(() => void fireEvent(element, pointer("pointermove", 30)));
  };
  const nodeOf = (id: string) => seen.nodes?.get(id)?.node.current;
  const targetIds = () => [...(seen.targets?.values() ?? [])].map((c) => c.id);
  const cardDragEnds = () => act(() => view.setState((v) => ({ ...v, cardDragging: false })));
  return { started, draggables, drag, nodeOf, targetIds, cardDragEnds, moveSecond: (column: string) => act(() => seen.moveSecond!(column)) };
}

describe("the board's draggables", () => {
  it("drag the pressed tile with its own id and data, and only it shows as dragged", () => {
    const { started, drag } = renderBoard();
    drag(screen.getByTestId("tile-2"));
    expect(started).toHaveBeenCalledTimes(1);
    const { active } = started.mock.calls[0]![0];
    expect(active.id).toBe("card-2");
    expect(active.data.current).toMatchObject({ type: "card", id: 2, columnKey: "a" });
    expect(screen.getByTestId("tile-2")).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByTestId("tile-1")).not.toHaveAttribute("aria-pressed");
    expect(screen.getByTestId("tile-1")).toHaveAttribute("aria-describedby", "board-drag");
  });

  it("follow the dragged tile to its element in another column, which the drop's animation measures", () => {
    const { drag, nodeOf, moveSecond } = renderBoard();
    drag(screen.getByTestId("tile-2"));
    const before = screen.getByTestId("tile-2");
    expect(nodeOf("card-2")).toBe(before);
    moveSecond("b");
    const after = screen.getByTestId("tile-2");
    expect(after).not.toBe(before);
    expect(nodeOf("card-2")).toBe(after);
  });

  it("drag a column by its header through the hub's sortable, which tells the column it is dragged", () => {
    const { started, draggables, drag } = renderBoard();
    drag(screen.getByTestId("column-b"));
    expect(started).toHaveBeenCalledTimes(1);
    expect(started.mock.calls[0]![0].active).toMatchObject({ id: "col-b", data: { current: { type: "column", columnKey: "b" } } });
    expect(draggables.columnStates.getState().b?.isDragging).toBe(true);
    expect(draggables.columnStates.getState().a?.isDragging ?? false).toBe(false);
  });

  it("hold no column as the library's target while a card is dragged, and the columns again once it is not", () => {
    const { drag, targetIds, cardDragEnds } = renderBoard();
    expect(targetIds()).toEqual(["col-a", "col-b"]);
    drag(screen.getByTestId("tile-1"));
    expect(targetIds()).toEqual([]);
    cardDragEnds();
    expect(targetIds()).toEqual(["col-a", "col-b"]);
  });
});
