import { useEffect, useMemo, useState } from "react";
import { useNavigate, useParams } from "react-router";
import { useTranslation } from "react-i18next";
import { useQueryClient } from "@tanstack/react-query";
import { MoreHorizontal, Layers } from "lucide-react";
import { useAuth } from "../../auth";
import { useEnterpriseContext, useEnterpriseRole } from "../../companies";
import { buildShareLink } from "../../core/links/share-links";
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogHeader,
  AlertDialogTitle,
  AlertDialogDescription,
  AlertDialogFooter,
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  Input,
  Skeleton,
  toast,
} from "../../core/ui";
import { clearLastAccess, lastEnvironmentRoute, layoutNavKey, PageShell, readLayoutNav } from "../../layout";
import type { Environment } from "../environment";
import { useEnvironmentContext } from "../environment-context";
import { EnvironmentIconPicker, IconBadge } from "../operations/EnvironmentIcon";
import { invalidateFolderTrees } from "../operations/folder-tree";
import { CreateFolderDialog } from "../folders/CreateFolderDialog";
import { deleteFolder, updateFolder } from "../folders/folder-api";
import { useFolderContext } from "../folders/FolderProvider";
import { matchesQuery } from "../sharing/share-entries";
import { useFolderEntry } from "./folder-entry";

