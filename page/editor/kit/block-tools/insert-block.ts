import { KEYS, NodeApi, PathApi, nanoid, type Path, type SlateEditor, type TElement } from "platejs";
import { lastCalloutIcon } from "../blocks/callout";
import { equalWidth } from "../blocks/columns";
import { storedDate } from "../blocks/date-text";
import { blockKind } from "./turn-into";

/** What the slash menu and the "+" button insert. */
export type InsertKind =
  | "p" | "h1" | "h2" | "h3" | "disc" | "decimal" | "todo" | "toggle" | "code_block" | "table" | "blockquote" | "callout"
  | "img" | "video" | "audio" | "file" | "toc" | "equation" | "action_three_columns";

export type InlineKind = "date" | "inline_equation";

const empty = () => [{ text: "" }];
const paragraph = (): TElement => ({ type: KEYS.p, children: empty() });
const MEDIA_KINDS = new Set(["img", "video", "audio", "file"]);
const LIST_KINDS = new Set(["disc", "decimal", "todo"]);

/** The element an insertion adds, before it is placed. */
export function elementFor(kind: InsertKind): TElement | TElement[] {
  if (LIST_KINDS.has(kind)) return { type: KEYS.p, indent: 1, listStyleType: kind, ...(kind === "todo" ? { checked: false } : {}), children: empty() };
  if (MEDIA_KINDS.has(kind)) return { type: "placeholder", mediaType: kind, id: nanoid(21), children: empty() };
  switch (kind) {
    case "action_three_columns":
      return { type: KEYS.columnGroup, children: [0, 1, 2].map(() => ({ type: KEYS.column, width: equalWidth(3), children: [paragraph()] })) };
    case "code_block":
      // a new block guesses its language, so it is coloured from the first line
      return { type: KEYS.codeBlock, lang: "auto", children: [{ type: KEYS.codeLine, children: empty() }] };
    case "table":
      return { type: KEYS.table, children: [0, 1].map(() => ({ type: KEYS.tr, children: [0, 1].map(() => ({ type: KEYS.td, children: [paragraph()] })) })) };
    case "equation":
      return { type: KEYS.equation, texExpression: "", children: empty() };
    case "toc":
      return { type: KEYS.toc, children: empty() };
    case "callout":
      return { type: KEYS.callout, icon: lastCalloutIcon(), children: empty() };
    default:
      return { type: kind, children: empty() };
  }
}

/**
 * Inserts a block after the one holding the caret and selects it; the line
 * the menu was opened from goes when it is empty and of another kind.
 */
export function insertBlock(editor: SlateEditor, kind: InsertKind) {
  const entry = editor.api.block();
  if (!entry) return;
  const [current, path] = entry as [TElement, Path];
  editor.tf.withoutNormalizing(() => {
    const at = PathApi.next(path);
    editor.tf.insertNodes(elementFor(kind), { at });
    if (kind === "action_three_columns") editor.tf.select(editor.api.start([...at, 0])!);
    else editor.tf.select(editor.api.start(at)!);
    if (blockKind(current) !== kind && NodeApi.string(current) === "" && !editor.api.isVoid(current)) editor.tf.removeNodes({ at: path });
  });
}

/** Inline kinds go in at the caret: a date of today followed by a space, or an empty inline formula. */
export function insertInline(editor: SlateEditor, kind: InlineKind) {
  if (!editor.selection) return;
  if (kind === "date") {
    editor.tf.insertNodes([{ type: KEYS.date, date: storedDate(new Date()), children: empty() }, { text: " " }], { select: true });
    return;
  }
  editor.tf.insertNodes({ type: KEYS.inlineEquation, texExpression: "", children: empty() }, { select: true });
}
