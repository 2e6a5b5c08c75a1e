import type { Db } from "../db/database.js";

export interface HiddenInputsRow {
  id: number;
  environment_id: number;
  ishidden: number;
  user_id: number | null;
  updated_at: string;
}

export function hiddenInputsOf(db: Db, environmentId: number): HiddenInputsRow | undefined {
  return db.prepare("SELECT * FROM environment_hidden_inputs WHERE environment_id = ?").get(environmentId) as HiddenInputsRow | undefined;
}

/** Sets the environment's flag, making its row the first time; answers the row. */
export function setHiddenInputs(db: Db, environmentId: number, hidden: boolean, userId: number, stamp: string): HiddenInputsRow {
  db.prepare(
    `INSERT INTO environment_hidden_inputs (environment_id, ishidden, user_id, updated_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (environment_id) DO UPDATE SET ishidden = excluded.ishidden, user_id = excluded.user_id, updated_at = excluded.updated_at`,
  ).run(environmentId, hidden ? 1 : 0, userId, stamp);
  return hiddenInputsOf(db, environmentId)!;
}
