import { ChevronRight, Folder, MoreHorizontal, Plus } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useCardContentRight, type TaskTabProps } from "../../cards";
import { useEnterpriseContext } from "../../companies";
import { Corfirm } from "../../core/components";
import { Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Skeleton, toast } from "../../core/ui";
import { MoveToFolderDialog } from "../../environments";
import type { FolderNote, Note } from "../api/note-records";
import { useCardNotes } from "../data/note-queries";
import { FolderDialogs, type FolderDialog } from "../tree/FolderDialogs";
import { useMoveNoteToFolder } from "../tree/folder-mutations";
import { walkFolders } from "../tree/notes-style";
import { CardNoteEditor } from "./CardNoteEditor";
import { previewLines, type PreviewLine } from "./card-note-preview";
import { allCardNotes, useCreateCardNote, useDeleteCardNote } from "./card-note-writes";

/** The id a creation answer gives, wherever it puts it. */
function createdId(answer: unknown): number | undefined {
  const a = (answer ?? {}) as { id?: unknown; note?: { id?: unknown }; data?: { id?: unknown; note?: { id?: unknown } } };
  const id = Number(a.id ?? a.note?.id ?? a.data?.note?.id ?? a.data?.id);
  return id > 0 ? id : undefined;
}

/** The card's "Notas" tab: its folders and notes as tiles, and one note open for writing. */
export function CardNotesTab({ card, card_id, card_uuid, isPrivate, canEditContent }: TaskTabProps) {
  const { t } = useTranslation();
  const cardId = Number(card_id);
  const enterpriseId = useEnterpriseContext().enterprise?.id;
  const canEdit = useCardContentRight(card, { isPrivate, canEditContent });
  const query = useCardNotes({ cardId });
  const data = query.data;
  const create = useCreateCardNote(cardId, enterpriseId);
  const remove = useDeleteCardNote(cardId);
  const moveNote = useMoveNoteToFolder();
  const [openId, setOpenId] = useState<number | null>(null);
  const [folderId, setFolderId] = useState<number | null>(null);
  const [creating, setCreating] = useState<Set<number> | null>(null);
  const [deleting, setDeleting] = useState<Note | null>(null);
  const [movingNote, setMovingNote] = useState<Note | null>(null);
  const [dialog, setDialog] = useState<FolderDialog>(null);

  const notes = allCardNotes(data);
  const places = walkFolders(data?.folders ?? []);
  const current = folderId === null ? undefined : places.find((p) => p.folder.id === folderId)?.folder;
  // the folder shown went away: back to the card's root
  if (folderId !== null && data && !current) setFolderId(null);
  // a note made here shows up: open it
  if (creating) {
    const fresh = notes.find((n) => n.id > 0 && !creating.has(n.id));
    if (fresh) {
      setCreating(null);
      setOpenId(fresh.id);
    }
  }
  const open = openId === null ? undefined : notes.find((n) => n.id === openId);
  if (openId !== null && data && !open && !creating) setOpenId(null);

  const newNote = () => {
    if (!enterpriseId) return;
    setCreating(new Set(notes.map((n) => n.id)));
    create.mutate(
      { title: null, description: null, folder_note_id: folderId },
      {
        onSuccess: (answer) => {
          // the mark stays until the note shows in the list, so it is not closed for missing from it
          const id = createdId(answer);
          if (id !== undefined) setOpenId(id);
          toast.success(t("notes.note_added_successfully", "Nota adicionada com sucesso!"));
        },
        onError: () => setCreating(null),
      },
    );
  };

  if (open) return <CardNoteEditor key={open.id} note={open} cardId={cardId} canEdit={canEdit} onBack={() => setOpenId(null)} />;

  const level = current ? { folders: current.children, notes: current.notes } : { folders: data?.folders ?? [], notes: data?.notes ?? [] };
  const savedNotes = level.notes.filter((n) => n.id > 0);
  const path: FolderNote[] = [];
  for (let at = current ? places.find((p) => p.folder.id === current.id) : undefined; at; at = at.parent ? places.find((p) => p.folder.id === at!.parent!.id) : undefined) path.unshift(at.folder);

  const createMenu = (trigger: ReactNode) => (
    <DropdownMenu>
      <DropdownMenuTrigger asChild disabled={!canEdit}>
        {trigger}
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start">
        <DropdownMenuItem onSelect={newNote}>{t("notes.note_label", "Nota")}</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => setDialog({ kind: "create", parentId: folderId })}>{t("notes.folder_label", "Pasta")}</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );

  return (
    <div data-slot="card-notes" className="flex flex-col gap-3">
      {path.length > 0 && (
        <nav data-slot="card-notes-path" aria-label="Caminho" className="flex flex-wrap items-center gap-1 text-sm">
          <button type="button" className="text-muted-foreground hover:text-foreground" onClick={() => setFolderId(null)}>
            {t("notes_user", "Notas")}
          </button>
          {path.map((folder) => (
            <span key={folder.id} className="flex items-center gap-1">
              <ChevronRight className="size-3.5 text-muted-foreground" aria-hidden="true" />
              <button type="button" className="hover:underline" onClick={() => setFolderId(folder.id)}>
                {folder.emoji ? `${folder.emoji} ` : ""}
                {folder.name}
              </button>
            </span>
          ))}
        </nav>
      )}
      {query.isPending ? (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(150px,1fr))] gap-3">
          {[0, 1, 2].map((i) => (
            <Skeleton key={i} className="aspect-[6/5] rounded-xl" />
          ))}
        </div>
      ) : level.folders.length === 0 && savedNotes.length === 0 ? (
        <div data-slot="card-notes-empty" className="flex flex-col items-center gap-2 py-10 text-center">
          <p className="font-display text-base font-semibold">{t("notes.empty_card_note_title", "Crie sua primeira nota")}</p>
          <p className="text-sm text-muted-foreground">{t("notes.empty_card_note_description", "Organize ideias em notas e pastas direto na tarefa.")}</p>
          {createMenu(
            <Button size="sm" className="mt-2" disabled={!canEdit}>
              <Plus />
              {t("notes.empty_note_action", "Criar")}
            </Button>,
          )}
        </div>
      ) : (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(150px,1fr))] gap-3">
          {createMenu(
            <button type="button" aria-label="Criar" disabled={!canEdit} className="flex aspect-[6/5] items-center justify-center rounded-xl border border-dashed text-muted-foreground hover:bg-accent disabled:opacity-50">
              <Plus className="size-6" aria-hidden="true" />
            </button>,
          )}
          {level.folders.map((folder) => (
            <FolderTile
              key={folder.id}
              folder={folder}
              canEdit={canEdit}
              onOpen={() => setFolderId(folder.id)}
              onRename={() => setDialog({ kind: "edit", folder })}
              onMove={() => setDialog({ kind: "move", folder })}
              onDelete={() => setDialog({ kind: "delete", folder })}
            />
          ))}
          {savedNotes.map((note) => (
            <NoteTile key={note.id} note={note} canEdit={canEdit} onOpen={() => setOpenId(note.id)} onMove={() => setMovingNote(note)} onDelete={() => setDeleting(note)} />
          ))}
        </div>
      )}
      <FolderDialogs dialog={dialog} onClose={() => setDialog(null)} folders={data?.folders ?? []} cardUuid={card_uuid ?? ""} quiet />
      <MoveToFolderDialog
        open={!!movingNote}
        onOpenChange={(isOpen) => !isOpen && setMovingNote(null)}
        title={t("notes.move_note", "Mover nota")}
        folders={data?.folders ?? []}
        onConfirm={(target) => {
          if (movingNote) moveNote.mutate({ note_id: movingNote.id, folder_note_id: target }, { onError: () => toast.error(t("notes.note_move_error", "Erro ao mover nota")) });
          setMovingNote(null);
        }}
      />
      <Corfirm
        isOpen={!!deleting}
        setIsOpen={(isOpen) => !isOpen && setDeleting(null)}
        onCancel={() => setDeleting(null)}
        title={t("notes.want_to_delete_the_note", "Do you want to delete the note?")}
        itemName={deleting?.title?.trim() || "Sem nome"}
        onConfirm={() => {
          if (!deleting) return;
          const id = deleting.id;
          setDeleting(null);
          if (openId === id) setOpenId(null);
          remove.mutate(id, { onSuccess: () => toast.success(t("notes.note_successfully_deleted", "Nota deletada com sucesso!")) });
        }}
      />
    </div>
  );
}

