import type { CancelComboboxInputCause } from "@platejs/combobox";
import { useComboboxInput, type UseComboboxInputOptions } from "@platejs/combobox/react";
import type { TElement } from "platejs";
import { useEditorRef, type PlateEditor } from "platejs/react";
import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode, type RefObject } from "react";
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
  // The keys that cancel are read here; the hook forwards undo and redo to the editor.
  const { props: inputProps, removeInput, cancelInput } = useComboboxInput({
    ref: inputRef,
    cancelInputOnBlur: false,
    cancelInputOnEscape: false,
    cancelInputOnBackspace: false,
    cancelInputOnArrowLeftRight: false,
    onCancelInput,
  });

  const settled = useSettled(typed, settleMs);
  useCaretKeptInBox(inputRef, editor);

  const shown = useMemo(() => items(typed, settled), [items, typed, settled]);
  // a new text starts the highlight at the first row again
  const [activeFor, setActiveFor] = useState(typed);
  if (activeFor !== typed) {
    setActiveFor(typed);
    setActive(0);
  }
  const open = showMenu ? showMenu(typed) : true;

  // The editor takes the focus back before the box goes: once the removal is
  // pending, the editor puts its focus off to a later moment, and letters
  // typed meanwhile would be lost.
  const run = (item: MenuItem) => {
    if (item.focusEditor !== false) editor.tf.focus();
    removeInput(false);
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
              const cause = cancelCause(event);
              if (cause) {
                // the cancel puts the caret where it belongs; the key itself must not act on the editor too
                event.preventDefault();
                editor.tf.focus();
                cancelInput(cause, true);
                return;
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
                  // the pointer's own moves, not a row filtered or scrolled under a resting pointer: typing keeps its row
                  onMouseMove={() => {
                    if (index !== active) setActive(index);
                    if (hovered !== item.value) setHovered(item.value);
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

/**
 * The cancel a key asks for, from the caret in the box as the key comes: a
 * caret position kept from the box's earlier events would still be unknown
 * for a Backspace pressed right after the trigger.
 */
function cancelCause(event: KeyboardEvent<HTMLInputElement>): CancelComboboxInputCause | undefined {
  const { selectionStart, selectionEnd, value } = event.currentTarget;
  const atStart = selectionStart === 0 && selectionEnd === 0;
  const atEnd = selectionStart === value.length && selectionEnd === value.length;
  if (event.key === "Escape") return "escape";
  if (atStart && event.key === "Backspace") return "backspace";
  if (atStart && event.key === "ArrowLeft") return "arrowLeft";
  if (atEnd && event.key === "ArrowRight") return "arrowRight";
  return undefined;
}

/**
 * Keeps the editor's selection sync away from the typing box while it has the
 * focus. The browser reports a caret inside a text box as sitting on the box's
 * parent, which here lies in the editor's inline void; the editor takes such a
 * caret for one outside its text and puts the document selection back on the
 * void, so the next letters land nowhere. Its sync listens for
 * `selectionchange` on the document: the box's own events stop at the box
 * (its cursor state still sees them), and the document's, sent as the focus
 * enters the box, stop before they reach the document. That sync is also
 * what would notice the editor losing the focus to the box, so the box says
 * so itself, or taking the focus back afterwards would do nothing.
 */
function useCaretKeptInBox(inputRef: RefObject<HTMLInputElement | null>, editor: PlateEditor) {
  useEffect(() => {
    const input = inputRef.current;
    if (!input) return;
    const onFocus = () => editor.tf.blur();
    if (document.activeElement === input) onFocus();
    input.addEventListener("focus", onFocus);
    const stop = (event: Event) => event.stopPropagation();
    const stopWhileFocused = (event: Event) => {
      if (event.target === document && document.activeElement === input) event.stopPropagation();
    };
    input.addEventListener("selectionchange", stop);
    window.addEventListener("selectionchange", stopWhileFocused, true);
    return () => {
      input.removeEventListener("focus", onFocus);
      input.removeEventListener("selectionchange", stop);
      window.removeEventListener("selectionchange", stopWhileFocused, true);
    };
  }, [inputRef, editor]);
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
