import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import type { EnvironmentRole } from "./roles.js";
import { normalizeUuid } from "../wire.js";

export interface EnvironmentRow {
  id: number;
  uuid: string;
  enterprise_id: number;
  name: string;
  photo: string;
  color: string | null;
  folder_id: number | null;
  permission: "public" | "private";
  user_id: number;
  sort: number;
  deleted_at: string | null;
  created_at: string;
  updated_at: string;
  only_member?: number;
  wp_distribution_type?: string;
  wp_selected_users?: string;
  wp_notification_mode?: string;
}

export interface PipelineRow {
  id: number;
  uuid: string;
  environment_id: number;
  name: string;
  color: string | null;
  photo: string | null;
  hide: number;
  sort: number;
  column_order: string | null;
  only_responsable_card: number;
  deleted_at: string | null;
  created_at: string;
  updated_at: string;
  /** The company of the column's environment (joined in). */
  enterprise_id: number;
}

/** Columns with the company of their environment. */
const PIPELINE_SELECT = "SELECT p.*, e.enterprise_id FROM pipelines p JOIN environments e ON e.id = p.environment_id";

export function environmentById(db: Db, id: number): EnvironmentRow | undefined {
  return db.prepare("SELECT * FROM environments WHERE id = ?").get(id) as EnvironmentRow | undefined;
}

/** The role of the user's membership row in the environment, or undefined without one. */
export function environmentMemberRole(db: Db, environmentId: number, userId: number): EnvironmentRole | undefined {
  const row = db
    .prepare("SELECT role_environment FROM environment_members WHERE environment_id = ? AND user_id = ?")
    .get(environmentId, userId) as { role_environment: EnvironmentRole } | undefined;
  return row?.role_environment;
}

/** A column that is not deleted. */
export function pipelineById(db: Db, id: number): PipelineRow | undefined {
  return db.prepare(`${PIPELINE_SELECT} WHERE p.id = ? AND p.deleted_at IS NULL`).get(id) as PipelineRow | undefined;
}

/** A column, in the trash or not. */
export function anyPipelineById(db: Db, id: number): PipelineRow | undefined {
  return db.prepare(`${PIPELINE_SELECT} WHERE p.id = ?`).get(id) as PipelineRow | undefined;
}

export function pipelineByUuid(db: Db, uuid: string): PipelineRow | undefined {
  return db.prepare(`${PIPELINE_SELECT} WHERE p.uuid = ?`).get(normalizeUuid(uuid)) as PipelineRow | undefined;
}

export function updatePipeline(db: Db, p: PipelineRow): void {
  db.prepare("UPDATE pipelines SET name = ?, color = ?, photo = ?, sort = ?, updated_at = ? WHERE id = ?").run(
    p.name,
    p.color,
    p.photo,
    p.sort,
    p.updated_at,
    p.id,
  );
}

/** The live columns of an environment in board order, hidden ones included. */
export function pipelinesOf(db: Db, environmentId: number): PipelineRow[] {
  return db
    .prepare(`${PIPELINE_SELECT} WHERE p.environment_id = ? AND p.deleted_at IS NULL ORDER BY p.sort, p.id`)
    .all(environmentId) as PipelineRow[];
}

function parseUserIds(text: string | undefined): number[] {
  try {
    const parsed: unknown = JSON.parse(text ?? "[]");
    return Array.isArray(parsed) ? parsed.filter((id): id is number => Number.isInteger(id)) : [];
  } catch {
    return [];
  }
}

/** The `Environment` record with the caller's role in `user_permission`. */
export function toWireEnvironment(e: EnvironmentRow, roleEnvironment: string | null) {
  return {
    id: e.id,
    uuid: e.uuid,
    name: e.name,
    photo: e.photo,
    color: e.color,
    folder_id: e.folder_id,
    enterprise_id: e.enterprise_id,
    user_id: e.user_id,
    permission: e.permission,
    only_member: e.only_member ?? 0,
    wp_distribution_type: e.wp_distribution_type ?? "none",
    wp_selected_users: parseUserIds(e.wp_selected_users),
    wp_notification_mode: e.wp_notification_mode ?? "responsible_only",
    lead: false,
    is_favorite: false,
    role_environment: roleEnvironment,
    user_permission: roleEnvironment ? { role_environment: roleEnvironment } : null,
    deleted_at: e.deleted_at,
    created_at: e.created_at,
    updated_at: e.updated_at,
  };
}

function parseColumnOrder(text: string | null): unknown {
  if (text === null) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

/** The `Pipeline` (board column) record. */
export function toWirePipeline(p: PipelineRow) {
  return {
    id: p.id,
    uuid: p.uuid,
    environment_id: p.environment_id,
    name: p.name,
    color: p.color,
    photo: p.photo,
    enterprise_id: p.enterprise_id,
    hide: p.hide === 1 ? 1 : 0,
    sort: p.sort,
    column_order: parseColumnOrder(p.column_order),
    only_responsable_card: p.only_responsable_card === 1 ? 1 : 0,
    deleted_at: p.deleted_at,
    created_at: p.created_at,
    updated_at: p.updated_at,
  };
}

export function insertEnvironment(
  db: Db,
  stamp: string,
  e: { enterpriseId: number; name: string; photo: string; color: string | null; ownerId: number },
): number {
  const id = Number(
    db
      .prepare(
        `INSERT INTO environments (uuid, enterprise_id, name, photo, color, permission, user_id, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, 'public', ?, ?, ?)`,
      )
      .run(randomUUID(), e.enterpriseId, e.name, e.photo, e.color, e.ownerId, stamp, stamp).lastInsertRowid,
  );
  db.prepare("INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, 'owner')").run(id, e.ownerId);
  return id;
}

export function updateEnvironmentLook(db: Db, id: number, name: string, photo: string, color: string | null, stamp: string): void {
  db.prepare("UPDATE environments SET name = ?, photo = ?, color = ?, updated_at = ? WHERE id = ?").run(name, photo, color, stamp, id);
}

export function environmentHasCards(db: Db, id: number): boolean {
  return db.prepare("SELECT 1 FROM card_pivots WHERE environment_id = ? LIMIT 1").get(id) !== undefined;
}

export function deletePipeline(db: Db, id: number): void {
  db.prepare("DELETE FROM pipelines WHERE id = ?").run(id);
}

export function insertPipeline(
  db: Db,
  stamp: string,
  p: { environmentId: number; name: string; color: string | null; photo: string | null; sort: number },
): number {
  return Number(
    db
      .prepare(
        `INSERT INTO pipelines (uuid, environment_id, name, color, photo, hide, sort, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)`,
      )
      .run(randomUUID(), p.environmentId, p.name, p.color, p.photo, p.sort, stamp, stamp).lastInsertRowid,
  );
}
