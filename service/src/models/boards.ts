import type { Db } from "../db/database.js";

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
  deleted_at: string | null;
  created_at: string;
  updated_at: string;
}

export function environmentById(db: Db, id: number): EnvironmentRow | undefined {
  return db.prepare("SELECT * FROM environments WHERE id = ?").get(id) as EnvironmentRow | undefined;
}

export function pipelinesOf(db: Db, environmentId: number): PipelineRow[] {
  return db
    .prepare("SELECT * FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort, id")
    .all(environmentId) as PipelineRow[];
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
    only_member: 0,
    lead: false,
    is_favorite: false,
    role_environment: roleEnvironment,
    user_permission: roleEnvironment ? { role_environment: roleEnvironment } : null,
    deleted_at: e.deleted_at,
    created_at: e.created_at,
    updated_at: e.updated_at,
  };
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
    hide: p.hide === 1,
    sort: p.sort,
    deleted_at: p.deleted_at,
    created_at: p.created_at,
    updated_at: p.updated_at,
  };
}
