import {
  useCallback,
  useContext,
  useEffect,
  useImperativeHandle,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ClipboardEvent,
  type FocusEvent,
  type KeyboardEvent,
  type Ref,
} from "react";
import { useAuth } from "../../auth";
import { useMentionableUsers } from "../../editor";
import { cn } from "../../core/ui/cn";
import { ChatContext } from "../chat-context";
import { editorToText, MENTION_ID, MENTION_NAME } from "../text/editor-text";
import { HIGHLIGHT_MARK, mentionElement, textToEditorNodes } from "../text/editor-loader";
import { highlightAtCaret, highlightsInSelection, removeFormatting } from "../text/raw-highlight";
import {
  BROADCAST_ID,
  fieldCandidates,
  mentionableCandidate,
  mentionQueryAt,
  suggestMentions,
  type MentionCandidate,
  type MentionEntry,
  type Suggestion,
} from "./candidates";
import { MentionPopup, type PopupPlace } from "./MentionPopup";
import { RawMarkdownMenu, type RawMenu } from "./RawMarkdownMenu";

export const MENTION_INSTANCE = "data-mention-instance-id";

export interface MentionTextareaHandle {
  /** Focuses the field; with `atEnd` the caret goes after the last character. */
  focus: (atEnd?: boolean) => void;
  element: HTMLDivElement | null;
}

export interface MentionTextareaProps {
  value: string;
  onChange: (text: string) => void;
  onMentionsChange?: (entries: MentionEntry[]) => void;
  environmentId?: number | string | null;
  usersOverride?: MentionCandidate[];
  strictUsersList?: boolean;
  highlightRawMarkdown?: boolean;
  placeholder?: string;
  onKeyDown?: (event: KeyboardEvent<HTMLDivElement>) => void;
  onPaste?: (event: ClipboardEvent<HTMLDivElement>) => void;
  onBlur?: (event: FocusEvent<HTMLDivElement>) => void;
  onFocus?: (event: FocusEvent<HTMLDivElement>) => void;
  onInput?: () => void;
  id?: string;
  className?: string;
  ref?: Ref<MentionTextareaHandle>;
}

interface Query {
  text: string;
  node: Text;
  start: number;
}

const INSTANCE_ALPHABET = "abcdefghijklmnopqrstuvwxyz0123456789";

function instanceId(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(10));
  return Array.from(bytes, (byte) => INSTANCE_ALPHABET[byte % INSTANCE_ALPHABET.length]).join("");
}

const SELF_CHIP = "rounded bg-amber-100 px-1 font-medium text-amber-800";
const OTHER_CHIP = "rounded bg-vorn/10 px-1 font-medium text-vorn";

/** Every mention element in document order, one entry per person. */
export function mentionEntries(root: Element): MentionEntry[] {
  const seen = new Set<string>();
  const entries: MentionEntry[] = [];
  for (const element of root.querySelectorAll(`[${MENTION_ID}]`)) {
    const id = element.getAttribute(MENTION_ID) ?? "";
    if (id === "" || seen.has(id)) continue;
    seen.add(id);
    entries.push({
      type: "mention",
      value: element.getAttribute(MENTION_NAME) ?? "",
      user_id: id === BROADCAST_ID ? BROADCAST_ID : Number(id),
      id: element.getAttribute(MENTION_INSTANCE) ?? "",
    });
  }
  return entries;
}

function caretToEnd(element: HTMLElement): void {
  const selection = element.ownerDocument.getSelection();
  if (!selection) return;
  const range = element.ownerDocument.createRange();
  range.selectNodeContents(element);
  range.collapse(false);
  selection.removeAllRanges();
  selection.addRange(range);
}

function popupPlace(root: HTMLElement, range: Range | null): PopupPlace {
  // A range has no box in every engine (nor in test documents).
  const box = typeof range?.getBoundingClientRect === "function" ? range.getBoundingClientRect() : null;
  if (box && (box.width > 0 || box.height > 0 || box.left > 0)) return { left: box.left, bottom: window.innerHeight - box.top + 4, width: 240 };
  const field = root.getBoundingClientRect();
  return { left: field.left, bottom: window.innerHeight - field.top + 4, width: Math.max(240, field.width) };
}

/**
 * The editable text field with "@" mentions: its content is always reported
 * as message text, and people picked from the popup become chips that are
 * edited as one piece.
 */
