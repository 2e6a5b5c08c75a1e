import { BLOCK_TAGS, toggleBlock, type BlockFormat } from "./block-toggle";
import { fieldRange } from "./caret-markers";
import { inlineCodeOf, toggleInlineCode } from "./code-toggle";

export type InlineFormat = "bold" | "italic" | "underline" | "strike";
export type Format = InlineFormat | BlockFormat | "code" | "link";
export type ActiveFormats = Record<InlineFormat | BlockFormat | "code", boolean>;
export type PendingCode = "inline" | null;

export const NO_FORMATS: ActiveFormats = {
  bold: false,
  italic: false,
  underline: false,
  strike: false,
  code: false,
  codeblock: false,
  quote: false,
  bullet: false,
  number: false,
};

const COMMANDS: Record<InlineFormat, string> = { bold: "bold", italic: "italic", underline: "underline", strike: "strikeThrough" };
const isBlockFormat = (format: Format): format is BlockFormat => format in BLOCK_TAGS;

function commandState(doc: Document, command: string): boolean {
  try {
    return doc.queryCommandState(command);
  } catch {
    return false;
  }
}

/** What the selection in the field sits in; all off when it is elsewhere. */
export function readActiveFormats(field: HTMLElement): ActiveFormats {
  const doc = field.ownerDocument;
  const selection = doc.getSelection();
  const node = selection && selection.rangeCount > 0 ? selection.anchorNode : null;
  if (!node || !field.contains(node)) return NO_FORMATS;
  const element = node.nodeType === Node.ELEMENT_NODE ? (node as Element) : node.parentElement;
  const within = (selector: string) => {
    const found = element?.closest(selector);
    return Boolean(found && field.contains(found));
  };
  return {
    bold: commandState(doc, "bold"),
    italic: commandState(doc, "italic"),
    underline: commandState(doc, "underline"),
    strike: commandState(doc, "strikeThrough"),
    code: inlineCodeOf(node, field) !== null,
    codeblock: within("pre"),
    quote: within("blockquote"),
    bullet: within("ul"),
    number: within("ol"),
  };
}

/** When a button of the toolbar is off. */
export function isDisabled(format: Format, active: ActiveFormats): boolean {
  if (format === "codeblock") return active.code;
  if (format === "number" || format === "bullet" || format === "quote" || format === "code") return active.codeblock;
  return active.code || active.codeblock;
}

/** When a button shows as on. */
export function isShownActive(format: Format, active: ActiveFormats, pending: PendingCode, linkOpen: boolean): boolean {
  switch (format) {
    case "link":
      return linkOpen;
    case "code":
      return (active.code || pending === "inline") && !active.codeblock;
    case "codeblock":
      return active.codeblock && !active.code;
    case "number":
    case "bullet":
    case "quote":
      return active[format];
    default:
      return active[format] && !active.code && !active.codeblock;
  }
}

/**
 * One format applied to the field, which takes the focus first (the caret at
 * its end when the selection was elsewhere). Answers the pending code after
 * it, and whether the field changed.
 */
export function applyToField(field: HTMLElement, format: Exclude<Format, "link">, pending: PendingCode): { pending: PendingCode; changed: boolean } {
  const doc = field.ownerDocument;
  const range = fieldRange(field);
  field.focus();
  const selection = doc.getSelection();
  selection?.removeAllRanges();
  selection?.addRange(range);
  if (format === "code") {
    if (!range.collapsed || inlineCodeOf(range.startContainer, field)) {
      toggleInlineCode(field);
      return { pending: null, changed: true };
    }
    return { pending: pending === "inline" ? null : "inline", changed: false };
  }
  if (isBlockFormat(format)) {
    toggleBlock(field, format);
    return { pending: format === "codeblock" ? null : pending, changed: true };
  }
  doc.execCommand(COMMANDS[format]);
  return { pending, changed: true };
}
