import type { Db } from "./database.js";
import { formatDate } from "../dates.js";

const COMMENTS = [
  { by: "manager", text: "Revisei o fluxo com o time, podemos seguir com a proposta.", hoursAgo: 50 },
  { by: "member", text: "@Olívia Dono consegue validar o texto até amanhã? Rascunho em https://docs.vorn.test/rascunho", hoursAgo: 26, mention: "owner" },
  { by: "owner", text: "Validado! Só ajustei o título.", hoursAgo: 3 },
] as const;

type Users = { owner: number; manager: number; member: number };

/** Comments and history on the first cards of the product board, so task details show a lived-in thread. */
export function writeCommentsSeed(db: Db, now: Date, users: Users, environmentUuid: string): void {
  const at = (hoursAgo: number) => formatDate(new Date(now.getTime() - hoursAgo * 3_600_000));
  const cards = db
    .prepare(
      `SELECT c.id, c.title, c.created_at FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN environments e ON e.id = p.environment_id
       WHERE e.uuid = ? AND c.parent_card_id IS NULL ORDER BY p.pipeline_id, p.sort_card LIMIT 3`,
    )
    .all(environmentUuid) as { id: number; title: string; created_at: string }[];
  const names = db.prepare("SELECT name FROM users WHERE id = ?").pluck();
  const comment = db.prepare(
    "INSERT INTO card_comments (uuid, card_id, user_id, name_user, comment, mentions, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
  );
  const history = db.prepare("INSERT INTO card_history (card_id, user_id, type, field, old_value, new_value, field_label, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  cards.forEach((card, cardIndex) => {
    history.run(card.id, users.owner, "created", "title", null, card.title, null, card.created_at);
    history.run(card.id, users.manager, "field_changed", "priority", "Vazio", "Alta", "Prioridade", at(60));
    history.run(card.id, users.member, "add", "responsible", null, names.get(users.member), null, at(55));
    if (cardIndex === 0) {
      history.run(card.id, users.owner, "alter", "title", `${card.title} (rascunho)`, card.title, null, at(3));
      history.run(card.id, null, "alter", "status", null, "Em andamento", null, at(2));
    }
    COMMENTS.slice(0, 3 - cardIndex).forEach((c, i) => {
      const userId = users[c.by];
      const mentions = "mention" in c ? [{ user_id: users[c.mention], name: names.get(users[c.mention]) }] : [];
      const n = cardIndex * 10 + i + 1;
      comment.run(`4d5e6f7a-${String(n).padStart(4, "0")}-4c00-8c00-${String(n).padStart(12, "0")}`, card.id, userId, names.get(userId), c.text, JSON.stringify(mentions), at(c.hoursAgo), at(c.hoursAgo));
      history.run(card.id, userId, "add", "comment", null, c.text.slice(0, 255), null, at(c.hoursAgo));
    });
  });
}
