// The drop's animation: the library's own, flying the copy onto the tile where
// the card ends. The library hides that tile while the copy flies by writing
// its style once it has measured the page, which costs the drop's frame a
// second style and layout pass; the board draws the tile hidden in the drop's
// own commit instead (the drag view's `landingTile`), and the library only
// tells it when the copy has landed.
import { defaultDropAnimationSideEffects, type DropAnimation, type DropAnimationFunction } from "@dnd-kit/core";
import type { DragViewStore } from "./drag-view-store";

type DropAnimationOptions = Exclude<DropAnimation, DropAnimationFunction>;

const hideDragged = defaultDropAnimationSideEffects({ styles: { active: { opacity: "0" } } });

export interface BoardDropAnimation {
  /** For the library's `DragOverlay`. */
  config: DropAnimationOptions;
  /**
   * Shows the tile the drag view holds as landing once the copy is on it; called as the drag ends, before the
   * library draws the drop. Where the library starts no flight (the copy is already there), it shows at once.
   */
  watchLanding(tileId: string): void;
}

const landed = (view: DragViewStore, tileId: string) => view.setState((v) => (v.landingTile === tileId ? { ...v, landingTile: null } : v));

export function createDropAnimation(view: DragViewStore): BoardDropAnimation {
  let flying: string | null = null;
  const config: DropAnimationOptions = {
    duration: 180,
    easing: "cubic-bezier(0.2, 0, 0, 1)",
    sideEffects: (flight) => {
      // a column is hidden as the library does it
      if ((flight.active.data.current as { type?: string } | undefined)?.type !== "card") return hideDragged(flight);
      const id = String(flight.active.id);
      flying = id;
      return () => {
        if (flying === id) flying = null;
        landed(view, id);
      };
    },
  };
  return {
    config,
    watchLanding(tileId) {
      // the library draws the drop, and starts its flight, in the microtask it queued before this one
      queueMicrotask(() => {
        if (flying !== tileId) landed(view, tileId);
      });
    },
  };
}
