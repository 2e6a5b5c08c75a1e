import type { Db } from "../db/database.js";
import { userById } from "./users.js";

interface LoggedChange {
  seq: number;
  op: string;
  payload: string;
  created_at: string;
}

/**
 * A card's history, newest first, read from the change log: what changed and
 * who changed it (the log entries of card writes carry `changed_by`).
 */
export function historyOfCard(db: Db, cardId: number, limit: number) {
  const rows = db
    .prepare("SELECT seq, op, payload, created_at FROM change_log WHERE entity = 'cards' AND entity_id = ? ORDER BY seq DESC LIMIT ?")
    .all(cardId, limit) as LoggedChange[];
  const total = db.prepare("SELECT COUNT(*) FROM change_log WHERE entity = 'cards' AND entity_id = ?").pluck().get(cardId) as number;
  const data = rows.map((r) => {
    const payload = JSON.parse(r.payload) as { changed_by?: number; fields?: string[] };
    const user = payload.changed_by ? userById(db, payload.changed_by) : undefined;
    return {
      id: r.seq,
      card_id: cardId,
      action: r.op,
      fields: payload.fields ?? [],
      user: user ? { id: user.id, name: user.name } : null,
      created_at: r.created_at,
    };
  });
  return { data, total_count: total };
}
