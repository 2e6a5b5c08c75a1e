import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";

export interface LargeBoard {
  environmentId: number;
  uuid: string;
  columnIds: number[];
}

/**
 * A board of many columns and cards for measurements: the cards spread over
 * the columns in turn, each column's links numbered from 0. The owner is its
 * only member.
 */
export function createLargeBoard(db: Db, o: { enterpriseUuid: string; ownerEmail: string; columns: number; cards: number; trashed?: boolean; stamp: string }): LargeBoard {
  return db.transaction(() => {
    const enterpriseId = (db.prepare("SELECT id FROM enterprises WHERE uuid = ?").get(o.enterpriseUuid) as { id: number }).id;
    const ownerId = (db.prepare("SELECT id FROM users WHERE email = ?").get(o.ownerEmail) as { id: number }).id;
    const uuid = randomUUID();
    const environmentId = Number(
      db
        .prepare(
          `INSERT INTO environments (uuid, enterprise_id, name, photo, color, permission, user_id, sort, created_at, updated_at)
           VALUES (?, ?, 'Quadro grande', '📦', '#0f766e', 'private', ?, 99, ?, ?)`,
        )
        .run(uuid, enterpriseId, ownerId, o.stamp, o.stamp).lastInsertRowid,
    );
    db.prepare("INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, 'owner')").run(environmentId, ownerId);
    const insertColumn = db.prepare(
      `INSERT INTO pipelines (uuid, environment_id, name, color, photo, hide, sort, created_at, updated_at) VALUES (?, ?, ?, '#64748b', NULL, 0, ?, ?, ?)`,
    );
    const columnIds = Array.from({ length: o.columns }, (_, i) =>
      Number(insertColumn.run(randomUUID(), environmentId, `Etapa ${i + 1}`, i, o.stamp, o.stamp).lastInsertRowid),
    );
    const insertCard = db.prepare(
      `INSERT INTO cards (uuid, enterprise_id, user_id, title, description, status_changed_at, sort, created_at, updated_at, deleted_at)
       VALUES (?, ?, ?, ?, '', ?, 0, ?, ?, ?)`,
    );
    const insertPivot = db.prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card, default_environment) VALUES (?, ?, ?, ?, 1)");
    for (let n = 0; n < o.cards; n++) {
      const column = n % o.columns;
      const cardId = Number(insertCard.run(randomUUID(), enterpriseId, ownerId, `Tarefa ${n + 1}`, o.stamp, o.stamp, o.stamp, o.trashed ? o.stamp : null).lastInsertRowid);
      insertPivot.run(cardId, columnIds[column], environmentId, Math.floor(n / o.columns));
    }
    return { environmentId, uuid, columnIds };
  })();
}

/** A second link of a card, first in another column of a board it is on (tests of cards shown twice on one board). */
export function addCardLink(db: Db, cardId: number, pipelineId: number): number | null {
  const column = db.prepare("SELECT environment_id FROM pipelines WHERE id = ? AND deleted_at IS NULL").get(pipelineId) as { environment_id: number } | undefined;
  if (!column) return null;
  const first = db.prepare("SELECT COALESCE(MIN(sort_card), 0) AS n FROM card_pivots WHERE pipeline_id = ?").get(pipelineId) as { n: number };
  return Number(
    db
      .prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card, default_environment) VALUES (?, ?, ?, ?, 0)")
      .run(cardId, pipelineId, column.environment_id, first.n - 1).lastInsertRowid,
  );
}
