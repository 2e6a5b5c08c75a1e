// The folder a folder page shows, from the single-folder request or else the tree.
import { useQuery } from "@tanstack/react-query";

import { getFolder } from "../folders/folder-api";
import type { SelectedFolder } from "../folders/FolderProvider";
import { listFolders, type Folder } from "../operations/folder-tree";

export function folderEntryOf(folder: Folder | null | undefined): SelectedFolder | null {
  if (!folder || !folder.id) return null;
  return {
    id: folder.id,
    folder: { id: folder.id, name: folder.name, emoji: folder.emoji, environments: folder.environments, parent_id: folder.parent_id },
    environment: folder.environments[0] ?? ({} as Record<string, never>),
    breadcrumb: [],
  };
}

export async function loadFolderEntry(folderId: string, companyId: number, userId: number): Promise<SelectedFolder> {
  const single = await getFolder(folderId, companyId, userId).catch(() => null);
  const entry = folderEntryOf(single) ?? folderEntryOf((await listFolders(companyId, userId)).folders.find((f) => String(f.id) === folderId));
  if (!entry) throw new Error("Folder not found.");
  return entry;
}

export function useFolderEntry(companyId: number | undefined, userId: number | undefined, folderId: string | undefined) {
  return useQuery({
    queryKey: ["folder-by-id", companyId, userId, folderId],
    queryFn: () => loadFolderEntry(folderId!, companyId!, userId!),
    enabled: companyId !== undefined && userId !== undefined && folderId !== undefined,
    retry: false,
    refetchOnWindowFocus: false,
  });
}

