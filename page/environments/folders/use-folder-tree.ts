// The folder tree as the sidebar and the organiser show it: order, open
// state and the drags that change them.
import { useCallback, useMemo, useRef, useState } from "react";
import { useLocation } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import {
  closestCenter,
  MeasuringStrategy,
  PointerSensor,
  pointerWithin,
  useSensor,
  useSensors,
  type CollisionDetection,
  type DragEndEvent,
  type DragOverEvent,
  type DragStartEvent,
  type Modifier,
} from "@dnd-kit/core";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import { toast } from "../../core/ui";
import { layoutNavKey, readLayoutNav, writeLayoutNav } from "../../layout";
import type { Environment } from "../environment";
import { foldersKey, invalidateFolderTrees, useFoldersQuery, type Folder, type FolderTree } from "../operations/folder-tree";
import { moveFolderItem, updateSidebarStyle } from "./folder-api";
import {
  byPlace,
  dropOutcome,
  environmentKey,
  folderKey,
  folderOpenState,
  folderPlace,
  placeInFolder,
  rootEnvironmentPlace,
  withFolderOpen,
  type DropMode,
  type SidebarStyle,
} from "./sidebar-style";

/** Drags move vertically only. */
export const verticalOnly: Modifier = ({ transform }) => ({ ...transform, x: 0 });

/** The droppable under the pointer, else the one closest to the dragged item. */
export const collisionDetectionStrategy: CollisionDetection = (args) => {
  const under = pointerWithin(args);
  return under.length > 0 ? under : closestCenter(args);
};

export const measuring = { droppable: { strategy: MeasuringStrategy.Always } };

/** Where the pointer lay in the target's row at the drop, 0 at its top. */
function pointerFraction(event: DragEndEvent): number | undefined {
  const start = event.activatorEvent as PointerEvent | null;
  const rect = event.over?.rect;
  if (!start || typeof start.clientY !== "number" || !rect || rect.height <= 0) return undefined;
  return (start.clientY + event.delta.y - rect.top) / rect.height;
}

const hasStyle = (style: SidebarStyle | undefined) => style !== undefined && Object.keys(style).length > 0;

export interface FolderTreeOptions {
  mode: DropMode;
  rootZone: string;
  /** The organiser starts every folder open and keeps that only in the page. */
  transientOpenState?: boolean;
  /** Start a drag after the pointer moved this far. */
  dragDistance: number;
  canDrag: boolean;
}

