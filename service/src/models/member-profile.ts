import type { Db } from "../db/database.js";
import { notTemplateCard } from "./card-models.js";

const ACTIONS: Record<string, string> = { create: "created", update: "edited", delete: "deleted" };

/** The first `limit` rows whose card the viewer may see; the others are skipped, not counted. */
function firstVisible<T>(rows: T[], cardOf: (row: T) => number, visible: (cardId: number) => boolean, limit: number): T[] {
  const out: T[] = [];
  for (const row of rows) {
    if (out.length >= limit) break;
    if (visible(cardOf(row))) out.push(row);
  }
  return out;
}

/** The person's latest card changes in the company that the viewer may see, from the change log (card writes carry `changed_by`). */
export function recentActivityOf(db: Db, enterpriseId: number, userId: number, limit: number, visible: (cardId: number) => boolean) {
  const rows = db
    .prepare(
      `SELECT l.op, l.created_at, c.title, c.id AS card_id FROM change_log l JOIN cards c ON c.id = l.entity_id
       WHERE l.entity = 'cards' AND l.enterprise_id = ? AND json_extract(l.payload, '$.changed_by') = ?
       ORDER BY l.seq DESC`,
    )
    .all(enterpriseId, userId) as { op: string; created_at: string; title: string; card_id: number }[];
  return firstVisible(rows, (r) => r.card_id, visible, limit).map((r) => ({ action: ACTIONS[r.op] ?? r.op, target_name: r.title, created_at: r.created_at }));
}

/** The cards the person answers for or created that the viewer may see, most recently changed first, with their home environment. */
export function recentCardsOf(db: Db, enterpriseId: number, userId: number, limit: number, visible: (cardId: number) => boolean) {
  const rows = db
    .prepare(
      `SELECT c.id, c.title, c.updated_at,
         (SELECT e.name FROM card_pivots p JOIN environments e ON e.id = p.environment_id
          WHERE p.card_id = c.id ORDER BY p.default_environment DESC, p.id LIMIT 1) AS environment_name
       FROM cards c
       WHERE c.enterprise_id = ? AND c.deleted_at IS NULL AND ${notTemplateCard("c")}
         AND (c.user_id = ? OR EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id AND r.user_id = ?))
       ORDER BY c.updated_at DESC, c.id DESC`,
    )
    .all(enterpriseId, userId, userId) as { id: number; title: string; updated_at: string; environment_name: string | null }[];
  return firstVisible(rows, (r) => r.id, visible, limit);
}

/** People who answer for the same cards as the person, most shared cards first. */
export function collaboratorsOf(db: Db, enterpriseId: number, userId: number, limit: number) {
  return db
    .prepare(
      `SELECT u.id AS user_id, u.name, u.profile_photo_path AS avatar
       FROM card_responsables mine
       JOIN card_responsables other ON other.card_id = mine.card_id AND other.user_id <> mine.user_id
       JOIN cards c ON c.id = mine.card_id AND c.enterprise_id = ? AND c.deleted_at IS NULL
       JOIN enterprise_members m ON m.enterprise_id = c.enterprise_id AND m.user_id = other.user_id
       JOIN users u ON u.id = other.user_id
       WHERE mine.user_id = ? GROUP BY u.id ORDER BY COUNT(*) DESC, u.name LIMIT ?`,
    )
    .all(enterpriseId, userId, limit) as { user_id: number; name: string; avatar: string | null }[];
}

/**
 * Environments both people may open: public ones of the company and private
 * ones where both hold a place.
 */
export function sharedEnvironmentsOf(db: Db, enterpriseId: number, viewerId: number, userId: number) {
  return db
    .prepare(
      `SELECT e.id, e.name, e.color FROM environments e
       WHERE e.enterprise_id = ? AND e.deleted_at IS NULL AND (
         e.permission = 'public' OR (
           EXISTS (SELECT 1 FROM environment_members a WHERE a.environment_id = e.id AND a.user_id = ?)
           AND EXISTS (SELECT 1 FROM environment_members b WHERE b.environment_id = e.id AND b.user_id = ?)))
       ORDER BY e.sort, e.id`,
    )
    .all(enterpriseId, viewerId, userId) as { id: number; name: string; color: string | null }[];
}
