import { createSlatePlugin, type TElement } from "platejs";
import type { ReactNode } from "react";

// Plain element props, so one component serves the editable and the read-only kit.
interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

/**
 * The node shape of the kinds the read-only renderer draws without their
 * editing plugins (mentions, dates, formulas, media, previews, suggestion
 * typing boxes). Without it the renderer would take an inline chip for a
 * block, losing content of documents written in the editor.
 */
const BLOCK_VOID = ["img", "video", "audio", "file", "media_embed", "placeholder", "link-preview"];

// The read-only renderer draws these as chips and plain blocks; the editable kit has their plugins.
const STATIC_INLINE_VOID = ["mention", "date", "inline_equation"];
const STATIC_INLINE = ["mention_input", "slash_input", "emoji_input"];
const STATIC_BLOCK_VOID = ["equation", "toc"];
const STATIC_BLOCK = ["code_block", "code_line", "callout", "column_group", "column"];

/** What a chip shows until its feature draws it. */
function chipText(element: TElement): string {
  const { type, value, date, texExpression } = element as TElement & { value?: string; date?: string; texExpression?: string };
  if (type === "mention") return `@${value ?? ""}`;
  if (type === "date") return date ?? "";
  return texExpression ?? "";
}

function InlineChip({ attributes, element, children }: ElementProps) {
  return (
    <span {...attributes} data-kind={element.type} className="mx-0.5 inline-block rounded bg-muted px-1 align-baseline text-[0.95em] font-medium">
      <span contentEditable={false}>{chipText(element)}</span>
      {children}
    </span>
  );
}

function PendingBlock({ attributes, element, children }: ElementProps) {
  return (
    <div {...attributes} data-kind={element.type}>
      {children}
    </div>
  );
}

const blockVoid = (key: string) => createSlatePlugin({ key, node: { isElement: true, isVoid: true, component: PendingBlock } });

export const staticStoredKindsKit = [
  ...STATIC_INLINE_VOID.map((key) => createSlatePlugin({ key, node: { isElement: true, isInline: true, isVoid: true, component: InlineChip } })),
  ...STATIC_INLINE.map((key) => createSlatePlugin({ key, node: { isElement: true, isInline: true }, render: { as: "span" } })),
  ...STATIC_BLOCK_VOID.map(blockVoid),
  ...STATIC_BLOCK.map((key) => createSlatePlugin({ key, node: { isElement: true, component: PendingBlock } })),
  ...BLOCK_VOID.map(blockVoid),
];