/** The environments of one folder as cards, with the folder's name, icon and menu. */
export default function FolderPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const client = useQueryClient();
  const { folder_id: folderId } = useParams();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const { handleEnvironmentChange } = useEnvironmentContext();
  const role = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const isMember = role.isMember;
  const { folder: stored, handleFolderChange, updateFolderData } = useFolderContext();
  const query = useFolderEntry(enterprise?.id, user?.id, folderId);
  const [search, setSearch] = useState("");
  const [editing, setEditing] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [draftName, setDraftName] = useState<string | null>(null);

  useEffect(() => {
    if (!query.isError || !enterprise) return;
    toast.error("Pasta não encontrada");
    clearLastAccess(enterprise.uuid, `/f/${folderId}`);
    void navigate(`/c/${enterprise.uuid}`);
  }, [query.isError, enterprise, folderId, navigate]);

  useEffect(() => {
    if (query.data && (stored?.id !== query.data.id || stored.folder.name !== query.data.folder.name)) handleFolderChange(query.data);
  }, [query.data, stored, handleFolderChange]);

  // Until the provider holds this folder, the page waits for it; the provider's name and emoji are the latest.
  const entry = useMemo(
    () => (stored && query.data && stored.id === query.data.id ? { ...query.data, folder: { ...query.data.folder, name: stored.folder.name, emoji: stored.folder.emoji } } : null),
    [stored, query.data],
  );
  const environments = useMemo(() => (entry?.folder.environments ?? []).filter((e) => matchesQuery(search, e.name)), [entry, search]);

  if (!entry) {
    return (
      <PageShell documentTitle={`${t("folders_text", "Pastas")} | Vorn`} headerTitle={t("folders_text", "Pastas")}>
        <div data-slot="folder-loading" className="grid grid-cols-[repeat(auto-fill,minmax(18rem,1fr))] gap-4 p-4 lg:px-6">
          {[0, 1, 2, 3].map((i) => (
            <Skeleton key={i} className="h-32" />
          ))}
        </div>
      </PageShell>
    );
  }
  const folder = entry.folder;
  const save = async (change: { name?: string; emoji?: string }, toastDone: boolean) => {
    try {
      // The tree knows the folder's parent; a rename must not move it.
      await updateFolder(folder.id, { name: change.name ?? folder.name, parent_id: query.data?.folder.parent_id ?? null, emoji: change.emoji ?? folder.emoji });
      updateFolderData(change);
      void invalidateFolderTrees(client, enterprise?.id);
      void client.invalidateQueries({ queryKey: ["folder-by-id"] });
      if (toastDone) toast.success(t("folder_edited_successfully", "Pasta editada com sucesso!"));
    } catch (error) {
      console.error("Failed to update the folder:", error);
    }
  };
  const openEnvironment = (environment: Environment) => {
    if (!enterprise) return;
    handleEnvironmentChange(environment);
    void navigate(lastEnvironmentRoute(enterprise.uuid, environment.uuid, readLayoutNav(layoutNavKey(user?.id, enterprise.id))) ?? `/c/${enterprise.uuid}/e/${environment.uuid}/k`);
  };
  const title = (
    <span className="flex items-center gap-2">
      <EnvironmentIconPicker value={{ photo: folder.emoji, color: null }} onPick={(look) => void save({ emoji: look.photo }, true)} label="Icones da pasta" disabled={isMember}>
        <span className="text-xl">{folder.emoji || "📁"}</span>
      </EnvironmentIconPicker>
      <input
        aria-label={t("folder_name", "Nome da pasta")}
        className="min-w-0 bg-transparent outline-none"
        readOnly={isMember}
        value={draftName ?? folder.name}
        onChange={(e) => setDraftName(e.target.value)}
        onBlur={() => {
          const next = draftName?.trim();
          setDraftName(null);
          if (next && next !== folder.name) void save({ name: next }, false);
        }}
      />
    </span>
  );
  const menu = (
    <DropdownMenu>
      <DropdownMenuTrigger aria-label="Opções da pasta" className="flex size-8 items-center justify-center rounded-md hover:bg-accent">
        <MoreHorizontal className="size-4" aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        {!isMember && <DropdownMenuItem onSelect={() => setEditing(true)}>{t("edit_item", "Editar")}</DropdownMenuItem>}
        {!isMember && <DropdownMenuItem onSelect={() => setDeleting(true)}>{t("exclude_item", "Excluir")}</DropdownMenuItem>}
        <DropdownMenuItem
          onSelect={() =>
            enterprise &&
            void navigator.clipboard.writeText(buildShareLink(`/c/${enterprise.uuid}/f/${folder.id}`)).then(
              () => toast.success(t("link_copied_successfully", "Link copiado com sucesso!")),
              () => undefined,
            )
          }
        >
          {t("copy_link", "Copiar link")}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
  return (
    <PageShell
      documentTitle={`${folder.name} | Vorn`}
      headerTitle={title}
      headerRightContent={
        <>
          <Input className="w-56" placeholder={t("search_text", "Pesquisar")} aria-label={t("search_text", "Pesquisar")} value={search} onChange={(e) => setSearch(e.target.value)} />
          {menu}
        </>
      }
    >
      <div data-slot="folder-environments" className="grid grid-cols-[repeat(auto-fill,minmax(18rem,1fr))] gap-4 p-4 lg:px-6">
        {environments.map((environment) => (
          <article key={environment.id} data-slot="folder-environment" className="flex flex-col gap-3 rounded-lg border p-4">
            <div className="flex items-center gap-2">
              {environment.photo ? (
                <IconBadge photo={environment.photo} color={null} name={environment.name} />
              ) : (
                <span className="flex size-8 items-center justify-center rounded-md text-white" style={{ backgroundColor: environment.color ?? "#6b7280" }}>
                  <Layers className="size-4" aria-hidden="true" />
                </span>
              )}
              <h2 className="truncate font-medium">{environment.name}</h2>
            </div>
            <Button variant="outline" onClick={() => openEnvironment(environment)}>
              Acessar Ambiente
            </Button>
          </article>
        ))}
      </div>
      <CreateFolderDialog
        open={editing}
        onOpenChange={setEditing}
        title={t("edit_folder", "Editar pasta")}
        submitLabel={t("save_text", "Salvar")}
        defaultName={folder.name}
        defaultEmoji={folder.emoji}
        onSubmit={(value) => {
          void save({ name: value.name, emoji: value.emoji }, true).then(() => setEditing(false));
        }}
      />
      <AlertDialog open={deleting} onOpenChange={setDeleting}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>{t("do_you_want_to_delete_the_folder", "Deseja realmente deletar a pasta?")}</AlertDialogTitle>
            <AlertDialogDescription>{folder.name}</AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>Cancelar</AlertDialogCancel>
            <AlertDialogAction
              onClick={() =>
                void deleteFolder(folder.id).then(
                  () => {
                    toast.success(t("folder_deleted_successfully", "Pasta deletada com sucesso!"));
                    void invalidateFolderTrees(client, enterprise?.id);
                    if (enterprise) void navigate(`/c/${enterprise.uuid}`);
                  },
                  (error: unknown) => console.error("Failed to delete the folder:", error),
                )
              }
            >
              {t("exclude_item", "Excluir")}
            </AlertDialogAction>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </PageShell>
  );
}
