import type { Db } from "../db/database.js";
import { normalizeUuid } from "../wire.js";

export type FormStatus = "draft" | "published";
export type DistributionType = "none" | "round_robin" | "selected_round_robin" | "manual";

export interface FormRow {
  id: number;
  uuid: string;
  enterprise_id: number;
  user_id: number;
  name: string;
  description: string;
  status: FormStatus;
  stage: number;
  environment_id: number | null;
  pipeline_id: number | null;
  queue: number;
  distribution_type: DistributionType;
  selected_fields: string | null;
  domain: string;
  link: string;
  success_url: string;
  embed_urls: string;
  captcha: number;
  captcha_type: "cloudflare" | "google";
  public_token: string;
  private_token: string;
  theme: "light" | "dark";
  style: number;
  color: string | null;
  photo: string | null;
  created_at: string;
  updated_at: string;
}

/** The columns a write may change; anything else stays as stored. */
export type FormChange = Partial<
  Pick<
    FormRow,
    | "name"
    | "description"
    | "status"
    | "stage"
    | "environment_id"
    | "pipeline_id"
    | "queue"
    | "distribution_type"
    | "selected_fields"
    | "domain"
    | "link"
    | "success_url"
    | "embed_urls"
    | "captcha"
    | "captcha_type"
    | "public_token"
    | "private_token"
    | "theme"
    | "style"
    | "color"
    | "photo"
  >
>;

const CHANGEABLE = new Set<keyof FormChange>([
  "name",
  "description",
  "status",
  "stage",
  "environment_id",
  "pipeline_id",
  "queue",
  "distribution_type",
  "selected_fields",
  "domain",
  "link",
  "success_url",
  "embed_urls",
  "captcha",
  "captcha_type",
  "public_token",
  "private_token",
  "theme",
  "style",
  "color",
  "photo",
]);

/** A form of the company by its uuid; another company's form is not found. */
export function formByUuid(db: Db, enterpriseId: number, uuid: string): FormRow | undefined {
  return db.prepare("SELECT * FROM forms WHERE uuid = ? AND enterprise_id = ?").get(normalizeUuid(uuid), enterpriseId) as FormRow | undefined;
}

export function formById(db: Db, enterpriseId: number, id: number): FormRow | undefined {
  return db.prepare("SELECT * FROM forms WHERE id = ? AND enterprise_id = ?").get(id, enterpriseId) as FormRow | undefined;
}

export function formsOfCompany(db: Db, enterpriseId: number): FormRow[] {
  return db.prepare("SELECT * FROM forms WHERE enterprise_id = ? ORDER BY id").all(enterpriseId) as FormRow[];
}

export function insertForm(db: Db, row: { uuid: string; enterprise_id: number; user_id: number; stamp: string } & FormChange): number {
  const { uuid, enterprise_id, user_id, stamp, ...change } = row;
  const id = Number(
    db.prepare("INSERT INTO forms (uuid, enterprise_id, user_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)").run(uuid, enterprise_id, user_id, stamp, stamp).lastInsertRowid,
  );
  updateForm(db, id, change, stamp);
  return id;
}

export function updateForm(db: Db, id: number, change: FormChange, stamp: string): void {
  const keys = (Object.keys(change) as (keyof FormChange)[]).filter((key) => CHANGEABLE.has(key) && change[key] !== undefined);
  if (keys.length === 0) return;
  // the column names come from the fixed list above, never from the request
  const sets = keys.map((key) => `${key} = @${key}`).join(", ");
  db.prepare(`UPDATE forms SET ${sets}, updated_at = @stamp WHERE id = @id`).run({ ...Object.fromEntries(keys.map((key) => [key, change[key]])), stamp, id });
}

export function deleteForm(db: Db, id: number): void {
  db.prepare("DELETE FROM forms WHERE id = ?").run(id);
}

export function responsibleIdsOf(db: Db, formId: number): number[] {
  return db.prepare("SELECT user_id FROM form_responsibles WHERE form_id = ? ORDER BY user_id").pluck().all(formId) as number[];
}

export function setResponsibles(db: Db, formId: number, userIds: readonly number[]): void {
  db.prepare("DELETE FROM form_responsibles WHERE form_id = ?").run(formId);
  const add = db.prepare("INSERT OR IGNORE INTO form_responsibles (form_id, user_id) VALUES (?, ?)");
  for (const userId of userIds) add.run(formId, userId);
}

export function addResponsible(db: Db, formId: number, userId: number): void {
  db.prepare("INSERT OR IGNORE INTO form_responsibles (form_id, user_id) VALUES (?, ?)").run(formId, userId);
}

