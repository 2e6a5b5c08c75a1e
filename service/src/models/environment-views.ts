import type { Db } from "../db/database.js";

export interface EnvironmentViewRow {
  id: number;
  environment_id: number;
  all_view_id: number;
  user_id: number | null;
  created_at: string;
}

export function viewRowsOf(db: Db, environmentId: number): EnvironmentViewRow[] {
  return db.prepare("SELECT * FROM environment_views WHERE environment_id = ? ORDER BY all_view_id, id").all(environmentId) as EnvironmentViewRow[];
}

export function viewRowById(db: Db, id: number): EnvironmentViewRow | undefined {
  return db.prepare("SELECT * FROM environment_views WHERE id = ?").get(id) as EnvironmentViewRow | undefined;
}

/** The environment's row of a view, made when it has none; answers the row. */
export function addViewRow(db: Db, environmentId: number, viewId: number, userId: number, stamp: string): EnvironmentViewRow {
  const known = db.prepare("SELECT * FROM environment_views WHERE environment_id = ? AND all_view_id = ? ORDER BY id LIMIT 1").get(environmentId, viewId) as
    | EnvironmentViewRow
    | undefined;
  if (known) return known;
  const id = Number(
    db.prepare("INSERT INTO environment_views (environment_id, all_view_id, user_id, created_at) VALUES (?, ?, ?, ?)").run(environmentId, viewId, userId, stamp)
      .lastInsertRowid,
  );
  return viewRowById(db, id)!;
}

export function deleteViewRow(db: Db, id: number): void {
  db.prepare("DELETE FROM environment_views WHERE id = ?").run(id);
}
