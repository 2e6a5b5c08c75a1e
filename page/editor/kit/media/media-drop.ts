import { PlaceholderPlugin } from "@platejs/media/react";
import type { Path } from "platejs";
import { createPlatePlugin } from "platejs/react";
import { insertMedia } from "./insert-media";

/**
 * Every way files arrive goes through `insertMedia`: the framework's paste
 * handling calls it, and files dropped on the text go after the block under
 * the pointer.
 */
export const mediaInsertKit = [
  PlaceholderPlugin.extendEditorTransforms(({ editor }) => ({
    insert: {
      media: (files: FileList, options?: { at?: Path; nextBlock?: boolean }) =>
        insertMedia(editor, files, { at: options?.at, nextBlock: options?.at ? (options.nextBlock ?? true) : true }),
    },
  })),
  createPlatePlugin({
    key: "media_drop",
    handlers: {
      onDrop: ({ editor, event }) => {
        const files = event.dataTransfer?.files;
        if (!files || files.length === 0) return false;
        event.preventDefault();
        event.stopPropagation();
        const range = editor.api.findEventRange(event);
        const block = range && editor.api.block({ at: range, highest: true });
        insertMedia(editor, files, { at: block?.[1], nextBlock: true });
        return true;
      },
    },
  }),
];
