import { createSlatePlugin } from "platejs";

/**
 * Typing or deleting characters changes one text leaf and never which nodes
 * the document holds, yet the editor marks every ancestor of the leaf for
 * normalising, the document itself included, and so checks each of its
 * thousands of top-level blocks on every keystroke. The leaf and the blocks
 * around it are still normalised; only the document-wide pass is skipped.
 */
export const TextEditNormalisingPlugin = createSlatePlugin({ key: "textEditNormalising" }).overrideEditor(({ api: { getDirtyPaths } }) => ({
  api: {
    getDirtyPaths(operation) {
      const paths = getDirtyPaths(operation);
      return operation.type === "insert_text" || operation.type === "remove_text" ? paths.filter((path) => path.length > 0) : paths;
    },
  },
}));
