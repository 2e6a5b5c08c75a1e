// The comment text field: a textarea whose "@" opens the environment's
// mentionable people; a pick writes "@" and the name and records the mention.
import { generateUuid } from "../../core/db";
import { useRef, useState, type ClipboardEvent, type KeyboardEvent, type RefObject } from "react";
import type { MentionableUser } from "../../editor";
import { cn } from "../../core/ui";
import type { CommentMention } from "../comments";
import { TEXT_LIMITS, pasteGuard } from "../../core/limits";

const QUERY = /(^|\s)@([^\s@][^@\n]{0,30})?$/;

export interface MentionFieldProps {
  id: string;
  value: string;
  onChange: (value: string) => void;
  mentions: CommentMention[];
  onMentionsChange: (mentions: CommentMention[]) => void;
  people: readonly MentionableUser[];
  placeholder?: string;
  onSubmit?: () => void;
  onPasteFiles?: (files: File[]) => void;
  onFocus?: () => void;
  className?: string;
  /** The textarea, for a host that writes into it at the caret (the emoji button). */
  fieldRef?: RefObject<HTMLTextAreaElement | null>;
}

/** The text with `insert` put over the selection from `start` to `end`, and the caret just after it. */
export function insertAtSelection(text: string, start: number, end: number, insert: string): { text: string; caret: number } {
  const from = Math.max(0, Math.min(start, text.length));
  const to = Math.max(from, Math.min(end, text.length));
  return { text: text.slice(0, from) + insert + text.slice(to), caret: from + insert.length };
}

/** The mentions whose "@name" the text still holds, each person once. */
export function liveMentions(text: string, mentions: readonly CommentMention[]): CommentMention[] {
  const seen = new Set<string>();
  return mentions.filter((m) => {
    const key = String(m.user_id);
    if (seen.has(key) || !text.includes(`@${m.value}`)) return false;
    seen.add(key);
    return true;
  });
}

export function MentionField({ id, value, onChange, mentions, onMentionsChange, people, placeholder, onSubmit, onPasteFiles, onFocus, className, fieldRef }: MentionFieldProps) {
  const own = useRef<HTMLTextAreaElement>(null);
  const area = fieldRef ?? own;
  const [caret, setCaret] = useState(0);
  const [active, setActive] = useState(0);
  const before = value.slice(0, caret);
  const match = QUERY.exec(before);
  const query = match ? (match[2] ?? "").toLowerCase() : null;
  const options = query === null ? [] : people.filter((p) => p.name.toLowerCase().includes(query.trim())).slice(0, 6);
  const open = options.length > 0;

  const pick = (person: MentionableUser) => {
    const start = before.lastIndexOf("@");
    const next = `${value.slice(0, start)}@${person.name} ${value.slice(caret)}`;
    onChange(next);
    onMentionsChange([...mentions, { type: "mention", value: person.name, user_id: person.id, id: generateUuid() }]);
    const at = start + person.name.length + 2;
    requestAnimationFrame(() => {
      area.current?.setSelectionRange(at, at);
      setCaret(at);
    });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (open && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
      event.preventDefault();
      setActive((i) => (i + (event.key === "ArrowDown" ? 1 : options.length - 1)) % options.length);
      return;
    }
    if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      if (open) pick(options[Math.min(active, options.length - 1)]!);
      else onSubmit?.();
    }
    if (event.key === "Escape" && open) setCaret(0);
  };

  const guardText = pasteGuard(TEXT_LIMITS.comment);
  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    const files = [...event.clipboardData.files].filter((f) => f.type.startsWith("image/"));
    if (files.length === 0 || !onPasteFiles) return guardText(event);
    event.preventDefault();
    onPasteFiles(files);
  };

  return (
    <div className="relative">
      <textarea
        ref={area}
        id={id}
        data-slot="mention-field"
        value={value}
        rows={1}
        maxLength={TEXT_LIMITS.comment}
        placeholder={placeholder}
        onFocus={onFocus}
        onChange={(e) => {
          onChange(e.target.value);
          setCaret(e.target.selectionStart);
          setActive(0);
        }}
        onSelect={(e) => setCaret(e.currentTarget.selectionStart)}
        onKeyDown={onKeyDown}
        onPaste={onPaste}
        className={cn("w-full resize-none bg-transparent text-sm outline-none placeholder:text-muted-foreground", className)}
      />
      {open && (
        <ul role="listbox" data-floating-menu className="absolute bottom-full left-0 z-50 mb-1 w-64 rounded-md border bg-popover p-1 shadow-md">
          {options.map((person, i) => (
            <li
              key={person.id}
              role="option"
              aria-selected={i === active}
              onMouseDown={(e) => {
                e.preventDefault();
                pick(person);
              }}
              className={cn("cursor-pointer rounded px-2 py-1 text-sm", i === active && "bg-accent")}
            >
              {person.name}
              {person.email && <span className="ml-2 text-xs text-muted-foreground">{person.email}</span>}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
