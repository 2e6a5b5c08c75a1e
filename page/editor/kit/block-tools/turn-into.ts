import { KEYS, type SlateEditor, type TElement, type Path, PathApi } from "platejs";
import { equalWidth } from "../blocks/columns";

/** What a block is, as the block tools see it. */
export type BlockKind = "p" | "h1" | "h2" | "h3" | "todo" | "disc" | "decimal" | "toggle" | "code_block" | "blockquote" | "callout" | "action_three_columns";

export interface TurnIntoItem {
  value: BlockKind;
  label: string;
  /** The translation key of the label. */
  labelKey: string;
  keywords: readonly string[];
}

export const turnIntoItems: readonly TurnIntoItem[] = [
  { value: "p", label: "Text", labelKey: "editor_b_text", keywords: ["paragraph"] },
  { value: "h1", label: "Heading 1", labelKey: "editor_b_h1", keywords: ["title", "h1"] },
  { value: "h2", label: "Heading 2", labelKey: "editor_b_h2", keywords: ["subtitle", "h2"] },
  { value: "h3", label: "Heading 3", labelKey: "editor_b_h3", keywords: ["subtitle", "h3"] },
  { value: "todo", label: "To-do list", labelKey: "editor_b_todo", keywords: ["checklist", "task", "checkbox", "[]"] },
  { value: "disc", label: "Bulleted list", labelKey: "editor_b_ul", keywords: ["unordered", "ul", "-"] },
  { value: "decimal", label: "Numbered list", labelKey: "editor_b_ol", keywords: ["ordered", "ol", "1"] },
  { value: "toggle", label: "Toggle list", labelKey: "editor_b_toggle", keywords: ["collapsible", "expandable"] },
  { value: "code_block", label: "Code", labelKey: "editor_b_code", keywords: ["```"] },
  { value: "blockquote", label: "Quote", labelKey: "editor_b_quote", keywords: ["citation", "blockquote", ">"] },
  { value: "callout", label: "Callout", labelKey: "editor_b_callout", keywords: ["highlight", "note", "important"] },
  { value: "action_three_columns", label: "3 columns", labelKey: "editor_b_columns", keywords: [] },
];

const LIST_KINDS = new Set(["disc", "decimal", "todo"]);

/** A block's kind: list items by their style, other blocks by their type; unknown kinds count as Text. */
export function blockKind(block: TElement): BlockKind {
  if (block.listStyleType) {
    if (block.listStyleType === "decimal") return "decimal";
    if (block.listStyleType === "todo") return "todo";
    return "disc";
  }
  return turnIntoItems.some((item) => item.value === block.type) ? (block.type as BlockKind) : "p";
}

/** Turns the block at `path` into three equal columns, or gives its group three. */
function toThreeColumns(editor: SlateEditor, path: Path) {
  const column = editor.api.above({ at: path, match: { type: KEYS.column } });
  const group = column && editor.api.parent(column[1]);
  const width = equalWidth(3);
  if (group && group[0].type === KEYS.columnGroup) {
    const [groupNode, groupPath] = group as [TElement, Path];
    const count = groupNode.children.length;
    for (let index = count; index < 3; index++) {
      editor.tf.insertNodes({ type: KEYS.column, width, children: [{ type: KEYS.p, children: [{ text: "" }] }] }, { at: [...groupPath, index] });
    }
    // surplus columns go into the last kept one
    for (let index = count - 1; index >= 3; index--) {
      const surplus = editor.api.node<TElement>([...groupPath, index])![0];
      const into = [...groupPath, 2];
      const end = editor.api.node<TElement>(into)![0].children.length;
      surplus.children.forEach((_, child) => editor.tf.moveNodes({ at: [...groupPath, index, 0], to: [...into, end + child] }));
      editor.tf.removeNodes({ at: [...groupPath, index] });
    }
    for (let index = 0; index < 3; index++) editor.tf.setNodes({ width }, { at: [...groupPath, index] });
    return;
  }
  editor.tf.wrapNodes({ type: KEYS.column, width, children: [] }, { at: path });
  editor.tf.wrapNodes({ type: KEYS.columnGroup, children: [] }, { at: path });
  const emptyColumn = () => ({ type: KEYS.column, width, children: [{ type: KEYS.p, children: [{ text: "" }] }] });
  editor.tf.insertNodes([emptyColumn(), emptyColumn()], { at: [...path, 1] });
  editor.tf.select(editor.api.start([...path, 0])!);
}

/** Turns one block into a kind: list attributes go first, then the new kind is set. */
/** What makes a block a list item. */
export const LIST_PROPS = ["listStyleType", "indent", "listStart", "listRestart", "listRestartPolite", "checked"] as const;

export function turnBlockInto(editor: SlateEditor, kind: BlockKind, path: Path) {
  const block = editor.api.node<TElement>(path)?.[0];
  if (!block) return;
  if (block.listStyleType) editor.tf.unsetNodes([...LIST_PROPS], { at: path });
  if (LIST_KINDS.has(kind)) {
    editor.tf.setNodes({ type: KEYS.p, indent: 1, listStyleType: kind, ...(kind === "todo" ? { checked: false } : {}) }, { at: path });
    return;
  }
  if (kind === "action_three_columns") return toThreeColumns(editor, path);
  if (kind === "code_block") {
    if (block.type === KEYS.codeBlock) return;
    editor.tf.setNodes({ type: KEYS.codeLine }, { at: path });
    editor.tf.wrapNodes({ type: KEYS.codeBlock, lang: "auto", children: [] }, { at: path });
    return;
  }
  if (kind === KEYS.blockquote) {
    // a quote holds blocks: the block goes inside one
    if (editor.api.above({ at: path, match: { type: KEYS.blockquote } })) return;
    editor.tf.wrapNodes({ type: KEYS.blockquote, children: [] }, { at: path });
    return;
  }
  if (block.type !== kind) editor.tf.setNodes({ type: kind }, { at: path });
}

/** `turnInto`: the given block, or every lowest block of the selection, in one change. */
export function turnInto(editor: SlateEditor, kind: BlockKind, at?: Path) {
  const paths = at ? [at] : Array.from(editor.api.nodes<TElement>({ block: true, mode: "lowest" }), ([, path]) => path);
  editor.tf.withoutNormalizing(() => {
    // last first, so that wrapping one block leaves the earlier paths valid
    for (const path of [...paths].sort((a, b) => PathApi.compare(b, a))) turnBlockInto(editor, kind, path);
  });
}
