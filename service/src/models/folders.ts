import type { Db } from "../db/database.js";
import { foldersOfCompany, type FolderRow } from "./environment-operations.js";

export function renameFolder(db: Db, id: number, f: { name: string; emoji: string; color: string | null }, stamp: string): void {
  db.prepare("UPDATE folders SET name = ?, emoji = ?, color = ?, updated_at = ? WHERE id = ?").run(f.name, f.emoji, f.color, stamp, id);
}

/** The folder and every folder below it, the folder first. */
export function folderSubtree(db: Db, folder: FolderRow): number[] {
  const all = foldersOfCompany(db, folder.enterprise_id);
  const out = [folder.id];
  for (let i = 0; i < out.length; i++) for (const f of all) if (f.parent_id === out[i]) out.push(f.id);
  return out;
}

export function setFolderParent(db: Db, id: number, parentId: number | null, stamp: string): void {
  db.prepare("UPDATE folders SET parent_id = ?, updated_at = ? WHERE id = ?").run(parentId, stamp, id);
}

/** Deletes the folder with its sub-folders; their environments go to the root. */
export function deleteFolderTree(db: Db, folder: FolderRow, stamp: string): number[] {
  const ids = folderSubtree(db, folder);
  const drop = db.prepare("UPDATE folders SET deleted_at = ?, updated_at = ? WHERE id = ?");
  const release = db.prepare("UPDATE environments SET folder_id = NULL, updated_at = ? WHERE folder_id = ?");
  const moved: number[] = [];
  for (const id of ids) {
    moved.push(...(db.prepare("SELECT id FROM environments WHERE folder_id = ? AND deleted_at IS NULL").pluck().all(id) as number[]));
    release.run(stamp, id);
    drop.run(stamp, stamp, id);
  }
  return moved;
}

export function placeEnvironment(db: Db, environmentId: number, folderId: number | null, stamp: string): void {
  db.prepare("UPDATE environments SET folder_id = ?, updated_at = ? WHERE id = ?").run(folderId, stamp, environmentId);
}

export function sidebarStyleOf(db: Db, enterpriseId: number, userId: number): Record<string, unknown> {
  const text = db.prepare("SELECT style FROM sidebar_styles WHERE enterprise_id = ? AND user_id = ?").pluck().get(enterpriseId, userId) as string | undefined;
  return text ? (JSON.parse(text) as Record<string, unknown>) : {};
}

export function saveSidebarStyle(db: Db, enterpriseId: number, userId: number, style: Record<string, unknown>, stamp: string): void {
  db.prepare(
    `INSERT INTO sidebar_styles (enterprise_id, user_id, style, updated_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (enterprise_id, user_id) DO UPDATE SET style = excluded.style, updated_at = excluded.updated_at`,
  ).run(enterpriseId, userId, JSON.stringify(style), stamp);
}