export interface FormFigures {
  total_cards: number;
  total_pings: number;
  last_ping_at: string | null;
}

/** Submissions and views from `since` on, and the latest view ever. */
export function formFigures(db: Db, formId: number, since: string): FormFigures {
  const cards = db
    .prepare(
      `SELECT COUNT(*) FROM form_submissions s JOIN cards c ON c.id = s.card_id
       WHERE s.form_id = ? AND c.deleted_at IS NULL AND c.created_at >= ?`,
    )
    .pluck()
    .get(formId, since) as number;
  const pings = db.prepare("SELECT COUNT(*) FROM form_views WHERE form_id = ? AND viewed_at >= ?").pluck().get(formId, since) as number;
  const last = db.prepare("SELECT MAX(viewed_at) FROM form_views WHERE form_id = ?").pluck().get(formId) as string | null;
  return { total_cards: cards, total_pings: pings, last_ping_at: last };
}

/** Submissions per day ("yyyy-MM-dd") from `since` on. */
export function submissionsPerDay(db: Db, formId: number, since: string): { day: string; count: number }[] {
  return db
    .prepare(
      `SELECT substr(c.created_at, 1, 10) AS day, COUNT(*) AS count FROM form_submissions s JOIN cards c ON c.id = s.card_id
       WHERE s.form_id = ? AND c.deleted_at IS NULL AND c.created_at >= ? GROUP BY day ORDER BY day`,
    )
    .all(formId, since) as { day: string; count: number }[];
}

export interface SubmissionCard {
  id: number;
  uuid: string;
  title: string;
  email: string;
  phone: string;
  created_at: string;
}

/** The live cards the form made, newest first. */
export function submissionCards(db: Db, formId: number): SubmissionCard[] {
  return db
    .prepare(
      `SELECT c.id, c.uuid, c.title, c.email, c.phone, c.created_at FROM form_submissions s JOIN cards c ON c.id = s.card_id
       WHERE s.form_id = ? AND c.deleted_at IS NULL ORDER BY c.created_at DESC, c.id DESC`,
    )
    .all(formId) as SubmissionCard[];
}

export function latestSubmissionAt(db: Db, formId: number): string | null {
  return db
    .prepare("SELECT MAX(c.created_at) FROM form_submissions s JOIN cards c ON c.id = s.card_id WHERE s.form_id = ? AND c.deleted_at IS NULL")
    .pluck()
    .get(formId) as string | null;
}

export function recordSubmission(db: Db, formId: number, cardId: number): void {
  db.prepare("INSERT INTO form_submissions (form_id, card_id) VALUES (?, ?)").run(formId, cardId);
}

export function recordView(db: Db, formId: number, at: string): void {
  db.prepare("INSERT INTO form_views (form_id, viewed_at) VALUES (?, ?)").run(formId, at);
}

/** Links a custom field to the form at a place, or moves it there. */
export function putFormInput(db: Db, formId: number, inputId: number, sort: number): void {
  db.prepare(
    `INSERT INTO form_inputs (form_id, input_card_id, sort) VALUES (?, ?, ?)
     ON CONFLICT (form_id, input_card_id) DO UPDATE SET sort = excluded.sort`,
  ).run(formId, inputId, sort);
}

export function formInputsOf(db: Db, formId: number): { input_card_id: number; sort: number }[] {
  return db.prepare("SELECT input_card_id, sort FROM form_inputs WHERE form_id = ? ORDER BY sort, input_card_id").all(formId) as { input_card_id: number; sort: number }[];
}

export interface FormPerson {
  id: number;
  name: string;
  email: string;
  color: string | null;
  profile_photo_path: string | null;
}

/** The chosen people of the form who still belong to its company. */
export function responsiblesOf(db: Db, form: Pick<FormRow, "id" | "enterprise_id">): FormPerson[] {
  return db
    .prepare(
      `SELECT u.id, u.name, u.email, u.color, u.profile_photo_path FROM form_responsibles r
       JOIN users u ON u.id = r.user_id JOIN enterprise_members m ON m.user_id = u.id AND m.enterprise_id = ?
       WHERE r.form_id = ? ORDER BY u.name, u.id`,
    )
    .all(form.enterprise_id, form.id) as FormPerson[];
}

/** Of these users, those who are members of the company. */
export function companyMemberIds(db: Db, enterpriseId: number, userIds: readonly number[]): number[] {
  if (userIds.length === 0) return [];
  const marks = userIds.map(() => "?").join(", ");
  return db.prepare(`SELECT user_id FROM enterprise_members WHERE enterprise_id = ? AND user_id IN (${marks})`).pluck().all(enterpriseId, ...userIds) as number[];
}
