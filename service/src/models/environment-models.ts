import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import { containsPattern } from "./search.js";

export type ModelStatus = "pending" | "active";
export type ModelReview = "pending_approval" | "approved" | "rejected";

export interface ModelRow {
  id: number;
  uuid: string;
  enterprise_id: number | null;
  user_id: number | null;
  environment_id: number | null;
  name: string;
  description: string;
  icon: string;
  color: string | null;
  thumbnail: string | null;
  public: number;
  status: ModelStatus;
  review: ModelReview | null;
  save_cards: number;
  categories: string;
  views: string;
  pipelines: string;
  tags: string;
  cards: string;
  downloads_count: number;
  created_at: string;
  updated_at: string;
}

export interface ModelColumn {
  name: string;
  color: string | null;
}
export interface ModelLabel {
  name: string;
  color: string;
}
export interface ModelCard {
  title: string;
  column: number;
  priority: string | null;
}

/** Most cards a template keeps from its environment. */
export const MODEL_CARD_LIMIT = 10_000;

export function modelById(db: Db, id: number): ModelRow | undefined {
  return db.prepare("SELECT * FROM environment_models WHERE id = ?").get(id) as ModelRow | undefined;
}

export interface ModelListFilter {
  /** "public": the approved public catalogue plus the company's own; "my": the company's own. */
  filter: "public" | "my";
  enterpriseId: number;
  search: string;
  page: number;
  perPage: number;
}

export function listModels(db: Db, f: ModelListFilter): { rows: ModelRow[]; total: number } {
  const where =
    f.filter === "my"
      ? "m.enterprise_id = @enterpriseId"
      : "((m.public = 1 AND m.review = 'approved') OR m.enterprise_id = @enterpriseId)";
  const search = f.search === "" ? "" : "AND (m.name LIKE @pattern ESCAPE '\\' OR m.description LIKE @pattern ESCAPE '\\')";
  const params = { enterpriseId: f.enterpriseId, pattern: containsPattern(f.search), limit: f.perPage, offset: (f.page - 1) * f.perPage };
  const total = db.prepare(`SELECT COUNT(*) FROM environment_models m WHERE ${where} ${search}`).pluck().get(params) as number;
  const rows = db
    .prepare(`SELECT m.* FROM environment_models m WHERE ${where} ${search} ORDER BY m.downloads_count DESC, m.id DESC LIMIT @limit OFFSET @offset`)
    .all(params) as ModelRow[];
  return { rows, total };
}

/** Templates as staff list them: by moderation state, newest first. */
export function modelsUnderReview(db: Db, review: ModelReview | undefined): ModelRow[] {
  return db
    .prepare(`SELECT * FROM environment_models WHERE public = 1 ${review ? "AND review = ?" : ""} ORDER BY id DESC`)
    .all(...(review ? [review] : [])) as ModelRow[];
}

export interface NewModel {
  enterpriseId: number | null;
  userId: number | null;
  environmentId: number | null;
  name: string;
  description: string;
  icon: string;
  color: string | null;
  thumbnail: string | null;
  public: boolean;
  status: ModelStatus;
  saveCards: boolean;
  categories: string[];
  views: string[];
  pipelines: ModelColumn[];
  tags: ModelLabel[];
  cards: ModelCard[];
  stamp: string;
}

