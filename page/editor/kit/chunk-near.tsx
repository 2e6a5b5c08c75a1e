import { createContext, useContext, useRef, type ReactNode } from "react";
import type { RenderChunkProps } from "slate-react";
import { useNearView } from "../../core/hooks";

// A long document's blocks come in chunks of a few blocks each. The browser
// skips drawing the chunks off screen (content-visibility), and each block's
// grip, with its drag source and drop target, is mounted only once its chunk
// has come near the view: one can neither point at nor drop on a block off
// screen, and mounting thousands of them made opening a long note take
// seconds. A chunk once near stays so, keeping a dragged block's source alive
// while the editor scrolls under the drag.
const ChunkNear = createContext(true);

/** Whether the block's chunk has come near the view (always, outside chunks). */
export const useChunkNear = () => useContext(ChunkNear);

// A chunk skipped off screen also clips what it paints to its box, and the
// grips stand left of the text: the box reaches 4rem further left, the blocks
// staying where they were.
const SKIPPED_OFF_SCREEN = { contentVisibility: "auto", marginInlineStart: "-4rem", paddingInlineStart: "4rem" } as const;

function NearChunk({ attributes, children }: { attributes: RenderChunkProps["attributes"]; children: ReactNode }) {
  const element = useRef<HTMLDivElement>(null);
  const near = useNearView(element, true);
  return (
    <div {...attributes} ref={element} style={SKIPPED_OFF_SCREEN}>
      <ChunkNear.Provider value={near}>{children}</ChunkNear.Provider>
    </div>
  );
}

/** The editable's chunks: the innermost ones (holding blocks) are drawn by `NearChunk`. */
export function renderChunk({ lowest, attributes, children }: RenderChunkProps) {
  return lowest ? <NearChunk attributes={attributes}>{children}</NearChunk> : children;
}
