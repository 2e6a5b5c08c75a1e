import { useContext, useRef, useState, type ReactNode } from "react";
import { Link, useLocation, useNavigate } from "react-router";
import { useTranslation } from "react-i18next";
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { SortableContext, useSortable, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { ChevronRight, Folder as FolderClosed, FolderOpen, MoreHorizontal, Plus } from "lucide-react";
import { useAuth } from "../../auth";
import { useEnterpriseContext, useEnterpriseRole } from "../../companies";
import { environmentShareLink } from "../../core/links/share-links";
import { useSidebar } from "../../core/sidebar";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Skeleton, toast } from "../../core/ui";
import { lastEnvironmentRoute, layoutNavKey, readLayoutNav } from "../../layout";
import type { Environment } from "../environment";
import { EnvironmentContext } from "../environment-context";
import { DeleteEnvironmentConfirm } from "../operations/DeleteEnvironmentDialog";
import { openEnvironmentCreation } from "../operations/environment-dialogs";
import { IconBadge } from "../operations/EnvironmentIcon";
import type { Folder } from "../operations/folder-tree";
import { UpdateEnvironmentModal } from "../operations/UpdateEnvironmentModal";
import { environmentMembersQuery } from "../sharing/members-api";
import { TemplatePendingRows } from "../templates/TemplatePendingRows";
import { openEnvironmentShare } from "../sharing/share-request";
import { FolderActionDialogs, type FolderAction } from "./folder-actions";
import { environmentKey, folderKey } from "./sidebar-style";
import { favoritesOf, useFolderTree, type FolderTreeState } from "./use-folder-tree";
import { FolderDragContext } from "./FolderDragContext";

const ROOT_ZONE = "root-folders-dropzone";
/** Below a top-level folder, four levels are shown. */
const DEEPEST = 4;

const SIDEBAR_TEXTS = {
  subfolderDone: "Subpasta criada",
  subfolderFailed: "Erro ao criar subpasta",
  newDone: "Pasta cadastrada com sucesso!",
  moveDone: "Pasta movida",
  moveFailed: "Erro ao mover pasta",
};

/** An environment's member list ahead of opening it: at most once per 15 s, never twice at once. */
function prefetchMembers(client: QueryClient, environmentId: number) {
  const options = environmentMembersQuery(environmentId);
  const state = client.getQueryState(options.queryKey);
  if (state?.fetchStatus === "fetching" || (state && Date.now() - state.dataUpdatedAt < 15_000)) return;
  void client.prefetchQuery({ ...options, staleTime: 15_000 });
}

type EnvironmentAction = { kind: "edit" | "delete"; environment: Environment };

interface TreeProps {
  state: FolderTreeState;
  canManage: boolean;
  onFolderAction: (action: FolderAction) => void;
  onEnvironmentAction: (action: EnvironmentAction) => void;
  onOpen: (environment: Environment, topFolder: Folder | null) => void;
}

function Sortable({ id, children, className }: { id: string; children: (handle: { attributes: object; listeners: object | undefined; dragging: boolean }) => ReactNode; className?: string }) {
  const { setNodeRef, attributes, listeners, transform, transition, isDragging } = useSortable({ id });
  return (
    <div ref={setNodeRef} data-sortable-id={id} style={{ transform: CSS.Translate.toString(transform), transition }} className={cn(className, isDragging && "opacity-50")}>
      {children({ attributes, listeners, dragging: isDragging })}
    </div>
  );
}

function MenuButton({ label, children }: { label: string; children: ReactNode }) {
  return (
    <DropdownMenu>
      <DropdownMenuTrigger
        aria-label={label}
        className="flex size-6 shrink-0 items-center justify-center rounded text-muted-foreground opacity-60 hover:bg-accent hover:opacity-100"
        onPointerDown={(e) => e.stopPropagation()}
      >
        <MoreHorizontal className="size-4" aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">{children}</DropdownMenuContent>
    </DropdownMenu>
  );
}