export function insertModel(db: Db, m: NewModel): number {
  return Number(
    db
      .prepare(
        `INSERT INTO environment_models (uuid, enterprise_id, user_id, environment_id, name, description, icon, color, thumbnail,
           public, status, review, save_cards, categories, views, pipelines, tags, cards, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(
        randomUUID(),
        m.enterpriseId,
        m.userId,
        m.environmentId,
        m.name,
        m.description,
        m.icon,
        m.color,
        m.thumbnail,
        m.public ? 1 : 0,
        m.status,
        m.public ? "pending_approval" : null,
        m.saveCards ? 1 : 0,
        JSON.stringify(m.categories),
        JSON.stringify(m.views),
        JSON.stringify(m.pipelines),
        JSON.stringify(m.tags),
        JSON.stringify(m.cards),
        m.stamp,
        m.stamp,
      ).lastInsertRowid,
  );
}

/** The finished shape of a template built in the background. */
export function completeModel(db: Db, id: number, shape: { pipelines: ModelColumn[]; cards: ModelCard[] }, stamp: string): void {
  db.prepare("UPDATE environment_models SET status = 'active', pipelines = ?, cards = ?, updated_at = ? WHERE id = ?").run(
    JSON.stringify(shape.pipelines),
    JSON.stringify(shape.cards),
    stamp,
    id,
  );
}

export interface ModelChange {
  name: string;
  description: string;
  public: boolean;
  categories: string[];
  icon: string;
  color: string | null;
}

/** Edits by its company; making a template public (again) sends it back to review. */
export function updateModel(db: Db, row: ModelRow, c: ModelChange, stamp: string): void {
  const review = c.public ? (row.public === 1 && row.review ? row.review : "pending_approval") : null;
  db.prepare(
    "UPDATE environment_models SET name = ?, description = ?, public = ?, review = ?, categories = ?, icon = ?, color = ?, updated_at = ? WHERE id = ?",
  ).run(c.name, c.description, c.public ? 1 : 0, review, JSON.stringify(c.categories), c.icon, c.color, stamp, row.id);
}

export function setModelReview(db: Db, id: number, review: ModelReview, stamp: string): void {
  db.prepare("UPDATE environment_models SET review = ?, updated_at = ? WHERE id = ?").run(review, stamp, id);
}

export function deleteModel(db: Db, id: number): void {
  db.prepare("DELETE FROM environment_models WHERE id = ?").run(id);
}

export function countDownload(db: Db, id: number): void {
  db.prepare("UPDATE environment_models SET downloads_count = downloads_count + 1 WHERE id = ?").run(id);
}

/** The columns and (up to the limit) the cards of an environment, as a template keeps them. */
export function environmentShape(db: Db, environmentId: number, withCards: boolean): { pipelines: ModelColumn[]; cards: ModelCard[] } {
  const columns = db
    .prepare("SELECT id, name, color FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort, id")
    .all(environmentId) as { id: number; name: string; color: string | null }[];
  const index = new Map(columns.map((c, i) => [c.id, i]));
  const cards = withCards
    ? (db
        .prepare(
          `SELECT c.title, c.priority, p.pipeline_id FROM card_pivots p JOIN cards c ON c.id = p.card_id
            WHERE p.environment_id = ? AND c.deleted_at IS NULL AND c.parent_card_id IS NULL AND c.checklist = 0
            ORDER BY p.pipeline_id, p.sort_card, p.id LIMIT ?`,
        )
        .all(environmentId, MODEL_CARD_LIMIT) as { title: string; priority: string | null; pipeline_id: number }[])
    : [];
  return {
    pipelines: columns.map((c) => ({ name: c.name, color: c.color })),
    cards: cards.filter((c) => index.has(c.pipeline_id)).map((c) => ({ title: c.title, priority: c.priority, column: index.get(c.pipeline_id)! })),
  };
}

export interface CategoryRow {
  id: number;
  name: string;
  slug: string;
  description: string | null;
  color: string | null;
  thumbnail: string | null;
  created_at: string;
  updated_at: string;
}

export function categories(db: Db): CategoryRow[] {
  return db.prepare("SELECT * FROM environment_model_categories ORDER BY name, id").all() as CategoryRow[];
}

export function categoryById(db: Db, id: number): CategoryRow | undefined {
  return db.prepare("SELECT * FROM environment_model_categories WHERE id = ?").get(id) as CategoryRow | undefined;
}

export function slugTaken(db: Db, slug: string, exceptId: number): boolean {
  return db.prepare("SELECT 1 FROM environment_model_categories WHERE slug = ? AND id <> ?").get(slug, exceptId) !== undefined;
}

export function insertCategory(db: Db, c: Omit<CategoryRow, "id" | "updated_at">): number {
  return Number(
    db
      .prepare("INSERT INTO environment_model_categories (name, slug, description, color, thumbnail, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
      .run(c.name, c.slug, c.description, c.color, c.thumbnail, c.created_at, c.created_at).lastInsertRowid,
  );
}

export function updateCategory(db: Db, c: CategoryRow): void {
  db.prepare("UPDATE environment_model_categories SET name = ?, slug = ?, description = ?, color = ?, thumbnail = ?, updated_at = ? WHERE id = ?").run(
    c.name,
    c.slug,
    c.description,
    c.color,
    c.thumbnail,
    c.updated_at,
    c.id,
  );
}

export function deleteCategory(db: Db, id: number): void {
  db.prepare("DELETE FROM environment_model_categories WHERE id = ?").run(id);
}
