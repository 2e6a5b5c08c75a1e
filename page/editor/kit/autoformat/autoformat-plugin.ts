import { toggleCodeBlock } from "@platejs/code-block";
import { toggleList } from "@platejs/list";
import { TogglePlugin } from "@platejs/toggle/react";
import { createSlatePlugin, KEYS, NodeApi, PathApi, type InsertTextInputRuleContext, type SlateEditor, type TElement } from "platejs";
import { turnBlockInto } from "../block-tools/turn-into";
import { AUTOFORMAT_TRIGGERS, matchAutoformat, sequenceProducing, type AutoformatAction } from "./autoformat-rules";

const CODE_KINDS = new Set<string>([KEYS.codeBlock, KEYS.codeLine]);

/** Whether a collapsed caret stands in code: inside a code block, or typing with the code mark. Asked on every key, so it walks the caret's few ancestors only. */
function inCode(editor: SlateEditor): boolean {
  const path = editor.selection?.anchor.path ?? [];
  for (let depth = 1; depth < path.length; depth++) {
    const node = NodeApi.get(editor, path.slice(0, depth)) as TElement | undefined;
    if (node && CODE_KINDS.has(node.type)) return true;
  }
  return editor.api.marks()?.code === true;
}

/** Removes `distance` characters before the caret. */
function deleteBefore(editor: SlateEditor, distance: number) {
  if (distance > 0) editor.tf.delete({ distance, reverse: true, unit: "character" });
}

/** The block becomes a heading or a quote; a list item leaves its list, as "Turn into" does. */
function setBlockKind(editor: SlateEditor, type: "h1" | "h2" | "h3" | "blockquote") {
  const entry = editor.api.block();
  if (entry) turnBlockInto(editor, type, entry[1]);
}

function applyList(editor: SlateEditor, action: Extract<AutoformatAction, { kind: "list" }>) {
  const block = editor.api.block()?.[0] as TElement | undefined;
  toggleList(editor, { listStyleType: action.style });
  const after = editor.api.block();
  if (!after || !block || block.listStyleType === action.style) return;
  if (action.style === "decimal" && action.start && action.start > 1) editor.tf.setNodes({ listRestartPolite: action.start }, { at: after[1] });
  if (action.style === "todo") editor.tf.setNodes({ checked: action.checked === true }, { at: after[1] });
}

function applyMark(editor: SlateEditor, action: Extract<AutoformatAction, { kind: "mark" }>, textBefore: string) {
  deleteBefore(editor, action.closeTyped);
  const end = editor.selection!.anchor;
  const contentLength = textBefore.length - action.closeTyped - action.openAt - action.openLength;
  const start = editor.api.before(end, { distance: contentLength, unit: "character" });
  const openStart = start && editor.api.before(start, { distance: action.openLength, unit: "character" });
  if (!start || !openStart) return;
  editor.tf.select({ anchor: start, focus: end });
  editor.tf.addMarks(Object.fromEntries(action.marks.map((mark) => [mark, true])));
  editor.tf.delete({ at: { anchor: openStart, focus: start } });
  editor.tf.collapse({ edge: "end" });
  editor.tf.removeMarks([...action.marks]);
}

function applyPair(editor: SlateEditor, action: Extract<AutoformatAction, { kind: "pair" }>, context: InsertTextInputRuleContext) {
  const caret = editor.selection!.anchor;
  const distance = context.getBlockTextBeforeSelection().length - action.openAt;
  const open = editor.api.before(caret, { distance, unit: "character" });
  if (!open) return;
  const openEnd = editor.api.after(open, { distance: 1, unit: "character" })!;
  editor.tf.insertText(action.open, { at: { anchor: open, focus: openEnd } });
  context.insertText(action.close);
}

function apply(editor: SlateEditor, action: AutoformatAction, context: InsertTextInputRuleContext) {
  const textBefore = context.getBlockTextBeforeSelection();
  editor.tf.withoutNormalizing(() => {
    switch (action.kind) {
      case "block":
        deleteBefore(editor, action.remove);
        setBlockKind(editor, action.type);
        return;
      case "code-block": {
        deleteBefore(editor, action.remove);
        const entry = editor.api.block()!;
        if (editor.api.string(entry[1]) !== "") {
          editor.tf.insertNodes({ type: KEYS.p, children: [{ text: "" }] }, { at: PathApi.next(entry[1]), select: true });
        }
        toggleCodeBlock(editor);
        // a new block guesses its language, so it is coloured from the first line
        const code = editor.api.above({ match: { type: KEYS.codeBlock } });
        if (code) editor.tf.setNodes({ lang: "auto" }, { at: code[1] });
        return;
      }
      case "toggle": {
        deleteBefore(editor, action.remove);
        const entry = editor.api.block()!;
        if (entry[0].type === KEYS.toggle) return;
        if (typeof entry[0].id === "string") editor.getApi(TogglePlugin).toggle.toggleIds([entry[0].id], true);
        editor.tf.setNodes({ type: KEYS.toggle }, { at: entry[1] });
        return;
      }
      case "divider": {
        deleteBefore(editor, action.remove);
        const entry = editor.api.block()!;
        editor.tf.setNodes({ type: KEYS.hr }, { at: entry[1] });
        editor.tf.insertNodes({ type: KEYS.p, children: [{ text: "" }] }, { at: PathApi.next(entry[1]), select: true });
        return;
      }
      case "list":
        deleteBefore(editor, action.remove);
        applyList(editor, action);
        return;
      case "mark":
        applyMark(editor, action, textBefore);
        return;
      case "text":
        deleteBefore(editor, action.remove);
        context.insertText(action.insert);
        return;
      case "pair":
        applyPair(editor, action, context);
        return;
    }
  });
}

/**
 * Markdown-like shortcuts and typographic replacements while typing, never
 * inside code; Backspace right after a produced character brings back the
 * sequence that makes it.
 */
export const TypingShortcutsPlugin = createSlatePlugin({
  key: "typing_shortcuts",
  inputRules: [
    {
      target: "insertText",
      trigger: AUTOFORMAT_TRIGGERS,
      enabled: ({ editor, isCollapsed }) => isCollapsed && !inCode(editor),
      resolve: (context) => matchAutoformat(context.getBlockTextBeforeSelection(), context.text),
      apply: (context, action: AutoformatAction) => apply(context.editor, action, context),
    },
  ],
}).overrideEditor(({ editor, tf: { deleteBackward } }) => ({
  transforms: {
    deleteBackward(unit) {
      if (unit === "character" && editor.api.isCollapsed() && !inCode(editor)) {
        const before = editor.api.string(editor.api.range("before", editor.selection!));
        const sequence = before && sequenceProducing(before);
        if (sequence) {
          editor.tf.withoutNormalizing(() => {
            deleteBackward(unit);
            editor.tf.insertText(sequence);
          });
          return;
        }
      }
      deleteBackward(unit);
    },
  },
}));