function TileMenu({ label, children }: { label: string; children: ReactNode }) {
  return (
    <DropdownMenu>
      <DropdownMenuTrigger aria-label={label} onClick={(event) => event.stopPropagation()} className="absolute top-1.5 right-1.5 flex size-6 items-center justify-center rounded text-muted-foreground opacity-0 group-hover:opacity-100 hover:bg-black/5 focus:opacity-100">
        <MoreHorizontal className="size-4" aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" onClick={(event) => event.stopPropagation()}>
        {children}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

function FolderTile({ folder, canEdit, onOpen, onRename, onMove, onDelete }: { folder: FolderNote; canEdit: boolean; onOpen(): void; onRename(): void; onMove(): void; onDelete(): void }) {
  const { t } = useTranslation();
  const color = folder.color ?? "#9a9993";
  const count = folder.notes.length + folder.children.length;
  return (
    <div data-slot="card-note-folder" role="button" tabIndex={0} onClick={onOpen} onKeyDown={(event) => (event.key === "Enter" || event.key === " ") && onOpen()} className="group relative flex aspect-[6/5] cursor-pointer flex-col justify-between rounded-xl border p-3 hover:bg-accent">
      <span className="flex size-10 items-center justify-center rounded-lg text-xl" style={{ backgroundColor: `${color}22` }}>
        {folder.emoji || <Folder className="size-5" style={{ color }} aria-hidden="true" />}
      </span>
      <span className="flex items-end justify-between gap-2">
        <span className="truncate text-sm font-medium">{folder.name}</span>
        {count > 0 && <span className="text-xs text-muted-foreground">{count}</span>}
      </span>
      {canEdit && (
        <TileMenu label={`Opções da pasta ${folder.name}`}>
          <DropdownMenuItem onSelect={onRename}>{t("rename", "Renomear")}</DropdownMenuItem>
          <DropdownMenuItem onSelect={onMove}>{t("notes.move", "Mover")}</DropdownMenuItem>
          <DropdownMenuItem variant="destructive" onSelect={onDelete}>
            {t("delete", "Excluir")}
          </DropdownMenuItem>
        </TileMenu>
      )}
    </div>
  );
}

function PreviewRow({ line }: { line: PreviewLine }) {
  if (line.kind === "image") return <img src={line.url} alt="" className="max-h-12 rounded object-cover" />;
  if (line.kind === "heading") return <p className="truncate text-xs font-semibold">{line.text}</p>;
  if (line.kind === "check") return <p className={cn("truncate text-xs", line.checked && "line-through opacity-60")}>{line.checked ? "☑" : "☐"} {line.text}</p>;
  if (line.kind === "bullet") return <p className="truncate text-xs">• {line.text}</p>;
  return <p className="truncate text-xs">{line.text}</p>;
}

function NoteTile({ note, canEdit, onOpen, onMove, onDelete }: { note: Note; canEdit: boolean; onOpen(): void; onMove(): void; onDelete(): void }) {
  const { t } = useTranslation();
  const lines = previewLines(note.description);
  return (
    <div
      data-slot="card-note-tile"
      data-note-id={note.id}
      role="button"
      tabIndex={0}
      onClick={onOpen}
      onKeyDown={(event) => {
        if (event.key !== "Enter" && event.key !== " ") return;
        event.preventDefault();
        onOpen();
      }}
      className="group relative flex aspect-[6/5] cursor-pointer flex-col gap-1 overflow-hidden rounded-xl bg-yellow-100 p-3 text-yellow-950 shadow-sm hover:shadow dark:bg-yellow-200"
    >
      <p className="font-display truncate pr-5 text-sm font-bold">{note.title?.trim() || t("notes.untitled", "Sem título")}</p>
      <div className="flex min-h-0 flex-col gap-0.5 [mask-image:linear-gradient(to_bottom,black_60%,transparent)]">
        {lines.length ? lines.map((line, i) => <PreviewRow key={i} line={line} />) : <p className="text-xs opacity-60">{t("notes.no_description", "Sem conteúdo")}</p>}
      </div>
      {canEdit && (
        <TileMenu label={`Opções da nota ${note.title ?? ""}`}>
          <DropdownMenuItem onSelect={onMove}>{t("notes.move_note", "Mover nota")}</DropdownMenuItem>
          <DropdownMenuItem variant="destructive" onSelect={onDelete}>
            {t("delete", "Excluir")}
          </DropdownMenuItem>
        </TileMenu>
      )}
    </div>
  );
}
