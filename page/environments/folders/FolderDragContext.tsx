import type { ReactNode } from "react";
import { DndContext } from "@dnd-kit/core";
import { measuring, verticalOnly, type FolderTreeState } from "./use-folder-tree";

/** The drag area of a folder tree: the sidebar and the organiser page drag folders and environments the same way. */
export function FolderDragContext({ state, children }: { state: FolderTreeState; children: ReactNode }) {
  return (
    <DndContext
      sensors={state.sensors}
      collisionDetection={state.collisionDetectionStrategy}
      measuring={measuring}
      modifiers={[verticalOnly]}
      onDragStart={state.handleDragStart}
      onDragOver={state.handleDragOver}
      onDragEnd={state.handleDragEnd}
      onDragCancel={state.clearDragState}
    >
      {children}
    </DndContext>
  );
}
