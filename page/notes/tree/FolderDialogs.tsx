import { useRef } from "react";
import { useTranslation } from "react-i18next";
import { Corfirm } from "../../core/components";
import { toast } from "../../core/ui";
import { CreateFolderDialog, MoveToFolderDialog } from "../../environments";
import { notesApi } from "../api/notes-api";
import type { FolderNote } from "../api/note-records";
import { useCreateFolderNote, useDeleteFolderNote, useMoveFolderNote, useUpdateFolderNote, refreshFolderLists, type FolderInput } from "./folder-mutations";
import { notesBelow } from "./notes-style";
import { useQueryClient } from "@tanstack/react-query";

export type FolderDialog =
  | { kind: "create"; parentId: number | null }
  | { kind: "edit"; folder: FolderNote }
  | { kind: "move"; folder: FolderNote }
  | { kind: "delete"; folder: FolderNote }
  | null;

interface FolderDialogsProps {
  dialog: FolderDialog;
  onClose(): void;
  /** The folder tree the move dialog offers. */
  folders: FolderNote[];
  /** A card's folders are made for that card (its uuid). */
  cardUuid?: string;
  /** Moves the folder in the shown tree at once; returns the undo. */
  onMoved?(folder: FolderNote, parentId: number | null): () => void;
  onDeleted?(folder: FolderNote): void;
  /** The card's tab reports only the failures. */
  quiet?: boolean;
}

/**
 * The folder dialogs of the notes tree and of a card's notes: create, rename,
 * move and delete. A deletion first moves or trashes the notes inside, and
 * keeps the folder while any of them could not be handled.
 */
export function FolderDialogs({ dialog, onClose, folders, cardUuid, onMoved, onDeleted, quiet = false }: FolderDialogsProps) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const create = useCreateFolderNote();
  const update = useUpdateFolderNote();
  const remove = useDeleteFolderNote();
  const move = useMoveFolderNote();
  // notes already moved or trashed by an earlier try on the same folder
  const handled = useRef(new Map<number, Set<number>>());
  const success = (text: string) => !quiet && toast.success(text);

  const submitFolder = (value: { name: string; emoji: string; color?: string }) => {
    if (dialog?.kind === "create") {
      if (cardUuid === "") return void toast.error("UUID do card não disponível");
      const input: FolderInput = { name: value.name, emoji: value.emoji, color: value.color, parent_id: dialog.parentId, ...(cardUuid ? { card_id: cardUuid } : {}) };
      create.mutate(input, {
        onSuccess: () => {
          toast.success(t("notes.folder_created", "Pasta criada"));
          onClose();
        },
        onError: () => toast.error(t("notes.folder_create_error", "Erro ao criar pasta")),
      });
    } else if (dialog?.kind === "edit") {
      update.mutate(
        { folder_id: dialog.folder.id, payload: value },
        {
          onSuccess: () => {
            success(t("notes.folder_updated", "Pasta atualizada"));
            onClose();
          },
          onError: () => toast.error(t("notes.folder_update_error", "Erro ao atualizar pasta")),
        },
      );
    }
  };

  const confirmMove = (target: number | null) => {
    if (dialog?.kind !== "move") return;
    const folder = dialog.folder;
    onClose();
    const undo = onMoved?.(folder, target);
    move.mutate(
      { folder_id: folder.id, folder_to_id: target },
      {
        onSuccess: () => success(t("notes.folder_moved", "Pasta movida")),
        onError: () => {
          undo?.();
          toast.error(t("notes.folder_move_error", "Erro ao mover pasta"));
        },
      },
    );
  };

  const confirmDelete = async (toRoot?: (string | number)[], toTrash?: (string | number)[]) => {
    if (dialog?.kind !== "delete") return;
    const folder = dialog.folder;
    const done = handled.current.get(folder.id) ?? new Set<number>();
    handled.current.set(folder.id, done);
    const ids = (toRoot ?? toTrash ?? []).map(Number).filter((id) => !done.has(id));
    const results = await Promise.allSettled(ids.map((id) => (toRoot ? notesApi.moveNoteToFolder(id, null) : notesApi.moveNoteToTrash(id)).then(() => done.add(id))));
    const failed = results.filter((r) => r.status === "rejected").length;
    if (failed > 0) {
      toast.error(
        failed === 1
          ? t("notes.folder_notes_failed_one", "1 nota não pôde ser movida/excluída — a pasta não foi apagada.")
          : t("notes.folder_notes_failed_many", "{{count}} notas não puderam ser movidas/excluídas — a pasta não foi apagada.", { count: failed }),
      );
      void refreshFolderLists(client);
      return;
    }
    try {
      await remove.mutateAsync(folder.id);
      handled.current.delete(folder.id);
      success(t("notes.folder_deleted", "Pasta excluída"));
      onClose();
      onDeleted?.(folder);
    } catch {
      toast.error(t("notes.folder_delete_error", "Erro ao excluir pasta"));
    }
  };

  const editing = dialog?.kind === "edit" ? dialog.folder : null;
  const creating = dialog?.kind === "create";
  const deleting = dialog?.kind === "delete" ? dialog.folder : null;
  return (
    <>
      <CreateFolderDialog
        open={creating || !!editing}
        onOpenChange={(open) => !open && onClose()}
        title={editing ? t("notes.rename_folder", "Renomear pasta") : creating && dialog.parentId !== null ? t("notes.new_subfolder", "Nova subpasta") : t("notes.new_folder", "Nova pasta")}
        submitLabel={editing ? t("notes.save", "Salvar") : undefined}
        defaultName={editing?.name ?? ""}
        defaultEmoji={editing?.emoji ?? ""}
        defaultColor={editing?.color ?? null}
        loading={create.isPending || update.isPending}
        onSubmit={submitFolder}
      />
      <MoveToFolderDialog
        open={dialog?.kind === "move"}
        onOpenChange={(open) => !open && onClose()}
        title={t("notes.move_folder", "Mover pasta")}
        folders={folders}
        excludeFolderId={dialog?.kind === "move" ? dialog.folder.id : undefined}
        loading={move.isPending}
        onConfirm={confirmMove}
      />
      <Corfirm
        isOpen={!!deleting}
        setIsOpen={(open) => !open && onClose()}
        onCancel={onClose}
        title={t("notes.delete_folder_title", "Excluir pasta")}
        itemName={deleting?.name}
        folderNotes={deleting ? notesBelow(deleting).map((n) => ({ id: n.id, title: n.title ?? "" })) : []}
        loadingButton={remove.isPending}
        onConfirm={confirmDelete}
      />
    </>
  );
}
