// Short text, long text, number and web address cells.
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { normalizeUrl } from "../../../core/hooks/urls";
import { cn, Popover, PopoverAnchor, PopoverContent, toast } from "../../../core/ui";
import { EDITOR_ATTR, POPOVER_ATTR, textOf, writeCell, type VariantCellProps } from "./cell-props";

const clamp = (lines: number) => ({ WebkitLineClamp: lines, display: "-webkit-box", WebkitBoxOrient: "vertical" as const, overflow: "hidden" });

type Ending = { move?: "down" | "right" | "left" };

/** The in-place text box of short text, number and url cells. */
function InlineEditor({ p, initial, type = "text", commit }: { p: VariantCellProps; initial: string; type?: "text" | "number"; commit: (text: string) => void }) {
  const [text, setText] = useState(() => p.actions.takeSeed() ?? initial);
  const box = useRef<HTMLInputElement>(null);
  const done = useRef(false);
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    el.focus();
    if (type === "number") el.select();
  }, [type]);
  const end = (save: boolean, how: Ending = {}) => {
    if (done.current) return;
    done.current = true;
    if (save) commit(text);
    p.actions.stopEditing(how.move === "down" ? { moveToNextRow: true } : how.move ? { direction: how.move } : {});
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Enter") {
      event.preventDefault();
      end(true, { move: "down" });
    } else if (event.key === "Tab") {
      event.preventDefault();
      end(true, { move: event.shiftKey ? "left" : "right" });
    } else if (event.key === "Escape") {
      event.preventDefault();
      end(false);
    } else return;
    event.stopPropagation();
  };
  return (
    <input
      ref={box}
      {...EDITOR_ATTR}
      type={type}
      min={p.config.min}
      max={p.config.max}
      step={p.config.step}
      value={text}
      onChange={(e) => setText(e.target.value)}
      onKeyDown={onKeyDown}
      onBlur={() => end(true)}
      className="h-full w-full min-w-0 bg-transparent text-sm outline-none [appearance:textfield]"
    />
  );
}

// One line with nothing beside it, left to right: a truncated line looks the same as the clamped box
// and lays out for far less. Right-to-left text, or any text in a right-to-left grid, is cut at another
// place by the clamp, which it keeps.
const ONE_LINE = "block w-full min-w-0 truncate break-all rtl:line-clamp-1 rtl:whitespace-normal";
const RIGHT_TO_LEFT = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc]/;

/** The short text shown as one truncated left-to-right line, in a left-to-right grid; null when it is drawn otherwise. */
export function shortTextLine(p: Pick<VariantCellProps, "value" | "config" | "lines">, rtlGrid: boolean): string | null {
  const shown = textOf(p.value);
  return !rtlGrid && !p.config.renderTrailingContent && p.lines === 1 && !RIGHT_TO_LEFT.test(shown) ? shown : null;
}

export function ShortTextCell(p: VariantCellProps) {
  const shown = textOf(p.value);
  if (p.editing) return <InlineEditor p={p} initial={shown} commit={(text) => text !== shown && writeCell(p, text)} />;
  if (!p.config.renderTrailingContent && p.lines === 1) return <span className={RIGHT_TO_LEFT.test(shown) ? "line-clamp-1 w-full min-w-0 break-all" : ONE_LINE}>{shown}</span>;
  return (
    <span className="flex w-full min-w-0 items-center gap-1">
      <span style={clamp(p.lines)} className="min-w-0 flex-1 break-all">
        {shown}
      </span>
      {p.config.renderTrailingContent?.({ value: p.value, row: p.row })}
    </span>
  );
}

export function NumberCell(p: VariantCellProps) {
  const shown = textOf(p.value);
  if (p.editing)
    return (
      <InlineEditor
        p={p}
        type="number"
        initial={shown}
        commit={(text) => {
          const trimmed = text.trim();
          const next = trimmed === "" ? null : Number(trimmed);
          if (next !== null && !Number.isFinite(next)) return;
          if (next !== (p.value === "" || p.value === undefined ? null : p.value === null ? null : Number(p.value))) writeCell(p, next);
        }}
      />
    );
  return <span className="block w-full min-w-0 truncate text-right tabular-nums">{shown}</span>;
}

