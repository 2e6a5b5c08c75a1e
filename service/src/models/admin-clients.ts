import type { Db } from "../db/database.js";
import { likePattern, pageOf, type PageRequest, type PagedAnswer } from "./back-office-lists.js";

export const SAC_STATUSES = ["novo_cliente", "em_atendimento", "follow_up", "concluido"] as const;
export type SacStatus = (typeof SAC_STATUSES)[number];
export const ONBOARDING_STAGES = ["verify_email", "verify_phone", "update_enterprise", "invite_member", "create_environment", "completed"] as const;
export type ClientOnboardingStage = (typeof ONBOARDING_STAGES)[number];

export interface ClientFilters {
  search?: string;
  status?: SacStatus;
  onboardingStage?: ClientOnboardingStage;
  createdFrom?: string;
  createdTo?: string;
}

export interface AdminClientRow {
  id: number;
  uuid: string;
  name: string;
  email: string;
  phone: string;
  enterprises_names: string;
  sac_status: SacStatus | null;
  onboarding_stage: ClientOnboardingStage;
  onboarding_completed_at: string | null;
  created_at: string;
}

/**
 * Every account that is not deleted, with its follow-up status and how far it
 * got: the address and phone first, then the onboarding of its first company
 * (one without onboarding counts as done). Two forms of one list: the first
 * company looked up row by row costs only what the page reads, while a filter
 * on the stage reads every row, where one grouped pass over the memberships is
 * cheaper.
 */
const PER_ROW = `
  WITH client AS (
    SELECT u.id, u.uuid, u.name, u.email, u.phone, u.created_at, f.sac_status,
      (SELECT MIN(m.enterprise_id) FROM enterprise_members m JOIN enterprises e ON e.id = m.enterprise_id
        WHERE m.user_id = u.id AND e.deleted_at IS NULL) AS first_company,
      u.email_verified_at, u.phone_verified_at
    FROM users u LEFT JOIN client_follow_ups f ON f.user_id = u.id
    WHERE u.deleted_at IS NULL
  ), staged AS (
    SELECT client.*,
      CASE
        WHEN email_verified_at IS NULL THEN 'verify_email'
        WHEN phone_verified_at IS NULL THEN 'verify_phone'
        WHEN first_company IS NULL THEN 'update_enterprise'
        ELSE COALESCE((SELECT o.stage FROM onboardings o WHERE o.enterprise_id = first_company), 'completed')
      END AS onboarding_stage,
      (SELECT o.completed_at FROM onboardings o WHERE o.enterprise_id = first_company) AS onboarding_completed_at
    FROM client
  )`;
const GROUPED = `
  WITH first_company AS (
    SELECT m.user_id, MIN(m.enterprise_id) AS enterprise_id
    FROM enterprise_members m JOIN enterprises e ON e.id = m.enterprise_id AND e.deleted_at IS NULL
    GROUP BY m.user_id
  ), staged AS (
    SELECT u.id, u.uuid, u.name, u.email, u.phone, u.created_at, f.sac_status,
      CASE
        WHEN u.email_verified_at IS NULL THEN 'verify_email'
        WHEN u.phone_verified_at IS NULL THEN 'verify_phone'
        WHEN fc.enterprise_id IS NULL THEN 'update_enterprise'
        ELSE COALESCE(o.stage, 'completed')
      END AS onboarding_stage,
      o.completed_at AS onboarding_completed_at
    FROM users u
    LEFT JOIN client_follow_ups f ON f.user_id = u.id
    LEFT JOIN first_company fc ON fc.user_id = u.id
    LEFT JOIN onboardings o ON o.enterprise_id = fc.enterprise_id
    WHERE u.deleted_at IS NULL
  )`;

const SELECT = `id, uuid, name, email, phone, created_at, sac_status, onboarding_stage, onboarding_completed_at,
  COALESCE((SELECT group_concat(name, ', ') FROM (SELECT e.name FROM enterprise_members m JOIN enterprises e ON e.id = m.enterprise_id
    WHERE m.user_id = staged.id AND e.deleted_at IS NULL ORDER BY e.name)), '') AS enterprises_names`;

export function listClients(db: Db, filters: ClientFilters, page: PageRequest): PagedAnswer<AdminClientRow> {
  const where: string[] = [];
  const args: unknown[] = [];
  if (filters.search) {
    where.push("(name LIKE ? ESCAPE '\\' OR email LIKE ? ESCAPE '\\' OR phone LIKE ? ESCAPE '\\')");
    const pattern = likePattern(filters.search);
    args.push(pattern, pattern, pattern);
  }
  // a client without a row is a new client
  if (filters.status) {
    where.push("COALESCE(sac_status, 'novo_cliente') = ?");
    args.push(filters.status);
  }
  if (filters.onboardingStage) {
    where.push("onboarding_stage = ?");
    args.push(filters.onboardingStage);
  }
  if (filters.createdFrom) {
    where.push("created_at >= ?");
    args.push(filters.createdFrom);
  }
  if (filters.createdTo) {
    where.push("created_at < date(?, '+1 day')");
    args.push(filters.createdTo);
  }
  const from = `FROM staged${where.length ? ` WHERE ${where.join(" AND ")}` : ""}`;
  return pageOf<AdminClientRow>(db, { with: filters.onboardingStage ? GROUPED : PER_ROW, select: SELECT, from, order: "created_at DESC, id DESC" }, args, page);
}

export function clientExists(db: Db, id: number): boolean {
  return db.prepare("SELECT 1 FROM users WHERE id = ? AND deleted_at IS NULL").get(id) !== undefined;
}

export function setFollowUp(db: Db, userId: number, status: SacStatus, staffId: number, at: string): void {
  db.prepare(
    `INSERT INTO client_follow_ups (user_id, sac_status, updated_by, updated_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (user_id) DO UPDATE SET sac_status = excluded.sac_status, updated_by = excluded.updated_by, updated_at = excluded.updated_at`,
  ).run(userId, status, staffId, at);
}
