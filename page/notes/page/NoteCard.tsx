import { Image as ImageIcon, MoreHorizontal, Pin } from "lucide-react";
import { useMemo, useState, type KeyboardEvent, type ReactNode } from "react";
import { UserAvatarStack } from "../../core/components";
import { useDebounce } from "../../core/hooks";
import { currentDateLocale } from "../../core/translations";
import { cn } from "../../core/ui";
import type { FolderNote, Note } from "../api/note-records";
import type { NoteTab } from "../list/note-list";
import { firstImage, noteAge, notePreview } from "../list/note-preview";
import { NoteMenu, type NoteMenuHandlers } from "./NoteMenu";

/** Every case-insensitive occurrence of the search text, marked. */
export function marked(text: string, search: string): ReactNode {
  const needle = search.trim();
  if (!needle) return text;
  const parts: ReactNode[] = [];
  const lower = text.toLowerCase();
  const target = needle.toLowerCase();
  let from = 0;
  for (let at = lower.indexOf(target); at !== -1; at = lower.indexOf(target, from)) {
    if (at > from) parts.push(text.slice(from, at));
    parts.push(<mark key={at} className="rounded-sm bg-yellow-200 text-inherit">{text.slice(at, at + needle.length)}</mark>);
    from = at + needle.length;
  }
  parts.push(text.slice(from));
  return parts;
}

const folderOf = (folders: FolderNote[], id: number | null): FolderNote | undefined => {
  for (const folder of folders) {
    if (folder.id === id) return folder;
    const inner = folderOf(folder.children, id);
    if (inner) return inner;
  }
  return undefined;
};

interface NoteCardProps {
  note: Note;
  selected: boolean;
  tab: NoteTab;
  search: string;
  userId: number | undefined;
  folders: FolderNote[];
  folderListed: boolean;
  handlers: NoteMenuHandlers;
  onOpen: () => void;
  onStep: (direction: 1 | -1) => void;
  /** Dragging cards: the card being dragged, whether this card takes it, and the drop before or after this card. */
  drag: {
    start: (note: Note) => void;
    end: () => void;
    accepts: (target: Note) => boolean;
    drop: (target: Note, after: boolean) => void;
  };
}

/** The round drag image of a card, made once. */
let dragImage: HTMLElement | null = null;
function roundDragImage(): HTMLElement {
  if (dragImage) return dragImage;
  dragImage = document.createElement("div");
  dragImage.style.cssText = "position:fixed;top:-100px;left:-100px;width:36px;height:36px;border-radius:50%;background:#5a1880;";
  document.body.appendChild(dragImage);
  return dragImage;
}

const PREVIEW_DELAY_MS = 300;

