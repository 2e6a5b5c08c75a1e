// Saved filter records: the environment's default filter per view and each
// person's session filters. The record is kept as the page sent it (JSON).
import type { Db } from "../db/database.js";

export const VIEW_KEYS = ["kanban", "list", "calendar", "grafic"] as const;
export type ViewKey = (typeof VIEW_KEYS)[number];

const parsed = (text: string | null): unknown => (text === null ? null : JSON.parse(text));

export function defaultFiltersOf(db: Db, environmentId: number) {
  const rows = db
    .prepare(
      `SELECT f.view, f.filter, f.updated_at, u.id AS user_id, u.name AS user_name
       FROM environment_default_filters f LEFT JOIN users u ON u.id = f.updated_by WHERE f.environment_id = ?`,
    )
    .all(environmentId) as { view: ViewKey; filter: string | null; updated_at: string; user_id: number | null; user_name: string | null }[];
  const set = Object.fromEntries(VIEW_KEYS.map((view) => [view, { filter: null as unknown, updated_at: null as string | null, updated_by: null as { id: number; name: string } | null }]));
  for (const row of rows) {
    set[row.view] = { filter: parsed(row.filter), updated_at: row.updated_at, updated_by: row.user_id === null ? null : { id: row.user_id, name: row.user_name ?? "" } };
  }
  return set;
}

export function saveDefaultFilter(db: Db, environmentId: number, view: ViewKey, filter: unknown, userId: number, stamp: string): void {
  db.prepare(
    `INSERT INTO environment_default_filters (environment_id, view, filter, updated_by, updated_at) VALUES (?, ?, ?, ?, ?)
     ON CONFLICT (environment_id, view) DO UPDATE SET filter = excluded.filter, updated_by = excluded.updated_by, updated_at = excluded.updated_at`,
  ).run(environmentId, view, filter === null ? null : JSON.stringify(filter), userId, stamp);
}

export function sessionFiltersOf(db: Db, environmentId: number, userId: number) {
  const rows = db
    .prepare("SELECT view, filters, updated_at FROM user_session_filters WHERE environment_id = ? AND user_id = ?")
    .all(environmentId, userId) as { view: ViewKey; filters: string | null; updated_at: string }[];
  const set = Object.fromEntries(VIEW_KEYS.map((view) => [view, { filters: null as unknown, updated_at: null as string | null }]));
  for (const row of rows) set[row.view] = { filters: parsed(row.filters), updated_at: row.updated_at };
  return set;
}

export function saveSessionFilters(db: Db, environmentId: number, userId: number, view: ViewKey, filters: unknown, stamp: string): void {
  db.prepare(
    `INSERT INTO user_session_filters (environment_id, user_id, view, filters, updated_at) VALUES (?, ?, ?, ?, ?)
     ON CONFLICT (environment_id, user_id, view) DO UPDATE SET filters = excluded.filters, updated_at = excluded.updated_at`,
  ).run(environmentId, userId, view, filters === null ? null : JSON.stringify(filters), stamp);
}

export interface CreatorRow {
  id: number;
  name: string;
  color: string | null;
  profile_photo_path: string | null;
}

const creatorWire = (row: CreatorRow) => ({ id: row.id, name: row.name, color: row.color, letter: (row.name[0] ?? "").toUpperCase(), photo: row.profile_photo_path });

/** The people who created live cards placed in the environment, by name. */
export function environmentCardCreators(db: Db, environmentId: number) {
  return (
    db
      .prepare(
        `SELECT DISTINCT u.id, u.name, u.color, u.profile_photo_path FROM users u
         JOIN cards c ON c.user_id = u.id JOIN card_pivots p ON p.card_id = c.id
         WHERE p.environment_id = ? AND c.deleted_at IS NULL ORDER BY u.name COLLATE NOCASE, u.id`,
      )
      .all(environmentId) as CreatorRow[]
  ).map(creatorWire);
}

/** The people who created live cards of the company that are members of it, by name. */
export function enterpriseCardCreators(db: Db, enterpriseId: number) {
  return (
    db
      .prepare(
        `SELECT DISTINCT u.id, u.name, u.color, u.profile_photo_path FROM users u
         JOIN cards c ON c.user_id = u.id JOIN enterprise_members m ON m.user_id = u.id AND m.enterprise_id = c.enterprise_id
         WHERE c.enterprise_id = ? AND c.deleted_at IS NULL AND c.private = 0 ORDER BY u.name COLLATE NOCASE, u.id`,
      )
      .all(enterpriseId) as CreatorRow[]
  ).map(creatorWire);
}
