import type { DropAnimationSideEffects } from "@dnd-kit/core";
import { describe, expect, it } from "vitest";
import { createDropAnimation } from "./drop-animation";
import { createDragViewStore, IDLE_DRAG_VIEW } from "./drag-view-store";

type Flight = Parameters<DropAnimationSideEffects>[0];

const flightOf = (id: string, type: "card" | "column", node: HTMLElement) =>
  ({ active: { id, data: { current: { type } }, node, rect: {} }, dragOverlay: { node: document.createElement("div"), rect: {} } }) as unknown as Flight;

/** A drag ended on `tileId`: the view holds it as landing, the board watches for the library's flight. */
function dropped(tileId: string) {
  const view = createDragViewStore({ ...IDLE_DRAG_VIEW, landingTile: tileId });
  const animation = createDropAnimation(view);
  animation.watchLanding(tileId);
  return { view, sideEffects: animation.config.sideEffects as DropAnimationSideEffects };
}

const nextMicrotask = () => new Promise<void>((resolve) => queueMicrotask(resolve));

describe("the drop's animation", () => {
  it("keeps the landing tile hidden until the library's flight onto it ends, writing nothing on the tile itself", async () => {
    const { view, sideEffects } = dropped("card-7");
    const tile = document.createElement("div");
    // the library starts its flight while it draws the drop, before the board's check
    const landed = sideEffects(flightOf("card-7", "card", tile));
    await nextMicrotask();
    expect(view.getState().landingTile).toBe("card-7");
    expect(tile.style.opacity).toBe("");
    landed?.();
    expect(view.getState().landingTile).toBeNull();
  });

  it("shows the tile at once when the library starts no flight", async () => {
    const { view } = dropped("card-7");
    await nextMicrotask();
    expect(view.getState().landingTile).toBeNull();
  });

  it("hides a dropped column as the library does, until its flight ends", () => {
    const sideEffects = createDropAnimation(createDragViewStore()).config.sideEffects as DropAnimationSideEffects;
    const column = document.createElement("div");
    const landed = sideEffects(flightOf("col-a", "column", column));
    expect(column.style.opacity).toBe("0");
    landed?.();
    expect(column.style.opacity).toBe("");
  });
});