export function UrlCell(p: VariantCellProps) {
  const shown = textOf(p.value);
  if (p.editing)
    return (
      <InlineEditor
        p={p}
        initial={shown}
        commit={(text) => {
          const next = text.trim() === "" ? null : text.trim();
          if ((next ?? "") !== shown) writeCell(p, next);
        }}
      />
    );
  if (shown === "") return null;
  const href = normalizeUrl(shown);
  if (!href) return <InvalidUrl shown={shown} />;
  return (
    <a href={href} target="_blank" rel="noopener noreferrer" onClick={(e) => e.stopPropagation()} className="inline-block max-w-full truncate align-top text-blue-600 underline-offset-2 hover:underline">
      {shown}
    </a>
  );
}

// apart from the cell, so the valid addresses shown take no translation hook
function InvalidUrl({ shown }: { shown: string }) {
  const { t } = useTranslation();
  return (
    <button
      type="button"
      data-slot="grid-url-invalid"
      className="max-w-full truncate text-red-600 line-through decoration-dotted"
      onClick={(e) => {
        e.stopPropagation();
        toast.error(t("grid_invalid_url", "Invalid URL"), {
          description: t("grid_invalid_url_description", "This value can't be opened as a link (invalid URL, or a blocked protocol like javascript:, data:, vbscript: or file:)"),
        });
      }}
    >
      {shown}
    </button>
  );
}

const AUTOSAVE_MS = 300;

export function LongTextCell(p: VariantCellProps) {
  const shown = textOf(p.value);
  const text = <span style={clamp(p.lines)} className="block w-full min-w-0 break-words whitespace-pre-wrap">{shown}</span>;
  if (!p.editing) return text;
  return (
    <Popover open>
      <PopoverAnchor asChild>{text}</PopoverAnchor>
      <PopoverContent {...POPOVER_ATTR} align="start" side="bottom" sideOffset={4} className="w-[400px] p-2" onOpenAutoFocus={(e) => e.preventDefault()}>
        <LongTextEditor p={p} initial={shown} />
      </PopoverContent>
    </Popover>
  );
}

function LongTextEditor({ p, initial }: { p: VariantCellProps; initial: string }) {
  const { t } = useTranslation();
  const [text, setText] = useState(() => p.actions.takeSeed() ?? initial);
  const written = useRef(initial);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const done = useRef(false);
  const box = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    el.focus();
    el.setSelectionRange(el.value.length, el.value.length);
  }, []);
  const flush = (value: string) => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    if (value === written.current) return;
    written.current = value;
    writeCell(p, value);
  };
  // a pending autosave still lands when the editor goes away
  const latest = useRef(text);
  useEffect(() => {
    latest.current = text;
  });
  useEffect(
    () => () => {
      if (timer.current && !done.current) flush(latest.current);
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps -- on unmount only
    [],
  );
  const end = (how: { restore?: boolean; move?: "right" | "left" } = {}) => {
    if (done.current) return;
    done.current = true;
    if (how.restore) {
      if (timer.current) clearTimeout(timer.current);
      // what autosave wrote meanwhile is taken back
      if (written.current !== initial) writeCell(p, initial);
    } else flush(text);
    p.actions.stopEditing(how.move ? { direction: how.move } : {});
  };
  return (
    <textarea
      ref={box}
      {...EDITOR_ATTR}
      data-slot="grid-long-text-editor"
      value={text}
      placeholder={t("grid_enter_text", "Enter text...")}
      onChange={(e) => {
        const value = e.target.value;
        setText(value);
        if (timer.current) clearTimeout(timer.current);
        timer.current = setTimeout(() => flush(value), AUTOSAVE_MS);
      }}
      onKeyDown={(e) => {
        if (e.key === "Escape") {
          e.preventDefault();
          end({ restore: true });
        } else if (e.key === "Enter" && (e.ctrlKey || e.metaKey)) {
          e.preventDefault();
          end();
        } else if (e.key === "Tab") {
          e.preventDefault();
          end({ move: e.shiftKey ? "left" : "right" });
        } else return;
        e.stopPropagation();
      }}
      onBlur={() => end()}
      className={cn("min-h-[150px] w-full resize-y rounded-md border border-gray-200 p-2 text-sm outline-none focus:border-vorn dark:border-(--d3) dark:bg-(--d2)")}
    />
  );
}
