import { DatePlugin } from "@platejs/date/react";
import { TocPlugin } from "@platejs/toc/react";
import { KEYS, NodeApi, type TElement } from "platejs";
import { useEditorRef, useEditorSelector, useReadOnly } from "platejs/react";
import { useState, type ReactNode } from "react";
import { Calendar } from "../../../core/ui/calendar";
import { cn, Popover, PopoverContent, PopoverTrigger } from "../../../core/ui";
import { dateChipText } from "./date-text";

interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

const HEADING_DEPTH: Record<string, number> = { [KEYS.h1]: 1, [KEYS.h2]: 2, [KEYS.h3]: 3 };
const INDENT_PX = [2, 26, 50];

interface Heading {
  id: string;
  text: string;
  depth: number;
}

// The headings are looked for on every change by each contents block and the
// side panel. A change replaces only the blocks it touched, so each block's
// entry is kept while its object lives and each document's list once for
// all its readers: a keystroke in a long document reads one block again.
const headingOf = new WeakMap<object, Heading | null>();
const headingsOf = new WeakMap<object, Heading[]>();

/** The headings among the document's top-level blocks, in order. */
export function documentHeadings(children: readonly TElement[]): Heading[] {
  let headings = headingsOf.get(children);
  if (headings) return headings;
  headings = [];
  for (const block of children) {
    let heading = headingOf.get(block);
    if (heading === undefined) {
      const depth = HEADING_DEPTH[block.type];
      heading = depth ? { id: String(block.id ?? ""), text: NodeApi.string(block), depth } : null;
      headingOf.set(block, heading);
    }
    if (heading) headings.push(heading);
  }
  headingsOf.set(children, headings);
  return headings;
}

const sameHeadings = (a: readonly Heading[], b: readonly Heading[]) =>
  a.length === b.length && a.every((heading, i) => heading.id === b[i]!.id && heading.text === b[i]!.text && heading.depth === b[i]!.depth);

/** The document's headings, for the table-of-contents block and the side panel. */
export function useHeadings(): Heading[] {
  return useEditorSelector((editor) => documentHeadings(editor.children), [], { equalityFn: sameHeadings });
}

/** Scrolls smoothly to a heading, keeping 80 px free above it. */
export function scrollToHeading(id: string) {
  const target = document.querySelector(`[data-block-id="${CSS.escape(id)}"]`);
  const frame = target?.closest('[data-slot="editor-container"]');
  if (!target || !frame) return;
  const top = target.getBoundingClientRect().top - frame.getBoundingClientRect().top + frame.scrollTop - 80;
  frame.scrollTo({ top, behavior: "smooth" });
}

export function TocElement({ attributes, element, children }: ElementProps) {
  const editor = useEditorRef();
  const headings = useHeadings();
  return (
    <div {...attributes} data-slot="toc" className="my-1">
      <div contentEditable={false} className="flex flex-col">
        {headings.length === 0 ? (
          <button type="button" className="text-left text-sm text-muted-foreground" onClick={() => editor.tf.select(editor.api.findPath(element)!)}>
            Add headings to display the table of contents.
          </button>
        ) : (
          headings.map((heading) => (
            <button key={heading.id} type="button" onClick={() => scrollToHeading(heading.id)} className="py-0.5 text-left text-sm text-muted-foreground underline underline-offset-4" style={{ paddingLeft: INDENT_PX[heading.depth - 1] }}>
              {heading.text}
            </button>
          ))
        )}
      </div>
      {children}
    </div>
  );
}

export function DateElement({ attributes, element, children }: ElementProps) {
  const editor = useEditorRef();
  const readOnly = useReadOnly();
  const [open, setOpen] = useState(false);
  const stored = typeof element.date === "string" ? element.date : undefined;
  const chip = (
    <span
      className={cn("inline-flex items-center rounded bg-muted px-1 text-[0.95em]", !readOnly && "cursor-pointer hover:bg-muted/70")}
      // the picker is mounted on the first press: a long note holds many chips and each picker costs its mount
      onClick={readOnly || open ? undefined : () => setOpen(true)}
    >
      <span className="text-muted-foreground/60">@</span>
      {dateChipText(stored)}
    </span>
  );
  return (
    <span {...attributes} data-slot="date" className="mx-0.5 inline-block" draggable>
      <span contentEditable={false}>
        {readOnly || !open ? (
          chip
        ) : (
          <Popover open={open} onOpenChange={setOpen}>
            <PopoverTrigger asChild>{chip}</PopoverTrigger>
            <PopoverContent className="w-auto p-0" align="start">
              <Calendar
                mode="single"
                showOutsideDays
                selected={stored ? new Date(stored) : undefined}
                onSelect={(day: Date | undefined) => {
                  if (!day) return;
                  editor.tf.setNodes({ date: day.toDateString() }, { at: editor.api.findPath(element) });
                  setOpen(false);
                }}
              />
            </PopoverContent>
          </Popover>
        )}
      </span>
      {children}
    </span>
  );
}

export const tocAndDateKit = [TocPlugin.withComponent(TocElement), DatePlugin.withComponent(DateElement)];