function EnvironmentRow({ environment, topFolder, indent, props }: { environment: Environment; topFolder: Folder | null; indent: number; props: TreeProps }) {
  const { t } = useTranslation();
  const { pathname } = useLocation();
  const client = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  // The frame may be drawn without a current-environment provider (its own tests).
  const current = useContext(EnvironmentContext)?.environment ?? null;
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const active = pathname.includes(`/e/${environment.uuid}/`);
  const prefetch = () => {
    if (current?.id === environment.id) return;
    prefetchMembers(client, environment.id);
  };
  const cancel = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  };
  const copyLink = () => {
    if (!enterprise) return;
    navigator.clipboard.writeText(environmentShareLink(enterprise.uuid, environment.uuid)).then(
      () => toast.success(t("link_copied_successfully", "Link copiado com sucesso!")),
      () => toast.error(t("error_copying", "Erro ao copiar")),
    );
  };
  return (
    <Sortable id={environmentKey(environment.id)}>
      {({ attributes, listeners }) => (
        <div
          data-slot="sidebar-environment"
          data-environment-id={environment.id}
          data-active={active || undefined}
          className={cn("group flex h-8 items-center gap-1.5 rounded-md pr-1 text-sm hover:bg-accent", active && "bg-accent font-medium")}
          style={{ paddingLeft: 8 + indent }}
          onPointerEnter={() => {
            cancel();
            timer.current = setTimeout(prefetch, 1500);
          }}
          onPointerLeave={cancel}
        >
          <button
            type="button"
            className="flex min-w-0 flex-1 items-center gap-2 text-left"
            onFocus={prefetch}
            onClick={() => {
              prefetch();
              props.onOpen(environment, topFolder);
            }}
            {...attributes}
            {...listeners}
          >
            <IconBadge photo={environment.photo ?? ""} color={environment.color ?? null} name={environment.name} size="xs" />
            <span className="truncate">{environment.name}</span>
          </button>
          <MenuButton label={`Opções do ambiente ${environment.name}`}>
            {environment.can_manage === true && (
              <>
                <DropdownMenuItem onSelect={() => props.onEnvironmentAction({ kind: "edit", environment })}>{t("edit_item", "Editar")}</DropdownMenuItem>
                <DropdownMenuItem onSelect={() => props.onEnvironmentAction({ kind: "delete", environment })}>{t("exclude_item", "Excluir")}</DropdownMenuItem>
              </>
            )}
            <DropdownMenuItem onSelect={() => openEnvironmentShare(environment)}>Compartilhar</DropdownMenuItem>
            <DropdownMenuItem onSelect={copyLink}>{t("copy_link", "Copiar link")}</DropdownMenuItem>
          </MenuButton>
        </div>
      )}
    </Sortable>
  );
}

