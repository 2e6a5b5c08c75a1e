// The folder endpoints beyond listing and creating (../operations/folder-tree, creation-deps).
import { apiClient } from "../../core/api";
import type { Folder } from "../operations/folder-tree";
import { parseFolder } from "../operations/folder-tree";
import type { SidebarStyle } from "./sidebar-style";

export interface FolderChange {
  name: string;
  /** The folder's own parent: a rename never moves it. */
  parent_id: number | null;
  emoji: string;
  color?: string | null;
}

/** One folder; the answer holds it bare or wrapped once more under `folder`. */
export async function getFolder(id: number | string, companyId: number, userId: number): Promise<Folder | null> {
  const data = (await apiClient.get(`/folder/${id}`, { params: { enterprise_id: companyId, user_id: userId } })).data as { folder?: unknown } | null;
  const inner = data?.folder && typeof data.folder === "object" && "folder" in data.folder ? (data.folder as { folder: unknown }).folder : data?.folder;
  return inner ? parseFolder(inner) : null;
}

export async function updateFolder(id: number, change: FolderChange): Promise<void> {
  await apiClient.put(`/folder/${id}`, change);
}

export async function deleteFolder(id: number): Promise<void> {
  await apiClient.delete(`/folder/${id}`);
}

export async function moveFolderToFolder(folderId: number, targetId: number | null): Promise<void> {
  await apiClient.get("/folder/move-folder-to-folder", { params: { folder_id: folderId, folder_to_id: targetId === null ? "null" : targetId } });
}

export async function moveFolderItem(environmentId: number, targetFolderId: number | null, position: number): Promise<void> {
  await apiClient.post("/folder/move-item", { item_type: "environment", item_id: environmentId, target_folder_id: targetFolderId, position });
}

/** Saves the whole map; the answer's copy (under `data` or at the top) is the one kept. */
export async function updateSidebarStyle(style: SidebarStyle): Promise<SidebarStyle> {
  const data = (await apiClient.put("/folder/sidebar-style", { sidebar_style: style })).data as { data?: { sidebar_style?: unknown }; sidebar_style?: unknown } | null;
  const saved = data?.data?.sidebar_style ?? data?.sidebar_style;
  return saved && typeof saved === "object" ? (saved as SidebarStyle) : style;
}
