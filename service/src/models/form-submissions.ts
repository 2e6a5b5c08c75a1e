import type { Db } from "../db/database.js";
import type { FormRow } from "./forms.js";

/** The chosen people of the form still in its company, in the order they were chosen. */
export function chosenPeopleInOrder(db: Db, form: Pick<FormRow, "id" | "enterprise_id">): number[] {
  return db
    .prepare(
      `SELECT r.user_id FROM form_responsibles r JOIN enterprise_members m ON m.user_id = r.user_id AND m.enterprise_id = ?
       WHERE r.form_id = ? ORDER BY r.rowid`,
    )
    .pluck()
    .all(form.enterprise_id, form.id) as number[];
}

/** The environment's members who belong to the company, else the company's owners and managers. */
export function roundRobinPool(db: Db, form: Pick<FormRow, "enterprise_id" | "environment_id">): number[] {
  const members = db
    .prepare(
      `SELECT e.user_id FROM environment_members e JOIN enterprise_members m ON m.user_id = e.user_id AND m.enterprise_id = ?
       WHERE e.environment_id = ? ORDER BY e.user_id`,
    )
    .pluck()
    .all(form.enterprise_id, form.environment_id) as number[];
  if (members.length > 0) return members;
  return db
    .prepare("SELECT user_id FROM enterprise_members WHERE enterprise_id = ? AND role IN ('owner', 'manager') ORDER BY user_id")
    .pluck()
    .all(form.enterprise_id) as number[];
}

/** The person whose turn it is among `pool`, moving the turn on; call inside the submission's transaction. */
export function takeTurn(db: Db, formId: number, pool: readonly number[]): number | undefined {
  if (pool.length === 0) return undefined;
  const turn = db.prepare("SELECT next_turn FROM forms WHERE id = ?").pluck().get(formId) as number;
  db.prepare("UPDATE forms SET next_turn = next_turn + 1 WHERE id = ?").run(formId);
  return pool[turn % pool.length];
}

export function setCardContact(db: Db, cardId: number, email: string, phone: string): void {
  db.prepare("UPDATE cards SET email = ?, phone = ? WHERE id = ?").run(email, phone, cardId);
}