function FolderRow({ folder, depth, topFolder, props }: { folder: Folder; depth: number; topFolder: Folder; props: TreeProps }) {
  const { t } = useTranslation();
  const { state, canManage } = props;
  const folderBeingDragged = state.activeDragId?.startsWith("folder_") ?? false;
  const open = state.isFolderOpen(folder) && !(depth === 0 && folderBeingDragged);
  const indent = depth === 0 ? 0 : 16 + 18 * (depth - 1);
  const environments = depth === 0 ? state.getSortedFolderEnvironments(folder) : state.getSortedFolderEnvironments(folder);
  const children = state.getSortedChildren(folder, depth);
  const deepest = depth >= DEEPEST;
  const nest = state.getDropIndicator(folderKey(folder.id)) === "nest";
  const addEnvironment = canManage && (
    <button
      type="button"
      className="flex h-8 w-full items-center gap-2 rounded-md text-xs text-muted-foreground hover:bg-accent"
      style={{ paddingLeft: 8 + indent + 22 }}
      onClick={() => openEnvironmentCreation({ folderId: folder.id })}
    >
      <Plus className="size-3.5" aria-hidden="true" />
      {t("add_environment", "Adicionar ambiente")}
    </button>
  );
  return (
    <div data-slot="sidebar-folder" data-folder-id={folder.id} data-open={open || undefined}>
      <Sortable id={folderKey(folder.id)}>
        {({ attributes, listeners }) => (
          <div
            className={cn("group flex h-8 items-center gap-1 rounded-md pr-1 text-sm hover:bg-accent", nest && "ring-2 ring-vorn-500")}
            style={{ paddingLeft: 4 + indent }}
          >
            <button
              type="button"
              className="flex min-w-0 flex-1 items-center gap-1.5 text-left"
              aria-expanded={open}
              onClick={() => !state.isDragging() && state.toggleFolder(folder)}
              {...attributes}
              {...listeners}
            >
              <ChevronRight className={cn("size-3.5 shrink-0 text-muted-foreground transition-transform", open && "rotate-90")} aria-hidden="true" />
              {folder.emoji ? (
                <span aria-hidden="true">{folder.emoji}</span>
              ) : open ? (
                <FolderOpen className="size-4 shrink-0" style={folder.color ? { color: folder.color } : undefined} aria-hidden="true" />
              ) : (
                <FolderClosed className="size-4 shrink-0" style={folder.color ? { color: folder.color } : undefined} aria-hidden="true" />
              )}
              <span className="truncate">{folder.name}</span>
            </button>
            {canManage && (
              <MenuButton label={`Opções da pasta ${folder.name}`}>
                <DropdownMenuItem onSelect={() => props.onFolderAction({ kind: "edit", folder })}>{t("edit_item", "Editar")}</DropdownMenuItem>
                {depth > 0 && (
                  <DropdownMenuItem onSelect={() => openEnvironmentCreation({ folderId: folder.id })}>{t("add_environment", "Adicionar ambiente")}</DropdownMenuItem>
                )}
                {!deepest && <DropdownMenuItem onSelect={() => props.onFolderAction({ kind: "subfolder", folder })}>Nova subpasta</DropdownMenuItem>}
                <DropdownMenuItem onSelect={() => props.onFolderAction({ kind: "move", folder })}>Mover para...</DropdownMenuItem>
                <DropdownMenuItem onSelect={() => props.onFolderAction({ kind: "delete", folder })}>{t("exclude_item", "Excluir")}</DropdownMenuItem>
              </MenuButton>
            )}
          </div>
        )}
      </Sortable>
      {open && !deepest && (
        <div className="flex flex-col">
          <SortableContext items={environments.map((e) => environmentKey(e.id))} strategy={verticalListSortingStrategy}>
            {environments.map((e) => (
              <EnvironmentRow key={e.id} environment={e} topFolder={topFolder} indent={indent + 22} props={props} />
            ))}
          </SortableContext>
          {depth === 0 && addEnvironment}
          <SortableContext items={children.map((c) => folderKey(c.id))} strategy={verticalListSortingStrategy}>
            {children.map((child) => (
              <FolderRow key={child.id} folder={child} depth={depth + 1} topFolder={topFolder} props={props} />
            ))}
          </SortableContext>
        </div>
      )}
    </div>
  );
}

function RootZone({ children, active }: { children: ReactNode; active: boolean }) {
  const { setNodeRef, isOver } = useSortable({ id: ROOT_ZONE, disabled: { draggable: true } });
  return (
    <div ref={setNodeRef} data-slot="root-folders-dropzone" className={cn("flex flex-col rounded-md", active && "min-h-[300px]", active && isOver && "ring-2 ring-vorn-500")}>
      {children}
    </div>
  );
}

