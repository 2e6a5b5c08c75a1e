import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import { insertCard, responsablesOf, setResponsables } from "./card-writes.js";
import { cardById } from "./cards.js";

export interface CopyTarget {
  enterpriseId: number;
  userId: number;
  stamp: string;
  /** Label placements are kept only for labels of this environment (labels belong to one). */
  environmentId: number | null;
  /** The card a recurrence creates the copy from, else null. */
  recurrentParentId: number | null;
  /** Whether the copy is a private task (a recurring private task stays private). */
  private: boolean;
}

/**
 * Copies a card with its subtasks and checklist items (open again), its
 * responsible people and its labels; the copy is on no board yet. Answers
 * the copy's id.
 */
export function copyCardTree(db: Db, sourceId: number, target: CopyTarget, parentId: number | null = null): number {
  const source = cardById(db, sourceId)!;
  const id = insertCard(db, {
    uuid: randomUUID(),
    enterpriseId: target.enterpriseId,
    userId: target.userId,
    title: source.title,
    description: source.description,
    annotation: source.annotation,
    priority: source.priority,
    dueDate: null,
    date: null,
    parentCardId: parentId,
    checklist: source.checklist,
    sort: source.sort,
    stamp: target.stamp,
  });
  db.prepare("UPDATE cards SET content = ?, private = ?, recurrent_parent_id = ? WHERE id = ?").run(
    source.content,
    parentId === null && target.private ? 1 : 0,
    parentId === null ? target.recurrentParentId : null,
    id,
  );
  setResponsables(db, id, responsablesOf(db, sourceId).map((r) => r.user_id));
  if (target.environmentId !== null) {
    db.prepare(
      `INSERT INTO label_card_actives (card_id, label_card_id, created_at)
       SELECT ?, a.label_card_id, ? FROM label_card_actives a JOIN label_cards l ON l.id = a.label_card_id
       WHERE a.card_id = ? AND l.environment_id = ?`,
    ).run(id, target.stamp, sourceId, target.environmentId);
  }
  const children = db.prepare("SELECT id FROM cards WHERE parent_card_id = ? AND deleted_at IS NULL ORDER BY sort, id").pluck().all(sourceId) as number[];
  for (const child of children) copyCardTree(db, child, target, id);
  return id;
}
