// The dialogs behind the folder menus, shared by the sidebar and the organiser.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useQueryClient } from "@tanstack/react-query";
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogFooter, AlertDialogHeader, AlertDialogTitle, toast } from "../../core/ui";
import { useEnterpriseContext } from "../../companies";
import { createFolder } from "../operations/creation-deps";
import { foldersKey, invalidateFolderTrees, type Folder, type FolderTree } from "../operations/folder-tree";
import { CreateFolderDialog } from "./CreateFolderDialog";
import { deleteFolder, moveFolderToFolder, updateFolder } from "./folder-api";
import { MoveToFolderDialog } from "./MoveToFolderDialog";

export type FolderAction = { kind: "edit" | "subfolder" | "move" | "delete"; folder: Folder } | { kind: "new" };

export interface FolderActionTexts {
  subfolderDone: string;
  subfolderFailed: string;
  newDone: string;
  moveDone: string;
  moveFailed: string;
}

/** The dialog of the chosen folder action; `onDone` runs after a successful write. */
export function FolderActionDialogs({
  action,
  onClose,
  tree,
  userId,
  texts,
}: {
  action: FolderAction | null;
  onClose: () => void;
  tree: FolderTree | null;
  userId: number | undefined;
  texts: FolderActionTexts;
}) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const [busy, setBusy] = useState(false);
  const companyId = enterprise?.id;
  const refresh = () => invalidateFolderTrees(client, companyId);
  const run = async (work: () => Promise<void>, done: string | null, failed: string | null) => {
    setBusy(true);
    try {
      await work();
      if (done) toast.success(done);
      void refresh();
      onClose();
    } catch (error) {
      console.error("Folder action failed:", error);
      if (failed) toast.error(failed);
    } finally {
      setBusy(false);
    }
  };
  const folder = action && action.kind !== "new" ? action.folder : null;

  return (
    <>
      <CreateFolderDialog
        open={action?.kind === "new" || action?.kind === "subfolder"}
        onOpenChange={(open) => !open && onClose()}
        title={folder ? `Nova subpasta em "${folder.name}"` : t("new_folder", "Nova pasta")}
        loading={busy}
        onSubmit={(value) =>
          companyId !== undefined &&
          void run(
            () => createFolder({ name: value.name, parent_id: folder?.id ?? null, enterprise_id: companyId, emoji: value.emoji || "" }),
            folder ? texts.subfolderDone : texts.newDone,
            folder ? texts.subfolderFailed : t("an_unexpected_error_occurred", "Ocorreu um erro inesperado"),
          )
        }
      />
      <CreateFolderDialog
        open={action?.kind === "edit"}
        onOpenChange={(open) => !open && onClose()}
        title={t("edit_folder", "Editar pasta")}
        submitLabel={t("save_text", "Salvar")}
        defaultName={folder?.name ?? ""}
        defaultEmoji={folder?.emoji ?? ""}
        defaultColor={folder?.color ?? null}
        loading={busy}
        onSubmit={(value) =>
          folder &&
          void run(
            // Its own parent goes along, so a rename never moves a sub-folder.
            () => updateFolder(folder.id, { name: value.name, parent_id: folder.parent_id, emoji: value.emoji, color: value.color ?? null }),
            t("folder_edited_successfully", "Pasta editada com sucesso!"),
            null,
          )
        }
      />
      <MoveToFolderDialog
        open={action?.kind === "move"}
        onOpenChange={(open) => !open && onClose()}
        folders={tree?.folders ?? []}
        excludeFolderId={folder?.id}
        title="Mover pasta"
        rootLabel="Raiz (sem pasta pai)"
        loading={busy}
        onConfirm={(target) => folder && void run(() => moveFolderToFolder(folder.id, target), texts.moveDone, texts.moveFailed)}
      />
      <AlertDialog open={action?.kind === "delete"} onOpenChange={(open) => !open && onClose()}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>{t("do_you_want_to_delete_the_folder", "Deseja realmente deletar a pasta?")}</AlertDialogTitle>
            <AlertDialogDescription>{folder?.name}</AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>Cancelar</AlertDialogCancel>
            <AlertDialogAction
              disabled={busy}
              onClick={(event) => {
                event.preventDefault();
                if (!folder) return;
                const key = foldersKey(String(companyId), String(userId));
                const before = client.getQueryData<FolderTree | null>(key);
                // Gone from the tree at once; back when the service refuses.
                client.setQueryData<FolderTree | null>(key, (old) => (old ? { ...old, folders: old.folders.filter((f) => f.id !== folder.id) } : old));
                void run(
                  () =>
                    deleteFolder(folder.id).catch((error: unknown) => {
                      client.setQueryData(key, before);
                      throw error;
                    }),
                  t("folder_deleted_successfully", "Pasta deletada com sucesso!"),
                  null,
                );
              }}
            >
              {t("exclude_item", "Excluir")}
            </AlertDialogAction>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </>
  );
}
