import { useComboboxInput, useHTMLInputCursorState, type UseComboboxInputOptions } from "@platejs/combobox/react";
import type { TElement } from "platejs";
import { useEditorRef } from "platejs/react";
import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { cn } from "../../../core/ui";

/** One row of a suggestion menu. */
export interface MenuItem {
  value: string;
  label: ReactNode;
  group: string;
  icon?: ReactNode;
  description?: ReactNode;
  /** Whether the editor takes focus back before the action (default yes). */
  focusEditor?: boolean;
  /** Shown in the typing box while the row is highlighted or hovered. */
  preview?: string;
  onSelect: () => void;
}

interface InlineComboboxProps {
  element: TElement;
  attributes: Record<string, unknown>;
  children?: ReactNode;
  trigger: string;
  /** The items for what is typed; the menu shows them in their order, under their group headings. */
  items: (typed: string, settled: string) => readonly MenuItem[];
  emptyText: string;
  placeholder?: string;
  /** Menu width in px. */
  width: number;
  /** Whether the menu shows at all for the typed text (the emoji menu waits for one character). */
  showMenu?: (typed: string) => boolean;
  maxHeight?: number;
  /** How long typing must pause before `settled` follows it. */
  settleMs?: number;
}

/**
 * The typing box at the caret with its menu under it. Escape, Backspace at its
 * start and arrows out of it cancel it; what was typed then goes back as
 * text (not after Backspace, which takes the trigger too).
 */
export function InlineCombobox({ element, attributes, children, trigger, items, emptyText, placeholder, width, showMenu, maxHeight, settleMs = 0 }: InlineComboboxProps) {
  const editor = useEditorRef();
  const inputRef = useRef<HTMLInputElement>(null);
  const [typed, setTyped] = useState("");
  const [active, setActive] = useState(0);
  const [hovered, setHovered] = useState<string>();
  const cursorState = useHTMLInputCursorState(inputRef);
  const typedRef = useRef(typed);
  useEffect(() => {
    typedRef.current = typed;
  }, [typed]);

  const onCancelInput: UseComboboxInputOptions["onCancelInput"] = (cause) => {
    if (cause === "backspace" || !editor.selection) return;
    const text = trigger + typedRef.current;
    editor.tf.insertText(text, { at: editor.selection.anchor });
    if (cause === "arrowLeft") editor.tf.move({ distance: text.length + 1, reverse: true, unit: "character" });
    if (cause === "arrowRight") editor.tf.move({ distance: 1, unit: "character" });
  };
  const { props: inputProps, removeInput } = useComboboxInput({ ref: inputRef, cursorState, cancelInputOnBlur: false, onCancelInput });

  const settled = useSettled(typed, settleMs);
  // the editor takes focus back once more after it draws the new box; the box takes it for good a frame later
  useEffect(() => {
    const frame = requestAnimationFrame(() => inputRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, []);

  const shown = useMemo(() => items(typed, settled), [items, typed, settled]);
  // a new text starts the highlight at the first row again
  const [activeFor, setActiveFor] = useState(typed);
  if (activeFor !== typed) {
    setActiveFor(typed);
    setActive(0);
  }
  const open = showMenu ? showMenu(typed) : true;

  const run = (item: MenuItem) => {
    removeInput(item.focusEditor !== false);
    item.onSelect();
  };

  const groups: Array<{ group: string; entries: Array<{ item: MenuItem; index: number }> }> = [];
  shown.forEach((item, index) => {
    const last = groups.at(-1);
    if (last && last.group === item.group) last.entries.push({ item, index });
    else groups.push({ group: item.group, entries: [{ item, index }] });
  });
  const highlighted = shown[active];
  const boxText = (hovered && shown.find((item) => item.value === hovered)?.preview) ?? highlighted?.preview ?? placeholder;

  return (
    <span {...attributes} data-slot="combobox-input" data-kind={element.type} className="relative inline-block">
      <span contentEditable={false} className="inline-flex items-baseline">
        <span className="font-bold">{trigger}</span>
        <span className="relative inline-block min-w-[1ch]">
          <span aria-hidden="true" className="invisible whitespace-pre">{typed || boxText || ""}</span>
          <input
            ref={inputRef}
            value={typed}
            aria-label={placeholder ?? trigger}
            aria-expanded={open}
            role="combobox"
            placeholder={boxText}
            onChange={(event) => setTyped(event.target.value)}
            onBlur={inputProps.onBlur}
            onKeyDown={(event) => {
              if (open && shown.length > 0) {
                if (event.key === "ArrowDown") {
                  event.preventDefault();
                  setActive((index) => (index + 1) % shown.length);
                  return;
                }
                if (event.key === "ArrowUp") {
                  event.preventDefault();
                  setActive((index) => (index - 1 + shown.length) % shown.length);
                  return;
                }
                if (event.key === "Enter" && highlighted) {
                  event.preventDefault();
                  run(highlighted);
                  return;
                }
              }
              inputProps.onKeyDown(event);
            }}
            className="absolute inset-0 w-full bg-transparent outline-none placeholder:text-muted-foreground"
          />
        </span>
      </span>
      {children}
      {open && (
        <span
          contentEditable={false}
          role="listbox"
          data-slot="suggestion-menu"
          className="absolute left-0 top-full z-50 mt-1 block overflow-y-auto rounded-md border bg-popover p-1 text-sm text-popover-foreground shadow-md"
          style={{ width, maxHeight: maxHeight ?? 320 }}
          onMouseDown={(event) => event.preventDefault()}
        >
          {shown.length === 0 && <span className="block px-2 py-1.5 text-muted-foreground">{emptyText}</span>}
          {groups.map(({ group, entries }) => (
            <span key={group} role="group" aria-label={group} className="block">
              <span className="block px-2 pb-1 pt-2 text-xs font-medium text-muted-foreground">{group}</span>
              {entries.map(({ item, index }) => (
                <span
                  key={item.value}
                  role="option"
                  aria-selected={index === active}
                  data-value={item.value}
                  onMouseEnter={() => {
                    setActive(index);
                    setHovered(item.value);
                  }}
                  onMouseLeave={() => setHovered(undefined)}
                  onClick={() => run(item)}
                  className={cn("flex cursor-pointer items-center gap-2 rounded-sm px-2 py-1.5", index === active && "bg-accent text-accent-foreground")}
                >
                  {item.icon}
                  <span className="flex min-w-0 flex-col">
                    <span className="truncate">{item.label}</span>
                    {item.description && <span className="truncate text-xs text-muted-foreground">{item.description}</span>}
                  </span>
                </span>
              ))}
            </span>
          ))}
        </span>
      )}
    </span>
  );
}

/** The typed text as it was a moment ago: filters that query lists wait for typing to pause. */
export function useSettled<T>(value: T, delayMs: number): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(value), delayMs);
    return () => clearTimeout(timer);
  }, [value, delayMs]);
  return settled;
}