export function useFolderTree({ mode, rootZone, transientOpenState = false, dragDistance, canDrag }: FolderTreeOptions) {
  const client = useQueryClient();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const { pathname } = useLocation();
  const companyId = enterprise?.id;
  const userId = user?.id;
  const query = useFoldersQuery(companyId, userId);
  const tree = query.data ?? null;
  const style = useMemo(() => tree?.sidebar_style ?? {}, [tree]);
  const navKey = layoutNavKey(userId, companyId);
  const key = foldersKey(String(companyId), String(userId));

  const sortedFolders = useMemo(() => byPlace(tree?.folders ?? [], (f) => folderPlace(style, f.id)), [tree, style]);
  const sortedEnvironments = useMemo(() => byPlace(tree?.environments ?? [], (e) => rootEnvironmentPlace(style, e.id)), [tree, style]);
  const getSortedFolderEnvironments = useCallback(
    (folder: Folder) => byPlace(folder.environments, (e) => placeInFolder(style, folder.id, environmentKey(e.id))),
    [style],
  );
  /** A top-level folder's own sub-folders keep the service's order; deeper ones follow their parent's `sort`. */
  const getSortedChildren = useCallback(
    (folder: Folder, depth: number) => (depth === 0 || mode === "organiser" ? folder.children : byPlace(folder.children, (c) => placeInFolder(style, folder.id, folderKey(c.id)))),
    [style, mode],
  );

  // ---- open state ------------------------------------------------------------------
  const [localOpen, setLocalOpen] = useState<Record<string, boolean>>({});
  const storedOpen = useMemo<Record<string, boolean>>(() => {
    if (transientOpenState) return {};
    if (!tree || !hasStyle(tree.sidebar_style)) return readLayoutNav(navKey).openFoldersById;
    const out: Record<string, boolean> = {};
    const visit = (f: Folder) => {
      const open = folderOpenState(style, f.id);
      if (open !== undefined) out[String(f.id)] = open;
      f.children.forEach(visit);
    };
    tree.folders.forEach(visit);
    return out;
  }, [tree, style, navKey, transientOpenState]);

  const routeInside = useCallback(
    (folder: Folder): boolean => {
      if (pathname.includes(`/f/${folder.id}`)) return true;
      const holds = (f: Folder): boolean => f.environments.some((e) => pathname.includes(`/e/${e.uuid}/`)) || f.children.some(holds);
      return holds(folder);
    },
    [pathname],
  );

  const isFolderOpen = useCallback(
    (folder: Folder) => localOpen[String(folder.id)] ?? storedOpen[String(folder.id)] ?? (transientOpenState ? true : routeInside(folder)),
    [localOpen, storedOpen, routeInside, transientOpenState],
  );

  const saveStyle = useCallback(
    async (next: SidebarStyle) => {
      client.setQueryData<FolderTree | null>(key, (old) => (old ? { ...old, sidebar_style: next } : old));
      try {
        const saved = await updateSidebarStyle(next);
        client.setQueryData<FolderTree | null>(key, (old) => (old ? { ...old, sidebar_style: saved } : old));
      } catch (error) {
        // The order on screen must not claim a save that did not happen.
        console.error("Failed to save the folder order:", error);
        toast.error("Não foi possível salvar a ordem das pastas");
        void invalidateFolderTrees(client, companyId);
      }
    },
    [client, key, companyId],
  );

  const toggleFolder = useCallback(
    (folder: Folder) => {
      const open = !isFolderOpen(folder);
      setLocalOpen((current) => {
        const next = { ...storedOpen, ...current, [String(folder.id)]: open };
        if (!transientOpenState) writeLayoutNav(navKey, { openFoldersById: next });
        return next;
      });
      if (!transientOpenState) void saveStyle(withFolderOpen(client.getQueryData<FolderTree | null>(key)?.sidebar_style ?? style, folder.id, open));
    },
    [isFolderOpen, storedOpen, transientOpenState, navKey, saveStyle, client, key, style],
  );

  const setAllOpen = useCallback(
    (open: boolean) => {
      const next: Record<string, boolean> = {};
      const visit = (f: Folder) => {
        next[String(f.id)] = open;
        f.children.forEach(visit);
      };
      (tree?.folders ?? []).forEach(visit);
      setLocalOpen(next);
    },
    [tree],
  );

  // ---- drag and drop ---------------------------------------------------------------
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: dragDistance } }));
  const [activeDragId, setActiveDragId] = useState<string | null>(null);
  const [overId, setOverId] = useState<string | null>(null);
  const dragging = useRef(false);

  const clearDragState = useCallback(() => {
    dragging.current = false;
    setActiveDragId(null);
    setOverId(null);
  }, []);

  const handleDragStart = useCallback(
    (event: DragStartEvent) => {
      if (!canDrag) return;
      dragging.current = true;
      setActiveDragId(String(event.active.id));
    },
    [canDrag],
  );
  const handleDragOver = useCallback((event: DragOverEvent) => setOverId(event.over ? String(event.over.id) : null), []);

  /** The folder ringed as the nesting target while an environment is dragged over it. */
  const getDropIndicator = useCallback(
    (id: string): "nest" | "zone" | null => {
      if (!activeDragId || overId !== id) return null;
      if (id === rootZone) return "zone";
      return activeDragId.startsWith("ambiente_") && id.startsWith("folder_") ? "nest" : null;
    },
    [activeDragId, overId, rootZone],
  );

  const handleDragEnd = useCallback(
    (event: DragEndEvent) => {
      clearDragState();
      if (!canDrag || !tree) return;
      const current = client.getQueryData<FolderTree | null>(key)?.sidebar_style ?? style;
      const outcome = dropOutcome(String(event.active.id), event.over ? String(event.over.id) : null, {
        style: current,
        rootFolders: sortedFolders.map((f) => folderKey(f.id)),
        rootEnvironments: sortedEnvironments.map((e) => environmentKey(e.id)),
        folderEnvironments: Object.fromEntries(sortedFolders.map((f) => [folderKey(f.id), getSortedFolderEnvironments(f).map((e) => environmentKey(e.id))])),
        mode,
        rootZone,
        openState: (id) => {
          const folder = sortedFolders.find((f) => String(f.id) === id);
          return folder ? isFolderOpen(folder) : undefined;
        },
        pointer: pointerFraction(event),
      });
      if (!outcome) return;
      if (outcome.kind === "style") {
        void saveStyle(outcome.style);
        return;
      }
      moveFolderItem(outcome.environmentId, outcome.folderId, outcome.position)
        .catch((error: unknown) => {
          console.error("Failed to move the environment:", error);
          if (mode === "sidebar") toast.error("Erro ao mover item");
        })
        .finally(() => void invalidateFolderTrees(client, companyId));
    },
    [clearDragState, canDrag, tree, client, key, style, sortedFolders, sortedEnvironments, getSortedFolderEnvironments, mode, rootZone, isFolderOpen, saveStyle, companyId],
  );

  const counts = useMemo(() => {
    let folders = 0;
    let environments = tree?.environments.length ?? 0;
    const visit = (f: Folder) => {
      folders += 1;
      environments += f.environments.length;
      f.children.forEach(visit);
    };
    (tree?.folders ?? []).forEach(visit);
    return { folders, environments };
  }, [tree]);

  const allSortableIds = useMemo(
    () => [
      ...sortedFolders.flatMap((f) => [folderKey(f.id), ...f.environments.map((e) => environmentKey(e.id))]),
      ...sortedEnvironments.map((e) => environmentKey(e.id)),
    ],
    [sortedFolders, sortedEnvironments],
  );

  return {
    listFolders: tree,
    isLoadingFolders: query.isLoading,
    sidebarStyle: style,
    sortedFolders,
    sortedEnvironments,
    allSortableIds,
    getSortedFolderEnvironments,
    getSortedChildren,
    counts,
    isFolderOpen,
    toggleFolder,
    expandAll: () => setAllOpen(true),
    collapseAll: () => setAllOpen(false),
    sensors,
    collisionDetectionStrategy,
    activeDragId,
    getDropIndicator,
    handleDragStart,
    handleDragOver,
    handleDragEnd,
    clearDragState,
    isDragging: () => dragging.current,
  };
}

export type FolderTreeState = ReturnType<typeof useFolderTree>;

/** The favourite environments of the tree: the top-level folders' first, then the root's. */
export function favoritesOf(tree: FolderTree | null, sortedFolders: Folder[], sortedEnvironments: Environment[]): Environment[] {
  const ids = new Set((tree?.favorite_environments ?? []).map((e) => String(e.id)));
  const seen = new Set<string>();
  return [...sortedFolders.flatMap((f) => f.environments), ...sortedEnvironments].filter((e) => {
    const id = String(e.id);
    if (!ids.has(id) || seen.has(id)) return false;
    seen.add(id);
    return true;
  });
}
