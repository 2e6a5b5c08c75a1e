import type { Db } from "./database.js";

/** The demo's labels per environment and a private task, written after the boards. */
export const LABELS_DEMO = {
  labels: [
    { name: "Bug", color: "#d32f2f" },
    { name: "Melhoria", color: "#1976d2" },
    { name: "Cliente", color: "#388e3c" },
    { name: "Bloqueado", color: "#f9a825" },
  ],
  /** A private task of the owner: the member may only comment on it; the manager, with no role on it, does not see it. */
  privateTask: { uuid: "3c4d5e6f-9001-4c00-8c00-000000009001", title: "Planejamento pessoal do trimestre" },
} as const;

export function writeLabelsSeed(db: Db, stamp: string, enterpriseId: number, users: { owner: number; manager: number; member: number }): void {
  const environments = db.prepare("SELECT id FROM environments WHERE enterprise_id = ? ORDER BY sort").pluck().all(enterpriseId) as number[];
  const insertLabel = db.prepare("INSERT INTO label_cards (environment_id, name, color, sort, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)");
  const place = db.prepare("INSERT OR IGNORE INTO label_card_actives (card_id, label_card_id, created_at) VALUES (?, ?, ?)");
  const tasks = db.prepare(
    `SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.parent_card_id IS NULL ORDER BY c.id`,
  );
  for (const envId of environments) {
    const labelIds = LABELS_DEMO.labels.map((l, i) => Number(insertLabel.run(envId, l.name, l.color, i + 1, stamp, stamp).lastInsertRowid));
    (tasks.pluck().all(envId) as number[]).forEach((cardId, i) => {
      if (i % 2 === 0) place.run(cardId, labelIds[(i / 2) % labelIds.length]!, stamp);
      if (i % 3 === 0) place.run(cardId, labelIds[(i + 1) % labelIds.length]!, stamp);
    });
  }
  const task = Number(
    db
      .prepare(
        `INSERT INTO cards (uuid, enterprise_id, user_id, title, description, private, status_changed_at, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)`,
      )
      .run(LABELS_DEMO.privateTask.uuid, enterpriseId, users.owner, LABELS_DEMO.privateTask.title, "Metas e prioridades só da diretoria.", stamp, stamp, stamp)
      .lastInsertRowid,
  );
  const responsible = db.prepare("INSERT INTO card_responsables (card_id, user_id, role) VALUES (?, ?, ?)");
  responsible.run(task, users.owner, "edit_content");
  responsible.run(task, users.member, "comment");
}
