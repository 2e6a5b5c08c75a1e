import { Archive, ArchiveRestore, FileDown, FolderInput, ListPlus, Pin, PinOff, RotateCcw, Share2, Trash2, UserCheck } from "lucide-react";
import type { ReactNode } from "react";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuSub,
  DropdownMenuSubContent,
  DropdownMenuSubTrigger,
  DropdownMenuTrigger,
} from "../../core/ui";
import type { Note } from "../api/note-records";
import type { NoteTab } from "../list/note-list";

export interface NoteMenuHandlers {
  pin(note: Note): void;
  archive(note: Note): void;
  restore(note: Note): void;
  askDelete(note: Note): void;
  claim(note: Note): void;
  share(note: Note): void;
  move(note: Note): void;
  createTask(note: Note): void;
  exportAs(note: Note, kind: "docx" | "pdf"): void;
}

interface NoteMenuProps {
  note: Note;
  tab: NoteTab;
  owned: boolean;
  handlers: NoteMenuHandlers;
  trigger: ReactNode;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
}

/** The one menu of a note: from its card, a right-click, or the open note's header. */
export function NoteMenu({ note, tab, owned, handlers, trigger, open, onOpenChange }: NoteMenuProps) {
  const trash = tab === "excluded";
  return (
    <DropdownMenu open={open} onOpenChange={onOpenChange}>
      <DropdownMenuTrigger asChild>{trigger}</DropdownMenuTrigger>
      <DropdownMenuContent align="end" data-slot="note-menu" onClick={(event) => event.stopPropagation()}>
        {(tab === "active" || tab === "pinned") && (
          <DropdownMenuItem onSelect={() => handlers.pin(note)}>
            {note.pinned_at ? <PinOff /> : <Pin />}
            {note.pinned_at ? "Desafixar" : "Fixar no topo"}
          </DropdownMenuItem>
        )}
        <DropdownMenuItem onSelect={() => handlers.move(note)}>
          <FolderInput />
          Mover nota
        </DropdownMenuItem>
        {!trash && (
          <DropdownMenuItem onSelect={() => handlers.createTask(note)}>
            <ListPlus />
            Criar tarefa
          </DropdownMenuItem>
        )}
        {!owned && (
          <DropdownMenuItem onSelect={() => handlers.claim(note)}>
            <UserCheck />
            Reivindicar nota
          </DropdownMenuItem>
        )}
        {!trash && note.id > 0 && (
          <DropdownMenuSub>
            <DropdownMenuSubTrigger>
              <FileDown />
              Exportar
            </DropdownMenuSubTrigger>
            <DropdownMenuSubContent data-slot="note-export-menu">
              <DropdownMenuItem onSelect={() => handlers.exportAs(note, "docx")}>DOCX</DropdownMenuItem>
              <DropdownMenuItem onSelect={() => handlers.exportAs(note, "pdf")}>PDF</DropdownMenuItem>
            </DropdownMenuSubContent>
          </DropdownMenuSub>
        )}
        {owned && !trash && (
          <DropdownMenuItem onSelect={() => handlers.share(note)}>
            <Share2 />
            Compartilhar nota
          </DropdownMenuItem>
        )}
        {trash ? (
          <DropdownMenuItem onSelect={() => handlers.restore(note)}>
            <RotateCcw />
            Restaurar
          </DropdownMenuItem>
        ) : (
          <DropdownMenuItem onSelect={() => handlers.archive(note)}>
            {tab === "archived" ? <ArchiveRestore /> : <Archive />}
            {tab === "archived" ? "Desarquivar" : "Arquivar"}
          </DropdownMenuItem>
        )}
        <DropdownMenuSeparator />
        <DropdownMenuItem variant="destructive" onSelect={() => handlers.askDelete(note)}>
          <Trash2 />
          Excluir
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