export function NoteCard({ note, selected, tab, search, userId, folders, folderListed, handlers, onOpen, onStep, drag }: NoteCardProps) {
  const [menuOpen, setMenuOpen] = useState(false);
  const [dropAt, setDropAt] = useState<"before" | "after" | null>(null);
  const [dragging, setDragging] = useState(false);
  const [thumbFailed, setThumbFailed] = useState(false);
  // each reads the whole stored body, and the open note's body changes on every keystroke:
  // its card follows once the typing pauses
  const body = useDebounce(note.description, PREVIEW_DELAY_MS);
  const preview = useMemo(() => notePreview(body, search), [body, search]);
  const thumb = useMemo(() => firstImage(body), [body]);
  const others = note.users.filter((u) => u.id !== userId);
  const owned = note.is_owner ?? note.user_id === userId;
  const folder = !folderListed && tab !== "archived" && tab !== "excluded" ? folderOf(folders, note.folder_note_id) : undefined;

  const onKey = (event: KeyboardEvent) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      onStep(event.key === "ArrowDown" ? 1 : -1);
    } else if (event.key === "Enter") onOpen();
  };

  return (
    <div
      role="button"
      tabIndex={0}
      data-slot="note-card"
      data-note-id={note.id}
      data-selected={selected}
      onClick={onOpen}
      onKeyDown={onKey}
      draggable={note.id > 0}
      onDragStart={(event) => {
        event.dataTransfer.effectAllowed = "move";
        event.dataTransfer.setData("application/x-vorn-note", String(note.id));
        event.dataTransfer.setData("text/plain", String(note.id));
        event.dataTransfer.setDragImage(roundDragImage(), 18, 18);
        setDragging(true);
        drag.start(note);
      }}
      onDragEnd={() => {
        setDragging(false);
        drag.end();
      }}
      onDragOver={(event) => {
        if (!drag.accepts(note)) return;
        event.preventDefault();
        const box = event.currentTarget.getBoundingClientRect();
        setDropAt(event.clientY < box.top + box.height / 2 ? "before" : "after");
      }}
      onDragLeave={() => setDropAt(null)}
      onDrop={(event) => {
        if (!drag.accepts(note) || !dropAt) return;
        event.preventDefault();
        drag.drop(note, dropAt === "after");
        setDropAt(null);
      }}
      onContextMenu={(event) => {
        event.preventDefault();
        onOpen();
        setMenuOpen(true);
      }}
      className={cn(
        "group flex cursor-pointer gap-2 rounded-lg border border-transparent px-3 py-2.5 outline-none hover:bg-gray-50 focus-visible:ring-2 focus-visible:ring-vorn/40 dark:hover:bg-white/5",
        selected && "border-vorn/30 bg-vorn/5 hover:bg-vorn/5",
        dragging && "opacity-40",
        dropAt === "before" && "shadow-[inset_0_2px_0_0_var(--color-vorn)]",
        dropAt === "after" && "shadow-[inset_0_-2px_0_0_var(--color-vorn)]",
      )}
    >
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-1.5">
          {note.pinned_at && <Pin aria-label="Fixada" className="size-3.5 shrink-0 text-vorn" />}
          <span data-slot="note-card-title" className="font-display truncate text-sm font-semibold">
            {note.title?.trim() ? marked(note.title, search) : "Nota sem título"}
          </span>
        </div>
        <p data-slot="note-card-preview" className="mt-0.5 flex items-center gap-1 truncate text-xs text-gray-500">
          {preview.kind === "text" && <span className="truncate">{preview.text}</span>}
          {preview.kind === "image" && (
            <>
              <ImageIcon className="size-3" /> Imagem
            </>
          )}
          {preview.kind === "empty" && "Nenhuma descrição adicional"}
        </p>
        <div className="mt-1 flex items-center gap-2 text-[11px] text-gray-400">
          <span>{noteAge(note.updated_at, currentDateLocale())}</span>
          {tab === "archived" && <span>Arquivadas</span>}
          {tab === "excluded" && <span>Excluído</span>}
          {folder && (
            <span className="flex items-center gap-1 truncate">
              {folder.emoji ? <span>{folder.emoji}</span> : <span className="size-2 rounded-full" style={{ background: folder.color ?? "currentColor" }} />}
              {folder.name}
            </span>
          )}
          {others.length > 0 && <UserAvatarStack users={others.map((u) => ({ id: u.id, name: u.name, profile_photo_path: u.profile_photo_path }))} size="xs" max={3} />}
        </div>
      </div>
      {thumb && !thumbFailed && <img src={thumb} alt="" className="h-10 w-14 shrink-0 rounded object-cover" onError={() => setThumbFailed(true)} />}
      <NoteMenu
        note={note}
        tab={tab}
        owned={owned}
        handlers={handlers}
        open={menuOpen}
        onOpenChange={setMenuOpen}
        trigger={
          <button
            type="button"
            aria-label="Mais opções"
            data-slot="note-card-menu"
            onClick={(event) => event.stopPropagation()}
            className="h-6 w-6 shrink-0 rounded opacity-0 group-hover:opacity-100 focus:opacity-100 data-[state=open]:opacity-100 hover:bg-gray-200"
          >
            <MoreHorizontal className="mx-auto size-4" />
          </button>
        }
      />
    </div>
  );
}
