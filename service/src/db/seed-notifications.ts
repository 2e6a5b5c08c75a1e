import { formatDate } from "../dates.js";
import type { Db } from "./database.js";

type People = { owner: number; manager: number; member: number };
const NAMES: Record<keyof People, string> = { owner: "Olívia Dono", manager: "Marcos Gerente", member: "Mariana Membro" };

/**
 * Demo inbox: the owner has thirty records (two pages, a few of them chat-side,
 * which the inbox hides, and some already read or archived); the others a handful.
 */
export function writeNotificationSeed(db: Db, now: Date, people: People, enterpriseId: number): void {
  const insert = db.prepare(
    `INSERT INTO notifications (user_id, enterprise_id, notification_type, card_id, environment_id, chat_id, context, verified, archived, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  const cards = db
    .prepare(
      `SELECT c.id, c.title, p.environment_id FROM cards c JOIN card_pivots p ON p.card_id = c.id
        WHERE c.enterprise_id = ? AND c.parent_card_id IS NULL AND c.checklist = 0 GROUP BY c.id ORDER BY c.id LIMIT 12`,
    )
    .all(enterpriseId) as { id: number; title: string; environment_id: number }[];
  const environments = db.prepare("SELECT id, name FROM environments WHERE enterprise_id = ? ORDER BY id").all(enterpriseId) as { id: number; name: string }[];
  const chat = db.prepare("SELECT id, name FROM chats WHERE enterprise_id = ? AND kind = 'enterprise'").get(enterpriseId) as { id: number; name: string } | undefined;
  if (cards.length === 0 || environments.length === 0) return;

  const cardTypes = ["responsable_card", "card_comment", "card_status", "card_updated", "card_attachment", "card_due_changed", "checklist_assigned", "subtask_assigned", "card_due"];
  const write = (to: keyof People, from: keyof People, count: number) => {
    for (let i = 0; i < count; i += 1) {
      const at = formatDate(new Date(now.getTime() - (i * 47 + 5) * 60_000));
      const verified = i % 3 === 2 ? 1 : 0;
      const archived = i >= count - 3 ? 1 : 0;
      const actor = { name: NAMES[from] };
      if (i % 9 === 4 && chat) {
        // Chat-side: handled where it happened, never listed.
        insert.run(people[to], enterpriseId, "chat", null, null, chat.id, JSON.stringify({ type: i % 2 ? "chat_mention" : "message_received", actor, local: { name: chat.name } }), verified, 0, at, at);
        continue;
      }
      if (i % 7 === 3) {
        const env = environments[i % environments.length]!;
        insert.run(people[to], enterpriseId, "environment", null, env.id, null, JSON.stringify({ type: i % 2 ? "promoted" : "environment_linked", actor, local: { name: env.name } }), verified, archived, at, at);
        continue;
      }
      const card = cards[i % cards.length]!;
      const type = cardTypes[i % cardTypes.length]!;
      insert.run(people[to], enterpriseId, "card", card.id, card.environment_id, null, JSON.stringify({ type, actor, local: { name: card.title } }), verified, archived, at, at);
    }
  };
  write("owner", "manager", 30);
  write("manager", "owner", 6);
  write("member", "manager", 6);
}
