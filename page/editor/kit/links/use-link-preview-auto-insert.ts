import type { TElement } from "platejs";
import type { PlateEditor } from "platejs/react";
import { useCallback, useEffect, useRef } from "react";
import { LINK_PREVIEW_TYPE, planPreviews, previewAddresses } from "./preview-planner";

const previewedBy = new WeakMap<PlateEditor, Set<string>>();

/**
 * A preview of `url` at the top of the document, the selection left where it
 * is, unless the address already had one while the document is open (the set
 * the automatic previews keep). Whether a block was added.
 */
export function insertPreviewAtTop(editor: PlateEditor, url: string): boolean {
  let previewed = previewedBy.get(editor);
  if (!previewed) {
    previewed = previewAddresses(editor.children);
    previewedBy.set(editor, previewed);
  }
  if (previewed.has(url)) return false;
  previewed.add(url);
  editor.tf.insertNodes({ type: LINK_PREVIEW_TYPE, url, children: [{ text: "" }] }, { at: [0], select: false });
  return true;
}

/**
 * Adds previews as links appear: the plan is made on every change, carried
 * out on the next frame, without moving the caret. Addresses previewed once
 * stay known until the document is opened again (or `resetKey` changes), so
 * a removed preview does not come back.
 */
export function useLinkPreviewAutoInsert(editor: PlateEditor, initial: readonly TElement[], resetKey?: unknown) {
  const previewed = useRef<Set<string>>(new Set());
  useEffect(() => {
    previewed.current = previewAddresses(initial);
    previewedBy.set(editor, previewed.current);
  }, [editor, initial, resetKey]);
  const frame = useRef<number | null>(null);
  useEffect(() => () => void (frame.current !== null && cancelAnimationFrame(frame.current)), []);

  const detectAndInsertPreviews = useCallback(
    (document: readonly TElement[]) => {
      const plan = planPreviews(document, previewed.current);
      if (plan.moves.length === 0 && plan.inserts.length === 0) return;
      if (frame.current !== null) cancelAnimationFrame(frame.current);
      frame.current = requestAnimationFrame(() => {
        frame.current = null;
        // the caret follows its text as blocks are moved and inserted around it
        editor.tf.withoutNormalizing(() => {
          for (const { from, to } of plan.moves) editor.tf.moveNodes({ at: [from], to: [to > from ? to - 1 : to] });
          for (const { after, url } of plan.inserts) {
            editor.tf.insertNodes({ type: LINK_PREVIEW_TYPE, url, children: [{ text: "" }] }, { at: [Math.min(after + 1, editor.children.length)], select: false });
          }
        });
      });
    },
    [editor],
  );
  return { detectAndInsertPreviews };
}
