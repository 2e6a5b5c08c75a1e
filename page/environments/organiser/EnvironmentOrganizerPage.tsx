import { useState, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { useTranslation } from "react-i18next";
import { useDroppable } from "@dnd-kit/core";
import { SortableContext, useSortable, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { ChevronRight, Folder as FolderClosed, FolderOpen, GripVertical, MoreHorizontal } from "lucide-react";
import { useAuth } from "../../auth";
import { useEnterpriseContext, useEnterpriseRole } from "../../companies";
import { environmentShareLink } from "../../core/links/share-links";
import { Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Skeleton, toast } from "../../core/ui";
import { PageShell } from "../../layout";
import type { Environment } from "../environment";
import { useEnvironmentContext } from "../environment-context";
import { DeleteEnvironmentConfirm } from "../operations/DeleteEnvironmentDialog";
import { openEnvironmentCreation } from "../operations/environment-dialogs";
import { IconBadge } from "../operations/EnvironmentIcon";
import type { Folder } from "../operations/folder-tree";
import { UpdateEnvironmentModal } from "../operations/UpdateEnvironmentModal";
import { FolderActionDialogs, type FolderAction } from "../folders/folder-actions";
import { useFolderContext } from "../folders/FolderProvider";
import { environmentKey, folderKey } from "../folders/sidebar-style";
import { useFolderTree, type FolderTreeState } from "../folders/use-folder-tree";
import { FolderDragContext } from "../folders/FolderDragContext";
import { folderEntryOf } from "./folder-entry";

const ROOT_ZONE = "root-environments-dropzone";
const ORGANISER_TEXTS = {
  subfolderDone: "Pasta cadastrada com sucesso!",
  subfolderFailed: "Ocorreu um erro inesperado",
  newDone: "Pasta cadastrada com sucesso!",
  moveDone: "Pasta editada com sucesso!",
  moveFailed: "Ocorreu um erro inesperado",
};

type EnvironmentAction = { kind: "edit" | "delete"; environment: Environment };

interface RowContext {
  state: FolderTreeState;
  canManage: boolean;
  onFolderAction: (action: FolderAction) => void;
  onEnvironmentAction: (action: EnvironmentAction) => void;
  onOpenEnvironment: (environment: Environment) => void;
  onOpenFolder: (folder: Folder) => void;
  onCopyLink: (environment: Environment) => void;
}

function Draggable({ id, enabled, children }: { id: string; enabled: boolean; children: (handle: ReactNode) => ReactNode }) {
  const { setNodeRef, attributes, listeners, transform, transition, isDragging } = useSortable({ id, disabled: !enabled });
  const handle = enabled ? (
    <button type="button" aria-label="Reordenar" className="flex size-6 cursor-grab items-center justify-center text-muted-foreground" {...attributes} {...listeners}>
      <GripVertical className="size-4" aria-hidden="true" />
    </button>
  ) : null;
  return (
    <div ref={setNodeRef} style={{ transform: CSS.Translate.toString(transform), transition }} className={cn(isDragging && "opacity-50")}>
      {children(handle)}
    </div>
  );
}

function EnvironmentLine({ environment, depth, sortable, ctx }: { environment: Environment; depth: number; sortable: boolean; ctx: RowContext }) {
  const { t } = useTranslation();
  return (
    <Draggable id={environmentKey(environment.id)} enabled={sortable && ctx.canManage}>
      {(handle) => (
        <div data-slot="organiser-environment" className="flex h-10 items-center gap-2 rounded-md pr-2 hover:bg-accent" style={{ paddingLeft: 8 + 22 * depth }}>
          {handle}
          <IconBadge photo={environment.photo ?? ""} color={environment.color ?? null} name={environment.name} />
          <span className="min-w-0 flex-1 truncate text-sm">{environment.name}</span>
          <Button size="sm" variant="ghost" onClick={() => ctx.onOpenEnvironment(environment)}>
            {t("open_text", "Abrir")}
          </Button>
          <DropdownMenu>
            <DropdownMenuTrigger aria-label={`Opções do ambiente ${environment.name}`} className="flex size-7 items-center justify-center rounded hover:bg-accent">
              <MoreHorizontal className="size-4" aria-hidden="true" />
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end">
              {environment.can_manage === true && (
                <>
                  <DropdownMenuItem onSelect={() => ctx.onEnvironmentAction({ kind: "edit", environment })}>{t("edit_item", "Editar")}</DropdownMenuItem>
                  <DropdownMenuItem onSelect={() => ctx.onEnvironmentAction({ kind: "delete", environment })}>{t("exclude_item", "Excluir")}</DropdownMenuItem>
                </>
              )}
              <DropdownMenuItem onSelect={() => ctx.onCopyLink(environment)}>{t("copy_link", "Copiar link")}</DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
      )}
    </Draggable>
  );
}

function FolderLine({ folder, depth, ctx }: { folder: Folder; depth: number; ctx: RowContext }) {
  const { t } = useTranslation();
  const { state, canManage } = ctx;
  const folderDragged = state.activeDragId?.startsWith("folder_") ?? false;
  const open = state.isFolderOpen(folder) && !(depth === 0 && folderDragged);
  const environments = state.getSortedFolderEnvironments(folder);
  const nest = state.getDropIndicator(folderKey(folder.id)) === "nest";
  const row = (handle: ReactNode) => (
    <div
      data-slot="organiser-folder-row"
      className={cn("flex h-10 cursor-pointer items-center gap-2 rounded-md pr-2 hover:bg-accent", nest && "ring-2 ring-vorn-500")}
      style={{ paddingLeft: 8 + 22 * depth }}
      onClick={() => !state.isDragging() && state.toggleFolder(folder)}
    >
      {handle}
      <button
        type="button"
        aria-label={open ? "Recolher" : "Expandir"}
        aria-expanded={open}
        onClick={(e) => {
          e.stopPropagation();
          state.toggleFolder(folder);
        }}
      >
        <ChevronRight className={cn("size-4 transition-transform", open && "rotate-90")} aria-hidden="true" />
      </button>
      {folder.emoji ? <span aria-hidden="true">{folder.emoji}</span> : open ? <FolderOpen className="size-4" aria-hidden="true" /> : <FolderClosed className="size-4" aria-hidden="true" />}
      <span className="min-w-0 flex-1 truncate text-sm font-medium">{folder.name}</span>
      {folder.environments.length > 0 && <span className="text-xs text-muted-foreground">{folder.environments.length}</span>}
      <Button
        size="sm"
        variant="ghost"
        onClick={(e) => {
          e.stopPropagation();
          ctx.onOpenFolder(folder);
        }}
      >
        {t("open_text", "Abrir")}
      </Button>
      {canManage && (
        <div onClick={(e) => e.stopPropagation()}>
          <DropdownMenu>
            <DropdownMenuTrigger aria-label={`Opções da pasta ${folder.name}`} className="flex size-7 items-center justify-center rounded hover:bg-accent">
              <MoreHorizontal className="size-4" aria-hidden="true" />
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end">
              <DropdownMenuItem onSelect={() => ctx.onFolderAction({ kind: "edit", folder })}>{t("edit_item", "Editar")}</DropdownMenuItem>
              <DropdownMenuItem onSelect={() => openEnvironmentCreation({ folderId: folder.id })}>{t("add_environment", "Adicionar ambiente")}</DropdownMenuItem>
              <DropdownMenuItem onSelect={() => ctx.onFolderAction({ kind: "subfolder", folder })}>Nova subpasta</DropdownMenuItem>
              <DropdownMenuItem onSelect={() => ctx.onFolderAction({ kind: "move", folder })}>Mover para...</DropdownMenuItem>
              <DropdownMenuItem onSelect={() => ctx.onFolderAction({ kind: "delete", folder })}>{t("exclude_item", "Excluir")}</DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
      )}
    </div>
  );
  return (
    <div data-slot="organiser-folder" data-folder-id={folder.id} data-open={open || undefined}>
      {depth === 0 ? <Draggable id={folderKey(folder.id)} enabled={canManage}>{row}</Draggable> : row(null)}
      {open && (
        <div className="relative">
          <span className="absolute top-0 bottom-0 w-px bg-border" style={{ left: 18 + 22 * depth }} aria-hidden="true" />
          <SortableContext items={environments.map((e) => environmentKey(e.id))} strategy={verticalListSortingStrategy}>
            {environments.map((e) => (
              <EnvironmentLine key={e.id} environment={e} depth={depth + 1} sortable={depth === 0} ctx={ctx} />
            ))}
          </SortableContext>
          {folder.children.map((child) => (
            <FolderLine key={child.id} folder={child} depth={depth + 1} ctx={ctx} />
          ))}
          {canManage && (
            <button type="button" className="h-8 text-xs text-muted-foreground hover:underline" style={{ paddingLeft: 8 + 22 * (depth + 1) }} onClick={() => openEnvironmentCreation({ folderId: folder.id })}>
              {t("add_environment", "Adicionar ambiente")}
            </button>
          )}
        </div>
      )}
    </div>
  );
}

function RootEnvironments({ children, tinted }: { children: ReactNode; tinted: boolean }) {
  const { setNodeRef, isOver } = useDroppable({ id: ROOT_ZONE });
  return (
    <div ref={setNodeRef} data-slot="root-environments-dropzone" className={cn("rounded-md", tinted && isOver && "bg-accent")}>
      {children}
    </div>
  );
}

/** Every folder and environment of the company, to reorder, create, edit, move and delete. */
export default function EnvironmentOrganizerPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const { handleEnvironmentChange } = useEnvironmentContext();
  const { handleFolderChange } = useFolderContext();
  const role = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const canManage = role.data !== undefined && role.data !== null && !role.isMember;
  const state = useFolderTree({ mode: "organiser", rootZone: ROOT_ZONE, transientOpenState: true, dragDistance: 6, canDrag: canManage });
  const [folderAction, setFolderAction] = useState<FolderAction | null>(null);
  const [environmentAction, setEnvironmentAction] = useState<EnvironmentAction | null>(null);

  const ctx: RowContext = {
    state,
    canManage,
    onFolderAction: setFolderAction,
    onEnvironmentAction: setEnvironmentAction,
    onOpenEnvironment: (environment) => {
      if (!enterprise) return;
      handleEnvironmentChange(environment);
      void navigate(`/c/${enterprise.uuid}/e/${environment.uuid}/k`);
    },
    onOpenFolder: (folder) => {
      if (!enterprise) return;
      const entry = folderEntryOf(folder);
      if (entry) handleFolderChange(entry);
      void navigate(`/c/${enterprise.uuid}/f/${folder.id}`);
    },
    onCopyLink: (environment) => {
      if (!enterprise) return;
      navigator.clipboard.writeText(environmentShareLink(enterprise.uuid, environment.uuid)).then(
        () => toast.success(t("link_copied_successfully", "Link copiado com sucesso!")),
        () => toast.error(t("error_copying", "Erro ao copiar")),
      );
    },
  };

  const { folders, environments } = state.counts;
  const summary = [
    folders > 0 ? `${folders} ${folders === 1 ? "pasta" : "pastas"}` : null,
    `${environments} ${environments === 1 ? "ambiente" : "ambientes"}`,
  ]
    .filter(Boolean)
    .join(" · ");
  const empty = state.sortedFolders.length === 0 && state.sortedEnvironments.length === 0;
  const addMenu = canManage && (
    <DropdownMenu>
      <DropdownMenuTrigger className="rounded-md border px-3 py-1.5 text-sm hover:bg-accent">{t("add_item", "Adicionar")}</DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        <DropdownMenuItem onSelect={() => openEnvironmentCreation({})}>{t("add_environment", "Adicionar ambiente")}</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => setFolderAction({ kind: "new" })}>{t("new_folder", "Nova pasta")}</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );

  return (
    <PageShell documentTitle={`${t("environment_text", "Ambientes")} | Vorn`} headerTitle={t("environment_text", "Ambientes")} headerRightContent={addMenu}>
      <div data-slot="environment-organiser" className="mx-auto flex w-full max-w-3xl flex-col gap-2 p-4">
        {state.isLoadingFolders ? (
          [0, 1, 2, 3].map((i) => <Skeleton key={i} className="h-10" />)
        ) : empty ? (
          <div className="py-10 text-center text-sm text-muted-foreground">
            <p>{t("no_environment_found", "Nenhum ambiente encontrado.")}</p>
            <p>Crie um ambiente ou pasta para começar.</p>
          </div>
        ) : (
          <>
            <div className="flex items-center justify-between text-sm text-muted-foreground">
              <span data-slot="organiser-summary">{summary}</span>
              {state.sortedFolders.length > 0 && (
                <span className="flex gap-2">
                  <Button size="sm" variant="ghost" onClick={state.expandAll}>
                    Expandir tudo
                  </Button>
                  <Button size="sm" variant="ghost" onClick={state.collapseAll}>
                    Recolher tudo
                  </Button>
                </span>
              )}
            </div>
            <FolderDragContext state={state}>
              <SortableContext items={state.sortedFolders.map((f) => folderKey(f.id))} strategy={verticalListSortingStrategy}>
                {state.sortedFolders.map((folder) => (
                  <FolderLine key={folder.id} folder={folder} depth={0} ctx={ctx} />
                ))}
              </SortableContext>
              {state.sortedFolders.length > 0 && state.sortedEnvironments.length > 0 && <p className="pt-3 text-xs font-medium text-muted-foreground">Ambientes sem pasta</p>}
              <RootEnvironments tinted={state.activeDragId !== null}>
                <SortableContext items={state.sortedEnvironments.map((e) => environmentKey(e.id))} strategy={verticalListSortingStrategy}>
                  {state.sortedEnvironments.map((environment) => (
                    <EnvironmentLine key={environment.id} environment={environment} depth={0} sortable ctx={ctx} />
                  ))}
                </SortableContext>
              </RootEnvironments>
            </FolderDragContext>
          </>
        )}
      </div>
      <FolderActionDialogs action={folderAction} onClose={() => setFolderAction(null)} tree={state.listFolders} userId={user?.id} texts={ORGANISER_TEXTS} />
      {environmentAction?.kind === "edit" && (
        <UpdateEnvironmentModal environment={environmentAction.environment} openUpdate setOpenUpdate={(o: boolean) => !o && setEnvironmentAction(null)} />
      )}
      {environmentAction?.kind === "delete" && <DeleteEnvironmentConfirm environment={environmentAction.environment} open onOpenChange={(o) => !o && setEnvironmentAction(null)} />}
    </PageShell>
  );
}
