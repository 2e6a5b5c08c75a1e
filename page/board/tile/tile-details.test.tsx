import "@testing-library/jest-dom/vitest";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { memo, Profiler, type ProfilerOnRenderCallback } from "react";
import { describe, expect, it, vi } from "vitest";
import { TaskDetailsContext, type TaskDetailsValue } from "../../cards";
import { CardTile } from "./CardTile";
import { boardKit } from "./test-kit";
import { TileDetailsScope } from "./tile-details";
import type { BoardCardEntry } from "./tile-fields";

const UUIDS = ["a1b2c3d4-0000-4000-8000-000000000001", "a1b2c3d4-0000-4000-8000-000000000002", "a1b2c3d4-0000-4000-8000-000000000003"];
const entries: BoardCardEntry[] = UUIDS.map((uuid, i) => ({ card_id: 40 + i, card_pivot_id: 500 + i, pipeline_id: 9, card: { id: 40 + i, uuid, title: `Tarefa ${i}` } }));

// the tiles' parent stays as it was, as the board's columns do when only the task details change
const Tiles = memo(function Tiles({ onRender }: { onRender: ProfilerOnRenderCallback }) {
  return entries.map((entry) => (
    <Profiler key={entry.card_pivot_id} id={String(entry.card?.uuid)} onRender={onRender}>
      <CardTile entry={entry} />
    </Profiler>
  ));
});

function renderScoped() {
  const kit = boardKit();
  const commits = new Map<string, number>();
  const onRender = (id: string) => void commits.set(id, (commits.get(id) ?? 0) + 1);
  const board = (details: TaskDetailsValue) =>
    kit.wrap(
      <TaskDetailsContext.Provider value={details}>
        <TileDetailsScope>
          <Tiles onRender={onRender} />
        </TileDetailsScope>
      </TaskDetailsContext.Provider>,
    );
  const view = render(board(kit.taskDetails));
  const show = (changes: Partial<TaskDetailsValue>) => {
    commits.clear();
    view.rerender(board({ ...kit.taskDetails, ...changes }));
  };
  return { kit, commits, show };
}

const selected = () => [...document.querySelectorAll('[data-slot="card-tile"][data-selected="true"]')].map((tile) => tile.getAttribute("data-card-uuid"));

describe("tiles inside the board's task details scope", () => {
  it("redraw only the tiles whose open state changes, and none for other changes of the task details", () => {
    const { commits, show } = renderScoped();
    const cases: [Partial<TaskDetailsValue>, string[], string[]][] = [
      [{ cardUuid: UUIDS[1]! }, [UUIDS[1]!], [UUIDS[1]!]],
      [{ cardUuid: UUIDS[1]!, hasNextTask: true, goToAdjacentTask: vi.fn() }, [], [UUIDS[1]!]],
      [{ cardUuid: UUIDS[2]! }, [UUIDS[1]!, UUIDS[2]!], [UUIDS[2]!]],
      [{ cardUuid: null }, [UUIDS[2]!], []],
    ];
    for (const [changes, redrawn, open] of cases) {
      show(changes);
      expect([...commits.keys()].sort()).toEqual(redrawn);
      expect(selected()).toEqual(open);
    }
  });

  it("open the card through the latest opener", async () => {
    const { show } = renderScoped();
    const openTask = vi.fn();
    show({ openTask });
    await userEvent.click(screen.getByText("Tarefa 2"));
    expect(openTask).toHaveBeenCalledWith(UUIDS[2], "Tarefa 2", undefined, false, {});
  });
});
