import "@testing-library/jest-dom/vitest";
import { DndContext } from "@dnd-kit/core";
import { act, render } from "@testing-library/react";
import { Profiler, type ComponentProps } from "react";
import { describe, expect, it, vi } from "vitest";
import { BOARD_PAGE_SIZE, type BoardCardEntry } from "../data/board-types";
import { columnQueryKey } from "../data/query-keys";
import { sentView } from "../data/use-environment-board";
import { boardKit } from "../tile/test-kit";
import { createDragViewStore, DragViewStoreContext, IDLE_DRAG_VIEW, type BoardDragView } from "./drag-view-store";
import type { BoardEntry } from "./board-entry";
import { KanbanColumn } from "./KanbanColumn";

// every draw of a tile, by its placement
const drawn = vi.hoisted(() => new Map<string, number>());
vi.mock("../tile", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../tile")>();
  function CountedTile(props: ComponentProps<typeof actual.CardTile>) {
    const key = String(props.entry.card_pivot_id);
    drawn.set(key, (drawn.get(key) ?? 0) + 1);
    return <actual.CardTile {...props} />;
  }
  return { ...actual, CardTile: CountedTile };
});

const COLUMNS = [11, 12, 13];
const entries = (columnId: number): (BoardCardEntry & BoardEntry)[] =>
  [0, 1, 2].map((i) => ({
    card_id: columnId * 10 + i,
    card_pivot_id: columnId * 100 + i,
    pipeline_id: columnId,
    sort_card: i,
    card: { id: columnId * 10 + i, uuid: `u-${columnId}-${i}`, title: `Tarefa ${columnId}.${i}` },
  }));

function renderBoard() {
  const store = createDragViewStore();
  const commits = new Map<string, number>();
  const onRender = (id: string) => commits.set(id, (commits.get(id) ?? 0) + 1);
  const fieldVisibility = {};
  const kit = boardKit();
  for (const id of COLUMNS) {
    const cards = entries(id);
    kit.client.setQueryData(columnQueryKey(7, id, sentView({}), BOARD_PAGE_SIZE), {
      pages: [{ cards, currentPage: 1, lastPage: 1, total: cards.length, nextCursor: null, hasMore: false }],
      pageParams: [1],
    });
  }
  const states = new Map(COLUMNS.map((id) => [id, { cards: entries(id), page: { total: 3 } }]));
  const columns = COLUMNS.map((id) => ({ id, name: `Etapa ${id}`, sort: id }));
  const noop = () => undefined;
  render(
    kit.wrap(
    <DragViewStoreContext.Provider value={store}>
      <DndContext>
        {columns.map((column) => (
          <Profiler key={column.id} id={String(column.id)} onRender={onRender}>
            <KanbanColumn
              columnKey={String(column.id)}
              column={column}
              state={states.get(column.id)}
              collapsed={false}
              left={12}
              onToggleCollapsed={noop}
              boardView={{}}
              searchText=""
              feedColumn={noop}
              feedRound={0}
              fieldVisibility={fieldVisibility}
              sortLabel={null}
              onCreateCard={noop}
            />
          </Profiler>
        ))}
      </DndContext>
    </DragViewStoreContext.Provider>,
    ),
  );
  const step = (change: Partial<BoardDragView>) => act(() => store.setState((v) => ({ ...v, ...change })));
  const reset = () => {
    drawn.clear();
    commits.clear();
  };
  return { step, reset, commits, store };
}

const drawnTiles = () => [...drawn.entries()].filter(([, n]) => n > 0).map(([key]) => key);

describe("a card drag on the board", () => {
  it("redraws only the columns whose drop line changes, and no tile, as the line moves", () => {
    const board = renderBoard();
    board.step({ cardDragging: true });
    board.reset();

    const lines: [BoardDragView["dropLine"], string[]][] = [
      [{ columnKey: "12", index: 0 }, ["12"]],
      [{ columnKey: "12", index: 1 }, ["12"]],
      [{ columnKey: "12", index: 1 }, []],
      [{ columnKey: "12", index: 3 }, ["12"]],
      [{ columnKey: "13", index: 0 }, ["12", "13"]],
      [null, ["13"]],
    ];
    for (const [dropLine, redrawn] of lines) {
      board.reset();
      board.step({ dropLine });
      expect([...board.commits.keys()].sort()).toEqual(redrawn);
      expect(drawnTiles()).toEqual([]);
    }
    expect(document.querySelectorAll('[data-slot="drop-line"]')).toHaveLength(0);
  });

  it("draws the line in the column that owns it, and a sorted target only there", () => {
    const board = renderBoard();
    board.step({ cardDragging: true, dropLine: { columnKey: "13", index: 1 } });
    const line = document.querySelector('[data-slot="drop-line"]')!;
    expect(line.closest('[data-slot="board-column"]')).toHaveAttribute("aria-label", "Etapa 13");
    board.reset();
    board.step({ dropLine: null, sortedTarget: "11" });
    expect([...board.commits.keys()].sort()).toEqual(["11", "13"]);
    expect(drawnTiles()).toEqual([]);
    board.step({ ...IDLE_DRAG_VIEW });
    expect(document.querySelectorAll('[data-slot="drop-line"]')).toHaveLength(0);
  });
});
