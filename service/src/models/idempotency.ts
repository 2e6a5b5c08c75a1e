import type { Db } from "../db/database.js";

export interface StoredAnswer {
  method: string;
  path: string;
  status: number;
  body: string;
}

export function storedAnswer(db: Db, userId: number, key: string): StoredAnswer | undefined {
  return db
    .prepare("SELECT method, path, status, body FROM idempotency_keys WHERE user_id = ? AND key = ?")
    .get(userId, key) as StoredAnswer | undefined;
}

export function storeAnswer(db: Db, userId: number, key: string, answer: StoredAnswer, stamp: string): void {
  db.prepare(
    `INSERT OR IGNORE INTO idempotency_keys (user_id, key, method, path, status, body, created_at)
     VALUES (?, ?, ?, ?, ?, ?, ?)`,
  ).run(userId, key, answer.method, answer.path, answer.status, answer.body, stamp);
}
