import { createSlatePlugin, type SlateEditor } from "platejs";

export interface BlockMenuPosition {
  x: number;
  y: number;
}

/** Which block's context menu is open, and where; the menu itself draws from this. */
export const BlockMenuStatePlugin = createSlatePlugin({
  key: "block_menu_state",
  options: { blockId: null as string | null, position: null as BlockMenuPosition | null },
});

/** Opens the block context menu for a block at a point of the screen. */
export function showBlockMenu(editor: SlateEditor, blockId: string, position: BlockMenuPosition) {
  editor.setOptions(BlockMenuStatePlugin, { blockId, position });
}

export function hideBlockMenu(editor: SlateEditor) {
  editor.setOptions(BlockMenuStatePlugin, { blockId: null, position: null });
}
