import { KEYS, type TElement } from "platejs";
import { BlockPlaceholderPlugin, useEditorRef, usePluginOption } from "platejs/react";
import { useLayoutEffect } from "react";
import { blockPlaceholderText } from "./block-placeholder";

/**
 * Puts the hint on the one empty paragraph holding the caret. The plugin
 * finds that paragraph once per change; its own way of showing the hint asks
 * every block of the document from inside the block's render, which in a long
 * document draws each block a second time right after it opens and keeps
 * thousands of listeners on every keystroke. Here one listener writes the
 * attribute on the paragraph's element.
 */
function BlockHint() {
  const editor = useEditorRef();
  const target = usePluginOption(BlockPlaceholderPlugin, "_target") as { node: TElement; placeholder: string } | null;
  useLayoutEffect(() => {
    if (!target) return;
    const element = editor.api.toDOMNode(target.node);
    if (!element) return;
    element.setAttribute("placeholder", target.placeholder);
    return () => element.removeAttribute("placeholder");
  }, [editor, target]);
  return null;
}

/** The hint on an empty paragraph, "Digite algo..." in Portuguese. */
export const BlockHintPlugin = BlockPlaceholderPlugin.extend({
  // null, not undefined: the merge of plugin settings keeps a value over undefined
  inject: { nodeProps: null as never },
  render: { afterEditable: BlockHint },
}).configure({ options: { placeholders: { [KEYS.p]: blockPlaceholderText() } } });
