import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import type { EnvironmentRow } from "./boards.js";
import { subtreeIds, trashCards } from "./card-writes.js";

export interface FolderRow {
  id: number;
  enterprise_id: number;
  user_id: number;
  name: string;
  emoji: string;
  color: string | null;
  parent_id: number | null;
  deleted_at: string | null;
  created_at: string;
  updated_at: string;
}

export interface NewEnvironment {
  enterpriseId: number;
  name: string;
  photo: string;
  color: string | null;
  permission: "public" | "private";
  folderId: number | null;
  ownerId: number;
}

/** A new environment with its creator as owner, placed after the company's others. */
export function insertOwnedEnvironment(db: Db, stamp: string, e: NewEnvironment): number {
  const sort = db.prepare("SELECT COALESCE(MAX(sort) + 1, 0) FROM environments WHERE enterprise_id = ?").pluck().get(e.enterpriseId) as number;
  const id = Number(
    db
      .prepare(
        `INSERT INTO environments (uuid, enterprise_id, name, photo, color, folder_id, permission, user_id, sort, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(randomUUID(), e.enterpriseId, e.name, e.photo, e.color, e.folderId, e.permission, e.ownerId, sort, stamp, stamp).lastInsertRowid,
  );
  db.prepare("INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, 'owner')").run(id, e.ownerId);
  return id;
}

export function updateEnvironmentRow(db: Db, e: EnvironmentRow): void {
  db.prepare("UPDATE environments SET name = ?, photo = ?, color = ?, folder_id = ?, updated_at = ? WHERE id = ?").run(
    e.name,
    e.photo,
    e.color,
    e.folder_id,
    e.updated_at,
    e.id,
  );
}

export function liveEnvironmentCount(db: Db, enterpriseId: number): number {
  return db.prepare("SELECT COUNT(*) FROM environments WHERE enterprise_id = ? AND deleted_at IS NULL").pluck().get(enterpriseId) as number;
}

export function softDeleteEnvironment(db: Db, id: number, stamp: string): void {
  db.prepare("UPDATE environments SET deleted_at = ?, updated_at = ? WHERE id = ?").run(stamp, stamp, id);
}

// ---- favourites -------------------------------------------------------------------

export function favoriteIdsOf(db: Db, userId: number): Set<number> {
  return new Set(db.prepare("SELECT environment_id FROM environment_favorites WHERE user_id = ?").pluck().all(userId) as number[]);
}

/** Flips the user's favourite mark on the environment and answers the new state. */
export function toggleFavorite(db: Db, environmentId: number, userId: number, stamp: string): boolean {
  const removed = db.prepare("DELETE FROM environment_favorites WHERE environment_id = ? AND user_id = ?").run(environmentId, userId).changes;
  if (removed > 0) return false;
  db.prepare("INSERT INTO environment_favorites (environment_id, user_id, created_at) VALUES (?, ?, ?)").run(environmentId, userId, stamp);
  return true;
}

// ---- board view ---------------------------------------------------------------------

export function setViewOfUser(db: Db, environmentId: number, userId: number, viewId: number): void {
  db.prepare(
    `INSERT INTO environment_view_users (environment_id, user_id, all_view_id) VALUES (?, ?, ?)
     ON CONFLICT (environment_id, user_id) DO UPDATE SET all_view_id = excluded.all_view_id`,
  ).run(environmentId, userId, viewId);
}

// ---- folders ------------------------------------------------------------------------

export function folderById(db: Db, id: number): FolderRow | undefined {
  return db.prepare("SELECT * FROM folders WHERE id = ? AND deleted_at IS NULL").get(id) as FolderRow | undefined;
}

export function foldersOfCompany(db: Db, enterpriseId: number): FolderRow[] {
  return db.prepare("SELECT * FROM folders WHERE enterprise_id = ? AND deleted_at IS NULL ORDER BY name COLLATE NOCASE, id").all(enterpriseId) as FolderRow[];
}

export function insertFolder(
  db: Db,
  stamp: string,
  f: { enterpriseId: number; userId: number; name: string; emoji: string; color: string | null; parentId: number | null },
): number {
  return Number(
    db
      .prepare(
        `INSERT INTO folders (enterprise_id, user_id, name, emoji, color, parent_id, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(f.enterpriseId, f.userId, f.name, f.emoji, f.color, f.parentId, stamp, stamp).lastInsertRowid,
  );
}

// ---- shared cards of a deleted environment ----------------------------------------------

export interface SharedCard {
  id: number;
  /** Where the card stays: its first placement outside the deleted environment. */
  destination: number;
  was_trashed: boolean;
  becomes_root_task: boolean;
}

/**
 * Cards of the environment that are also placed on another board: linked
 * into both, or a subtask of one of the environment's tasks placed on
 * another board on its own.
 */
export function sharedCardsOf(db: Db, environmentId: number): SharedCard[] {
  const inside = new Set<number>();
  for (const id of db.prepare("SELECT DISTINCT card_id FROM card_pivots WHERE environment_id = ?").pluck().all(environmentId) as number[]) {
    for (const below of subtreeIds(db, id)) inside.add(below);
  }
  const elsewhere = db.prepare("SELECT environment_id FROM card_pivots WHERE card_id = ? AND environment_id != ? ORDER BY default_environment DESC, id LIMIT 1");
  const card = db.prepare("SELECT parent_card_id, deleted_at FROM cards WHERE id = ?");
  const found = new Map<number, number>();
  for (const id of inside) {
    const destination = elsewhere.pluck().get(id, environmentId) as number | undefined;
    if (destination !== undefined) found.set(id, destination);
  }
  return [...found].map(([id, destination]) => {
    const row = card.get(id) as { parent_card_id: number | null; deleted_at: string | null };
    return {
      id,
      destination,
      was_trashed: row.deleted_at !== null,
      // its task stays behind with the deleted environment
      becomes_root_task: row.parent_card_id !== null && inside.has(row.parent_card_id) && !found.has(row.parent_card_id),
    };
  });
}

/**
 * Takes an environment's cards away with it. Shared cards either stay where
 * else they are placed (out of the trash, a subtask whose task goes becoming
 * a task) or go to the trash with the rest.
 */
export function removeEnvironmentCards(db: Db, environmentId: number, migrateShared: boolean, stamp: string): { kept: SharedCard[]; trashed: number[] } {
  const shared = migrateShared ? sharedCardsOf(db, environmentId) : [];
  const keep = new Set<number>();
  for (const c of shared) for (const below of subtreeIds(db, c.id)) keep.add(below);
  const trashed: number[] = [];
  for (const id of db.prepare("SELECT DISTINCT card_id FROM card_pivots WHERE environment_id = ?").pluck().all(environmentId) as number[]) {
    for (const below of subtreeIds(db, id)) if (!keep.has(below)) trashed.push(below);
  }
  trashCards(db, [...new Set(trashed)], stamp);
  for (const c of shared) {
    db.prepare("DELETE FROM card_pivots WHERE card_id = ? AND environment_id = ?").run(c.id, environmentId);
    const home = db.prepare("SELECT 1 FROM card_pivots WHERE card_id = ? AND default_environment = 1").get(c.id);
    if (!home) db.prepare("UPDATE card_pivots SET default_environment = 1 WHERE id = (SELECT id FROM card_pivots WHERE card_id = ? ORDER BY id LIMIT 1)").run(c.id);
    if (c.becomes_root_task) db.prepare("UPDATE cards SET parent_card_id = NULL WHERE id = ?").run(c.id);
    db.prepare("UPDATE cards SET deleted_at = NULL, updated_at = ? WHERE id = ?").run(stamp, c.id);
  }
  return { kept: shared, trashed };
}
