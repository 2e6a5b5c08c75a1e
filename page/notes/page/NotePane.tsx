import { format } from "date-fns";
import { MoreHorizontal, Redo2, Undo2, UserCheck } from "lucide-react";
import { useRef, useState } from "react";
import { Button } from "../../core/ui";
import { useScrollRestore } from "../../layout";
import type { Note, NoteVersionConflict } from "../api/note-records";
import { useNoteDiscussionsHost } from "../discussions/use-note-discussions-host";
import { NoteEditor, type NoteHistoryState } from "../editor/NoteEditor";
import type { NoteTab } from "../list/note-list";
import { parseStamp } from "../list/note-preview";
import { NoteViewers } from "../lock/NoteViewers";
import { useNoteViewers } from "../lock/use-note-viewers";
import { useSharedNoteLock } from "../lock/use-shared-note-lock";
import { NoteMenu, type NoteMenuHandlers } from "./NoteMenu";
import { useSearchHighlight } from "./use-search-highlight";

interface NotePaneProps {
  note: Note;
  /** The debounced search text, marked in the body. */
  search: string;
  tab: NoteTab;
  userId: number | undefined;
  companyId: number | string | undefined;
  generation: number;
  deleted: boolean;
  conflict: NoteVersionConflict | null;
  handlers: NoteMenuHandlers;
  onRecover: () => void;
  onReload: () => void;
  onEdit: (fields: Partial<Note>) => void;
  onDirtyChange: (dirty: boolean) => void;
  onVersionConflict: (conflict: NoteVersionConflict) => void;
  onContentDrift: () => void;
}

function Banner({ text, action, onAction, slot = "note-banner" }: { text: string; action: string; onAction: () => void; slot?: string }) {
  return (
    <div data-slot={slot} role="status" className="sticky top-0 z-10 flex items-center justify-between gap-3 border-b border-amber-200 bg-amber-50 px-6 py-2.5 text-sm text-amber-900">
      <span>{text}</span>
      <Button size="sm" variant="outline" onClick={onAction}>
        {action}
      </Button>
    </div>
  );
}

/** The open note: at most one banner, the header actions, the editor. */
export function NotePane({ note, search, tab, userId, companyId, generation, deleted, conflict, handlers, onRecover, onReload, onEdit, onDirtyChange, onVersionConflict, onContentDrift }: NotePaneProps) {
  const [history, setHistory] = useState<NoteHistoryState | null>(null);
  const pane = useRef<HTMLDivElement | null>(null);
  useSearchHighlight(pane, search);
  useScrollRestore(note.id > 0 ? `noteeditor:${note.id}` : null, pane);
  const owned = note.is_owner ?? note.user_id === userId;
  const viewers = useNoteViewers(note.id, userId, companyId);
  const lock = useSharedNoteLock(note, companyId, userId);
  const discussions = useNoteDiscussionsHost(note.id, userId, companyId);
  const banner = deleted || !!conflict;
  const lockedByOther = lock.isLockedByOther && !banner;
  const disabled = tab === "archived" || tab === "excluded" || banner || lockedByOther;
  const updated = parseStamp(note.updated_at);
  const conflictName = conflict?.updated_by?.name;

  return (
    <div ref={pane} data-slot="note-pane" className="flex min-h-0 flex-1 flex-col overflow-y-auto">
      {deleted ? (
        <Banner text="Esta nota foi deletada." action="Recuperar nota" onAction={onRecover} />
      ) : conflict ? (
        <Banner
          text={`${conflictName ? `${conflictName} editou esta nota.` : "Esta nota foi editada por outra pessoa."} Recarregue para ver a versão mais recente.`}
          action="Recarregar"
          onAction={onReload}
        />
      ) : lockedByOther ? (
        <Banner
          slot="note-lock-banner"
          text={`${lock.lock?.locked_by.name || "Alguém"} está digitando agora. Aguarde — a edição libera assim que a pessoa parar.`}
          action="Pedir pra digitar"
          onAction={lock.requestRelease}
        />
      ) : null}
      {!banner && lockedByOther && (
        <div className="flex justify-end px-6 pt-3">
          <NoteViewers viewers={viewers} note={note} />
        </div>
      )}
      {!banner && !lockedByOther && (
        <div className="flex items-center justify-end gap-1 px-6 pt-3 text-xs text-gray-400">
          {!Number.isNaN(updated) && <span data-slot="note-updated-at" className="mr-auto">{format(updated, "dd/MM/yyyy HH:mm")}</span>}
          <NoteViewers viewers={viewers} note={note} />
          {!owned && (
            <Button size="icon-sm" variant="ghost" title="Reivindicar como minha" aria-label="Reivindicar como minha" onClick={() => handlers.claim(note)}>
              <UserCheck />
            </Button>
          )}
          <Button size="icon-sm" variant="ghost" title="Desfazer (Ctrl+Z)" aria-label="Desfazer (Ctrl+Z)" disabled={!history?.canUndo || disabled} onClick={() => history?.undo()}>
            <Undo2 />
          </Button>
          <Button size="icon-sm" variant="ghost" title="Refazer (Ctrl+Shift+Z)" aria-label="Refazer (Ctrl+Shift+Z)" disabled={!history?.canRedo || disabled} onClick={() => history?.redo()}>
            <Redo2 />
          </Button>
          <NoteMenu
            note={note}
            tab={tab}
            owned={owned}
            handlers={handlers}
            trigger={
              <Button size="icon-sm" variant="ghost" title="Mais opções" aria-label="Mais opções" data-slot="note-pane-menu">
                <MoreHorizontal />
              </Button>
            }
          />
        </div>
      )}
      <NoteEditor
        key={`${note.clientId ?? note.id}:${generation}`}
        note={note}
        disabled={disabled}
        lockedByOther={lockedByOther}
        discussions={discussions}
        onFocusChange={lock.onFocusChange}
        onTitleChange={(title) => {
          lock.onChange();
          onEdit({ title });
        }}
        onContentChange={(description) => {
          lock.onChange();
          onEdit({ description });
        }}
        onHistoryChange={setHistory}
        onDirtyChange={onDirtyChange}
        onVersionConflict={onVersionConflict}
        onContentDrift={onContentDrift}
      />
    </div>
  );
}
