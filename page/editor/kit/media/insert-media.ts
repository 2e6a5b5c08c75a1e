import { PlaceholderPlugin } from "@platejs/media/react";
import { KEYS, nanoid, PathApi, type Path, type SlateEditor } from "platejs";
import { toast } from "../../../core/ui";
import { insertionRefusal, mediaKindOf } from "./media-files";

export interface InsertMediaOptions {
  /** Where the first placeholder goes; the caret's block otherwise. */
  at?: Path;
  /** Whether the first placeholder goes after the block at `at` (or the caret) rather than in its place. */
  nextBlock?: boolean;
}

/**
 * Adds files to a document: refused whole (with one toast) when a file is too
 * large or there are too many, else one placeholder per file, each next one
 * after the previous, each holding its file until its upload starts.
 */
export function insertMedia(editor: SlateEditor, files: ArrayLike<File>, { at, nextBlock = true }: InsertMediaOptions = {}) {
  const list = Array.from(files);
  const refusal = insertionRefusal(list);
  if (refusal) {
    toast.error(refusal);
    return;
  }
  const api = editor.getApi(PlaceholderPlugin);
  let target = at ?? editor.api.block({ highest: true })?.[1] ?? [editor.children.length - 1];
  if (nextBlock) target = PathApi.next(target);
  editor.tf.withoutNormalizing(() => {
    for (const file of list) {
      const id = nanoid(21);
      api.placeholder.addUploadingFile(id, file);
      editor.tf.insertNodes({ type: KEYS.placeholder, mediaType: mediaKindOf(file), id, children: [{ text: "" }] }, { at: target });
      target = PathApi.next(target);
    }
  });
}
