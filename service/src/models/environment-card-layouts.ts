import type { Db } from "../db/database.js";

export type CardLayout = "sidebar" | "modal" | "full";

/** The user's layout of task details in the environment, or undefined when never chosen. */
export function cardLayoutOf(db: Db, environmentId: number, userId: number): CardLayout | undefined {
  return db
    .prepare("SELECT card_painel_size FROM environment_card_layouts WHERE environment_id = ? AND user_id = ?")
    .pluck()
    .get(environmentId, userId) as CardLayout | undefined;
}

export function saveCardLayout(db: Db, environmentId: number, userId: number, layout: CardLayout, stamp: string): void {
  db.prepare(
    `INSERT INTO environment_card_layouts (environment_id, user_id, card_painel_size, updated_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (environment_id, user_id) DO UPDATE SET card_painel_size = excluded.card_painel_size, updated_at = excluded.updated_at`,
  ).run(environmentId, userId, layout, stamp);
}
