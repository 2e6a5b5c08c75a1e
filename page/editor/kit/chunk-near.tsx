import { createContext, useContext, useEffect, useRef, useState, cloneElement, isValidElement, type ReactElement, type ReactNode } from "react";
import { flushSync } from "react-dom";
import type { TElement } from "platejs";
import { useSlateStatic, type PlateEditor } from "platejs/react";
import type { RenderChunkProps, RenderElementProps } from "slate-react";
import { useNearView } from "../../core/hooks";
import { safeMediaSrc } from "../../core/links";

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
// staying where they were. Until first drawn, a skipped chunk counts as about
// ten lines high, so the page's height is near the real one; once drawn, as
// high as it was last drawn.
const SKIPPED_OFF_SCREEN = { contentVisibility: "auto", containIntrinsicSize: "auto 320px", marginInlineStart: "-4rem", paddingInlineStart: "4rem" } as const;

/** How many blocks from the top open fully drawn: more than one screen holds. */
export const BLOCKS_DRAWN_AT_OPEN = 40;

type ChunkRenderElement = (node: TElement, index: number, key?: unknown) => ReactElement<{ children: ReactElement }>;

// The editor's element renderer runs every plugin for every block; off screen
// a block is drawn plainly, keeping the editor's own markers, its text and
// marks, and a picture's image, until its chunk comes near the view.
const plainRenderers = new WeakMap<object, (props: RenderElementProps) => ReactElement>();
function plainRendererOf(editor: PlateEditor) {
  let render = plainRenderers.get(editor);
  if (!render) {
    render = ({ attributes, children, element }: RenderElementProps) => {
      const node = element as TElement;
      const inline = editor.api.isInline(node);
      const Tag = inline ? "span" : "div";
      const blockId = !inline && typeof node.id === "string" ? node.id : undefined;
      if (!editor.api.isVoid(node)) {
        return (
          <Tag {...attributes} data-block-id={blockId}>
            {children}
          </Tag>
        );
      }
      const src = node.type === "img" ? safeMediaSrc(node.url) : null;
      return (
        <Tag {...attributes} data-block-id={blockId}>
          <Tag contentEditable={false}>{src && <img src={src} alt="" loading="lazy" style={{ width: Number(node.width) || undefined }} />}</Tag>
          {children}
        </Tag>
      );
    };
    plainRenderers.set(editor, render);
  }
  return render;
}

// the chunk's renderer per element, drawing them plainly; kept per original so the chunk's memo holds
const plainChunkRenderers = new WeakMap<ChunkRenderElement, ChunkRenderElement>();
function plainChunkRendererOf(original: ChunkRenderElement, plain: (props: RenderElementProps) => ReactElement): ChunkRenderElement {
  let render = plainChunkRenderers.get(original);
  if (!render) {
    render = (node, index, key) => {
      const provided = original(node, index, key);
      const element = provided.props.children;
      return isValidElement(element) ? cloneElement(provided, undefined, cloneElement(element as ReactElement<{ renderElement: unknown }>, { renderElement: plain })) : provided;
    };
    plainChunkRenderers.set(original, render);
  }
  return render;
}

// editors whose first drawing is done: chunks made later (blocks added) are drawn fully at once
const opened = new WeakSet<object>();

/** Where the chunk's first block stands in the document, if the chunk tells. */
function firstIndexOf(children: ReactNode): number | undefined {
  if (!isValidElement(children)) return undefined;
  const first = (children.props as { ancestor?: { children?: Array<{ index?: number }> } }).ancestor?.children?.[0];
  return typeof first?.index === "number" ? first.index : undefined;
}

// The plain chunks, each with the call that draws it fully. The caret may land
// in one before the view's observer tells it has come near (a click right
// after a scroll, a selection set by code): the chunk is then drawn fully at
// once, before any key reaches it, so no typing goes into a block being
// replaced under it.
const plainChunks = new Map<Element, () => void>();

function drawCaretChunk() {
  const anchor = document.getSelection()?.anchorNode;
  const chunk = (anchor instanceof Element ? anchor : anchor?.parentElement)?.closest("[data-slate-chunk]");
  if (chunk) plainChunks.get(chunk)?.();
}

function watchCaret(chunk: Element, drawFully: () => void): () => void {
  if (plainChunks.size === 0) {
    document.addEventListener("selectionchange", drawCaretChunk);
    // a key may be handled before the selection's own event
    document.addEventListener("keydown", drawCaretChunk, true);
  }
  plainChunks.set(chunk, drawFully);
  return () => {
    plainChunks.delete(chunk);
    if (plainChunks.size > 0) return;
    document.removeEventListener("selectionchange", drawCaretChunk);
    document.removeEventListener("keydown", drawCaretChunk, true);
  };
}

function NearChunk({ attributes, children }: { attributes: RenderChunkProps["attributes"]; children: ReactNode }) {
  const editor = useSlateStatic() as unknown as PlateEditor;
  const element = useRef<HTMLDivElement>(null);
  const [drawnAtOnce] = useState(() => {
    const index = firstIndexOf(children);
    return opened.has(editor) || index === undefined || index < BLOCKS_DRAWN_AT_OPEN;
  });
  const [holdsCaret, setHoldsCaret] = useState(false);
  const near = useNearView(element, !drawnAtOnce) || drawnAtOnce || holdsCaret;
  useEffect(() => void opened.add(editor), [editor]);
  useEffect(() => {
    const chunk = element.current;
    if (near || !chunk) return;
    return watchCaret(chunk, () => {
      // the editor learns of a new selection a moment late; it must know it
      // now, to put the caret back in the blocks drawn anew
      const selection = document.getSelection();
      const range = selection && editor.api.toSlateRange(selection, { exactMatch: false, suppressThrow: true });
      if (range) editor.tf.select(range);
      flushSync(() => setHoldsCaret(true));
    });
  }, [editor, near]);
  let shown = children;
  if (!near && isValidElement(children)) {
    const original = (children.props as { renderElement?: ChunkRenderElement }).renderElement;
    if (original) shown = cloneElement(children as ReactElement<{ renderElement: ChunkRenderElement }>, { renderElement: plainChunkRendererOf(original, plainRendererOf(editor)) });
  }
  return (
    <div {...attributes} ref={element} style={SKIPPED_OFF_SCREEN}>
      <ChunkNear.Provider value={near}>{shown}</ChunkNear.Provider>
    </div>
  );
}

/** The editable's chunks: the innermost ones (holding blocks) are drawn by `NearChunk`. */
export function renderChunk({ lowest, attributes, children }: RenderChunkProps) {
  return lowest ? <NearChunk attributes={attributes}>{children}</NearChunk> : children;
}
