// The text box a title or description cell opens over itself: Escape
// cancels, Ctrl or Cmd+Enter (and Enter for one-line texts) saves, leaving saves;
// a box may also save as typing pauses.
import { useEffect, useRef, useState } from "react";

export interface EditorBoxProps {
  initial: string;
  placeholder: string;
  multiline?: boolean;
  readOnly?: boolean;
  onSave: (text: string) => void;
  onCancel: () => void;
  /** Called with the text this long after the last change, while the box stays open. */
  autosaveMs?: number;
  onAutosave?: (text: string) => void;
}

export function EditorBox({ initial, placeholder, multiline = false, readOnly = false, onSave, onCancel, autosaveMs, onAutosave }: EditorBoxProps) {
  const [text, setText] = useState(initial);
  const done = useRef(false);
  useEffect(() => {
    if (!onAutosave || autosaveMs === undefined || readOnly || text === initial) return;
    const timer = setTimeout(() => !done.current && onAutosave(text), autosaveMs);
    return () => clearTimeout(timer);
  }, [text, initial, autosaveMs, onAutosave, readOnly]);
  const box = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    el.focus();
    el.setSelectionRange(el.value.length, el.value.length);
  }, []);
  const grow = (el: HTMLTextAreaElement) => {
    el.style.height = "auto";
    el.style.height = `${el.scrollHeight}px`;
  };
  const finish = (save: boolean) => {
    if (done.current) return;
    done.current = true;
    if (save && !readOnly) onSave(text);
    else onCancel();
  };
  return (
    <textarea
      ref={box}
      data-slot="cell-editor"
      aria-label={placeholder}
      value={text}
      readOnly={readOnly}
      placeholder={placeholder}
      rows={1}
      onChange={(e) => {
        setText(e.target.value);
        grow(e.target);
      }}
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === "Escape") finish(false);
        else if (e.key === "Enter" && (e.ctrlKey || e.metaKey || (!multiline && !e.shiftKey))) {
          e.preventDefault();
          finish(true);
        }
      }}
      onBlur={() => finish(true)}
      className="absolute top-0 -left-2 z-20 w-[calc(100%+16px)] min-h-full resize-none rounded-md border border-vorn bg-white px-2 py-1.5 text-sm shadow-lg outline-none dark:bg-(--d3)"
    />
  );
}
