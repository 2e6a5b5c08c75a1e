import type { Db } from "../db/database.js";
import { likePattern, pageOf, type PageRequest, type PagedAnswer } from "./back-office-lists.js";

export interface WorkspaceSummaryRow {
  id: number;
  uuid: string;
  name: string;
  color: string | null;
  members_count: number;
  owner_name: string | null;
  created_at: string;
}

export interface WorkspaceMemberRow {
  id: number;
  uuid: string;
  name: string;
  email: string;
  phone: string;
  role: string;
  joined_at: string;
}

const SUMMARY = `e.id, e.uuid, e.name, e.color, e.created_at,
  (SELECT COUNT(*) FROM enterprise_members m JOIN users u ON u.id = m.user_id WHERE m.enterprise_id = e.id AND u.deleted_at IS NULL) AS members_count,
  (SELECT u.name FROM users u WHERE u.id = e.owner_id) AS owner_name`;

/** Every company that is not deleted, newest first, matched on its name. */
export function listWorkspaces(db: Db, search: string | undefined, page: PageRequest): PagedAnswer<WorkspaceSummaryRow> {
  const args: unknown[] = [];
  let from = "FROM enterprises e WHERE e.deleted_at IS NULL";
  if (search) {
    from += " AND e.name LIKE ? ESCAPE '\\'";
    args.push(likePattern(search));
  }
  return pageOf<WorkspaceSummaryRow>(db, { select: SUMMARY, from, order: "e.created_at DESC, e.id DESC" }, args, page);
}

export function workspaceByUuid(db: Db, uuid: string): WorkspaceSummaryRow | undefined {
  return db.prepare(`SELECT ${SUMMARY} FROM enterprises e WHERE e.uuid = ? AND e.deleted_at IS NULL`).get(uuid) as WorkspaceSummaryRow | undefined;
}

/** The people of a company, owners first, then by the day they joined. */
export function workspaceMembers(db: Db, enterpriseId: number): WorkspaceMemberRow[] {
  return db
    .prepare(
      `SELECT u.id, u.uuid, u.name, u.email, u.phone, m.role, m.created_at AS joined_at
       FROM enterprise_members m JOIN users u ON u.id = m.user_id
       WHERE m.enterprise_id = ? AND u.deleted_at IS NULL
       ORDER BY CASE m.role WHEN 'owner' THEN 0 WHEN 'manager' THEN 1 ELSE 2 END, m.created_at, m.id`,
    )
    .all(enterpriseId) as WorkspaceMemberRow[];
}
