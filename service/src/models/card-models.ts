import type { Db } from "../db/database.js";

export interface CardModelRow {
  id: number;
  enterprise_id: number;
  environment_id: number;
  card_id: number;
  name: string;
  icon: string;
  is_default: number;
  created_by: number | null;
  created_at: string;
  updated_at: string;
}

export function cardModelById(db: Db, id: number): CardModelRow | undefined {
  return db.prepare("SELECT * FROM card_models WHERE id = ?").get(id) as CardModelRow | undefined;
}

export function cardModelOfCard(db: Db, cardId: number): CardModelRow | undefined {
  return db.prepare("SELECT * FROM card_models WHERE card_id = ?").get(cardId) as CardModelRow | undefined;
}

/** An environment's templates; each is named by its card's title, which task details edits. */
export function cardModelsOf(db: Db, environmentId: number): CardModelRow[] {
  return db
    .prepare(
      `SELECT m.id, m.enterprise_id, m.environment_id, m.card_id, COALESCE(NULLIF(c.title, ''), m.name) AS name, m.icon, m.is_default,
         m.created_by, m.created_at, m.updated_at
       FROM card_models m JOIN cards c ON c.id = m.card_id WHERE m.environment_id = ? AND c.deleted_at IS NULL ORDER BY name COLLATE NOCASE, m.id`,
    )
    .all(environmentId) as CardModelRow[];
}

export function insertCardModel(
  db: Db,
  m: { enterpriseId: number; environmentId: number; cardId: number; name: string; icon?: string; createdBy: number; stamp: string },
): number {
  return Number(
    db
      .prepare(
        `INSERT INTO card_models (enterprise_id, environment_id, card_id, name, icon, created_by, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(m.enterpriseId, m.environmentId, m.cardId, m.name, m.icon ?? "file-text", m.createdBy, m.stamp, m.stamp).lastInsertRowid,
  );
}

/** Makes a template the environment's only default one. */
export function setDefaultCardModel(db: Db, model: CardModelRow, stamp: string): void {
  clearDefaultCardModel(db, model.environment_id, stamp);
  db.prepare("UPDATE card_models SET is_default = 1, updated_at = ? WHERE id = ?").run(stamp, model.id);
}

export function clearDefaultCardModel(db: Db, environmentId: number, stamp: string): void {
  db.prepare("UPDATE card_models SET is_default = 0, updated_at = ? WHERE environment_id = ? AND is_default = 1").run(stamp, environmentId);
}

/** The environment of the template a card (or the task above it) is the pattern of. */
export function templateEnvironmentOfTree(db: Db, cardId: number): number | undefined {
  return db
    .prepare(
      `WITH RECURSIVE up(id, depth) AS (
         SELECT ?, 0
         UNION ALL SELECT c.parent_card_id, up.depth + 1 FROM cards c JOIN up ON c.id = up.id
         WHERE c.parent_card_id IS NOT NULL AND up.depth < 1000
       )
       SELECT m.environment_id FROM card_models m JOIN up ON m.card_id = up.id ORDER BY up.depth LIMIT 1`,
    )
    .pluck()
    .get(cardId) as number | undefined;
}