export function MentionTextarea({
  value,
  onChange,
  onMentionsChange,
  environmentId,
  usersOverride,
  strictUsersList = false,
  highlightRawMarkdown = false,
  placeholder,
  onKeyDown,
  onPaste,
  onBlur,
  onFocus,
  onInput,
  id,
  className,
  ref,
}: MentionTextareaProps) {
  const rootRef = useRef<HTMLDivElement>(null);
  const popupRef = useRef<HTMLDivElement>(null);
  const { user } = useAuth();
  const chats = useContext(ChatContext)?.chats;
  const mentionable = useMentionableUsers(environmentId);
  const candidates = useMemo(
    () => fieldCandidates(mentionable.map(mentionableCandidate), usersOverride, strictUsersList),
    [mentionable, usersOverride, strictUsersList],
  );
  const [query, setQuery] = useState<Query | null>(null);
  const [place, setPlace] = useState<PopupPlace | null>(null);
  const [selected, setSelected] = useState(0);
  const [mentionedIds, setMentionedIds] = useState<ReadonlySet<string>>(() => new Set());
  const [rawMenu, setRawMenu] = useState<RawMenu | null>(null);

  const suggestions: Suggestion[] = useMemo(
    () => (query ? suggestMentions(candidates, query.text, mentionedIds, usersOverride) : []),
    [candidates, query, mentionedIds, usersOverride],
  );
  const open = query !== null && suggestions.length > 0;

  useImperativeHandle(
    ref,
    () => ({
      focus: (atEnd = false) => {
        const element = rootRef.current;
        if (!element) return;
        // a focus asked for on a later frame finds the person already typing: the caret (and an
        // "@" list being typed) stays where it is
        if (element.ownerDocument.activeElement === element) return;
        element.focus();
        if (atEnd) caretToEnd(element);
      },
      get element() {
        return rootRef.current;
      },
    }),
    [],
  );

  const chipFor = useCallback(
    (candidate: Pick<MentionCandidate, "id" | "name">, doc: Document) => {
      const chip = mentionElement(candidate.name, candidate.id, doc);
      chip.setAttribute(MENTION_INSTANCE, instanceId());
      chip.className = candidate.id !== BROADCAST_ID && Number(candidate.id) === Number(user?.id) ? SELF_CHIP : OTHER_CHIP;
      return chip;
    },
    [user?.id],
  );

  const report = useCallback(() => {
    const root = rootRef.current;
    if (!root) return;
    const entries = mentionEntries(root);
    setMentionedIds(new Set(entries.map((entry) => String(entry.user_id))));
    onChange(editorToText(root));
    onMentionsChange?.(entries);
  }, [onChange, onMentionsChange]);

  const closeQuery = useCallback(() => {
    setQuery(null);
    setPlace(null);
  }, []);

  /** Finds an "@" query ending at the caret, or ends the one shown. */
  const readQuery = useCallback(() => {
    const root = rootRef.current;
    const selection = root?.ownerDocument.getSelection();
    const node = selection?.anchorNode;
    if (!root || !selection || !selection.isCollapsed || !node || node.nodeType !== Node.TEXT_NODE || !root.contains(node)) {
      closeQuery();
      return false;
    }
    const found = mentionQueryAt((node.textContent ?? "").slice(0, selection.anchorOffset));
    if (!found || node.parentElement?.closest(`[${MENTION_ID}], pre, code`)) {
      closeQuery();
      return false;
    }
    setQuery((previous) => {
      if (previous?.text !== found.query) setSelected(0);
      return { text: found.query, node: node as Text, start: found.start };
    });
    setPlace(popupPlace(root, selection.rangeCount > 0 ? selection.getRangeAt(0) : null));
    return true;
  }, [closeQuery]);

  const afterInput = useCallback(() => {
    const root = rootRef.current;
    if (!root) return;
    // The browser leaves a lone line break behind when everything is deleted.
    if (root.childNodes.length === 1 && root.firstChild?.nodeName === "BR") root.replaceChildren();
    report();
    onInput?.();
    if (!readQuery() && highlightRawMarkdown) highlightAtCaret(root);
  }, [report, onInput, readQuery, highlightRawMarkdown]);

  const insert = useCallback(
    (candidate: MentionCandidate) => {
      const root = rootRef.current;
      if (!root || !query || !root.contains(query.node)) return;
      const doc = root.ownerDocument;
      const selection = doc.getSelection();
      const caret = selection && selection.anchorNode === query.node ? selection.anchorOffset : query.start + 1 + query.text.length;
      const range = doc.createRange();
      range.setStart(query.node, query.start);
      range.setEnd(query.node, Math.min(caret, query.node.length));
      range.deleteContents();
      const chip = chipFor(candidate, doc);
      const blank = doc.createTextNode(" ");
      range.insertNode(blank);
      range.insertNode(chip);
      const after = doc.createRange();
      after.setStart(blank, 1);
      after.collapse(true);
      selection?.removeAllRanges();
      selection?.addRange(after);
      closeQuery();
      report();
    },
    [query, chipFor, closeQuery, report],
  );

  const handleKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (open) {
      if (event.key === "Escape") {
        event.preventDefault();
        closeQuery();
        return;
      }
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        const step = event.key === "ArrowDown" ? 1 : -1;
        setSelected((current) => (current + step + suggestions.length) % suggestions.length);
        return;
      }
      if ((event.key === "Enter" || event.key === "Tab") && !event.nativeEvent.isComposing) {
        event.preventDefault();
        const pick = suggestions[selected] ?? suggestions[0];
        if (pick) insert(pick.candidate);
        return;
      }
    }
    onKeyDown?.(event);
  };

  // A press outside the field and the popup closes the suggestions.
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node | null;
      if (target && (rootRef.current?.contains(target) || popupRef.current?.contains(target))) return;
      closeQuery();
    };
    document.addEventListener("mousedown", onPress);
    return () => document.removeEventListener("mousedown", onPress);
  }, [open, closeQuery]);

  // The value is loaded when it is not the field's own text (a draft, a cleared field); the
  // field being typed in is never overwritten, and names turn into chips once people are known.
  const names = useMemo(() => candidates.map((candidate) => candidate.name).filter((name) => name !== ""), [candidates]);
  const loaded = useRef<{ value: string | null; names: string }>({ value: null, names: "" });
  useLayoutEffect(() => {
    const root = rootRef.current;
    if (!root) return;
    const namesKey = names.join("\n");
    const valueChanged = loaded.current.value !== value;
    if (!valueChanged && loaded.current.names === namesKey) return;
    loaded.current = { value, names: namesKey };
    if (value === "") {
      if (valueChanged && root.childNodes.length > 0) {
        root.replaceChildren();
        setMentionedIds(new Set());
        closeQuery();
      }
      return;
    }
    if (root.ownerDocument.activeElement === root) return;
    const own = editorToText(root);
    const namesPending = !root.querySelector(`[${MENTION_ID}]`) && names.some((name) => value.includes(`@${name}`));
    if (value === own && !namesPending) return;
    const byName = new Map(candidates.map((candidate) => [candidate.name, candidate]));
    const fragment = textToEditorNodes(
      value,
      {
        rawHint: highlightRawMarkdown,
        // Every name offered to the loader is a candidate's.
        mentions: names.length > 0 ? { names, make: (name, doc) => chipFor(byName.get(name)!, doc) } : undefined,
      },
      root.ownerDocument,
    );
    root.replaceChildren(fragment);
    setMentionedIds(new Set(mentionEntries(root).map((entry) => String(entry.user_id))));
  }, [value, names, candidates, chipFor, highlightRawMarkdown, closeQuery]);

  const me = Number(user?.id);
  const statusOf = useCallback(
    (candidate: MentionCandidate): string => {
      if (candidate.id === me) return user?.dnd ? "offline" : (user?.status ?? "online");
      if (candidate.status) return candidate.status;
      // People are matched by user id: two colleagues may share a name.
      const direct = Object.values(chats ?? {}).find((chat) => chat.kind === "direct" && chat.contact_user_id === candidate.id);
      return direct?.status ?? "offline";
    },
    [me, user?.dnd, user?.status, chats],
  );

  return (
    <>
      <div
        ref={rootRef}
        id={id}
        role="textbox"
        aria-multiline="true"
        aria-label={placeholder}
        aria-expanded={open}
        aria-autocomplete="list"
        contentEditable
        suppressContentEditableWarning
        data-slot="mention-textarea"
        data-placeholder={placeholder}
        className={cn(
          "min-h-9 w-full cursor-text break-words whitespace-pre-wrap outline-none",
          // What the formatting toolbar makes shows as it will be read.
          "[&_ol]:list-decimal [&_ol]:pl-5 [&_ul]:list-disc [&_ul]:pl-5 [&_blockquote]:border-l-2 [&_blockquote]:pl-2 [&_blockquote]:text-muted-foreground",
          "[&_pre]:rounded-md [&_pre]:bg-muted [&_pre]:p-2 [&_pre]:font-mono [&_pre]:text-xs [&_code]:rounded [&_code]:bg-muted [&_code]:px-1 [&_code]:font-mono [&_a]:text-vorn [&_a]:underline",
          "empty:before:text-muted-foreground empty:before:pointer-events-none empty:before:content-[attr(data-placeholder)]",
          className,
        )}
        onInput={afterInput}
        onClick={() => {
          if (!readQuery() && highlightRawMarkdown && rootRef.current) highlightAtCaret(rootRef.current);
        }}
        onKeyDown={handleKeyDown}
        onPaste={(event) => {
          onPaste?.(event);
        }}
        onContextMenu={(event) => {
          const root = rootRef.current;
          if (!highlightRawMarkdown || !root) return;
          const pointed = (event.target as Element).closest?.(`[${HIGHLIGHT_MARK}]`);
          const highlights = pointed && root.contains(pointed) ? [pointed] : highlightsInSelection(root);
          // The browser's own menu stays everywhere else.
          if (highlights.length === 0) return;
          event.preventDefault();
          setRawMenu({ left: event.clientX, top: event.clientY, highlights });
        }}
        onBlur={onBlur}
        onFocus={onFocus}
      />
      {rawMenu ? (
        <RawMarkdownMenu
          menu={rawMenu}
          onRemove={() => {
            if (rootRef.current) removeFormatting(rootRef.current, rawMenu.highlights);
            setRawMenu(null);
          }}
          onClose={() => setRawMenu(null)}
        />
      ) : null}
      {open && place ? (
        <MentionPopup
          ref={popupRef}
          place={place}
          suggestions={suggestions}
          selected={selected}
          statusOf={statusOf}
          onPick={insert}
        />
      ) : null}
    </>
  );
}