/** The environments of the company in the sidebar: favourites, then the folder tree. */
export function SidebarFolderTree() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const environmentContext = useContext(EnvironmentContext);
  const handleEnvironmentChange = (next: Environment) => environmentContext?.handleEnvironmentChange(next);
  const role = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const canManage = role.data !== undefined && role.data !== null && !role.isMember;
  const { state: sidebarState } = useSidebar();
  const state = useFolderTree({ mode: "sidebar", rootZone: ROOT_ZONE, dragDistance: 8, canDrag: true });
  const [folderAction, setFolderAction] = useState<FolderAction | null>(null);
  const [environmentAction, setEnvironmentAction] = useState<EnvironmentAction | null>(null);

  const open = (environment: Environment, topFolder: Folder | null) => {
    if (!enterprise) return;
    const target =
      lastEnvironmentRoute(enterprise.uuid, environment.uuid, readLayoutNav(layoutNavKey(user?.id, enterprise.id))) ?? `/c/${enterprise.uuid}/e/${environment.uuid}/k`;
    if (target === pathname) return;
    handleEnvironmentChange({
      ...environment,
      ...(topFolder ? { folder_id: topFolder.id, breadcrumb: [{ id: topFolder.id, name: topFolder.name, type: "FOLDER" }] } : {}),
    });
    void navigate(target);
  };
  const props: TreeProps = { state, canManage, onFolderAction: setFolderAction, onEnvironmentAction: setEnvironmentAction, onOpen: open };

  if (sidebarState === "collapsed") {
    return (
      <div data-slot="sidebar-folder-icons" className="flex flex-col items-center gap-1">
        {state.sortedFolders.map((folder) => (
          <Link key={folder.id} to={`/c/${enterprise?.uuid}/f/${folder.id}`} aria-label={folder.name} title={folder.name} className="flex size-8 items-center justify-center rounded-md hover:bg-accent">
            {folder.emoji || <FolderClosed className="size-4" aria-hidden="true" />}
          </Link>
        ))}
      </div>
    );
  }
  if (state.isLoadingFolders) {
    return (
      <div data-slot="sidebar-tree-loading" className="flex flex-col gap-1 px-2">
        {[0, 1, 2].map((i) => (
          <Skeleton key={i} className="h-7 w-full" />
        ))}
      </div>
    );
  }
  const favorites = favoritesOf(state.listFolders, state.sortedFolders, state.sortedEnvironments);
  return (
    <div data-slot="sidebar-tree" className="flex flex-col gap-2 px-2">
      {favorites.length > 0 && (
        <section data-slot="sidebar-favorites">
          <p className="px-2 py-1 text-xs font-medium text-muted-foreground">{t("favorites_text", "Favoritos")}</p>
          {favorites.map((environment) => (
            <button
              key={environment.id}
              type="button"
              className="flex h-8 w-full items-center gap-2 rounded-md px-2 text-left text-sm hover:bg-accent"
              onClick={() => {
                if (!enterprise) return;
                const target =
                  lastEnvironmentRoute(enterprise.uuid, environment.uuid, readLayoutNav(layoutNavKey(user?.id, enterprise.id))) ?? `/c/${enterprise.uuid}/e/${environment.uuid}/k`;
                if (target === pathname) return;
                handleEnvironmentChange(environment);
                void navigate(target);
              }}
            >
              <IconBadge photo={environment.photo ?? ""} color={environment.color ?? null} name={environment.name} size="xs" />
              <span className="truncate">{environment.name}</span>
            </button>
          ))}
        </section>
      )}
      <FolderDragContext state={state}>
        <RootZone active={state.activeDragId !== null}>
          <SortableContext items={state.sortedFolders.map((f) => folderKey(f.id))} strategy={verticalListSortingStrategy}>
            {state.sortedFolders.map((folder) => (
              <FolderRow key={folder.id} folder={folder} depth={0} topFolder={folder} props={props} />
            ))}
          </SortableContext>
          <SortableContext items={state.sortedEnvironments.map((e) => environmentKey(e.id))} strategy={verticalListSortingStrategy}>
            {state.sortedEnvironments.map((environment) => (
              <EnvironmentRow key={environment.id} environment={environment} topFolder={null} indent={0} props={props} />
            ))}
          </SortableContext>
        </RootZone>
      </FolderDragContext>
      <TemplatePendingRows />
      <FolderActionDialogs action={folderAction} onClose={() => setFolderAction(null)} tree={state.listFolders} userId={user?.id} texts={SIDEBAR_TEXTS} />
      {environmentAction?.kind === "edit" && (
        <UpdateEnvironmentModal environment={environmentAction.environment} openUpdate setOpenUpdate={(o: boolean) => !o && setEnvironmentAction(null)} />
      )}
      {environmentAction?.kind === "delete" && (
        <DeleteEnvironmentConfirm environment={environmentAction.environment} open onOpenChange={(o) => !o && setEnvironmentAction(null)} />
      )}
    </div>
  );
}
