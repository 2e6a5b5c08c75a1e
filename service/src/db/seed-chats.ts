import { formatDate } from "../dates.js";
import type { Db } from "./database.js";
import { randomToken } from "../crypto.js";
import { insertMedias } from "../models/chat-messages.js";
import { insertInboundWebhook } from "../models/inbound-webhooks.js";
import { demoPicture } from "../storage/demo-files.js";
import { demoPdf, demoPictureFlipped, demoVoiceNote } from "../storage/demo-chat-media.js";

type People = { owner: number; manager: number; member: number };

/**
 * Demo chats between the demo people: a company channel, a private channel,
 * the chats of the public boards and the directs, with a conversation in each
 * (replies, a mention, reactions, pictures, a PDF and a voice note) so a new
 * user sees a living chat.
 */
export function writeChatSeed(db: Db, now: Date, people: People, enterpriseId: number, environments: { id: number; name: string; ownerId: number }[]): void {
  const at = (minutesAgo: number) => formatDate(new Date(now.getTime() - minutesAgo * 60_000));
  const chat = db.prepare(
    `INSERT INTO chats (enterprise_id, kind, name, description, color, environment_id, visibility, direct_key, created_by, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  const join = db.prepare("INSERT INTO chat_members (chat_id, user_id, role, is_favorite, last_read_message_id, joined_at) VALUES (?, ?, ?, ?, 0, ?)");
  const message = db.prepare("INSERT INTO chat_messages (chat_id, user_id, text, parent_id, sent_at) VALUES (?, ?, ?, ?, ?)");
  const mention = db.prepare("INSERT INTO chat_message_mentions (message_id, user_id) VALUES (?, ?)");
  const react = db.prepare("INSERT INTO chat_reactions (message_id, user_id, emoji, created_at) VALUES (?, ?, ?, ?)");
  const readUpTo = db.prepare("UPDATE chat_members SET last_read_message_id = ? WHERE chat_id = ? AND user_id = ?");

  const make = (kind: string, name: string, members: [number, string][], options: { description?: string; color?: string; environmentId?: number; visibility?: string; directKey?: string; favoriteOf?: number } = {}) => {
    const id = Number(
      chat.run(enterpriseId, kind, name, options.description ?? null, options.color ?? null, options.environmentId ?? null, options.visibility ?? "public", options.directKey ?? null, members[0]![0], at(60 * 24 * 7), at(60 * 24 * 7)).lastInsertRowid,
    );
    for (const [userId, role] of members) join.run(id, userId, role, options.favoriteOf === userId ? 1 : 0, at(60 * 24 * 7));
    return id;
  };
  /** Writes the lines oldest first; each line is [author, text, minutes ago, reply to line index?]. */
  const talk = (chatId: number, lines: [number, string, number, number?][]) => {
    const ids: number[] = [];
    for (const [author, text, ago, replyTo] of lines) ids.push(Number(message.run(chatId, author, text, replyTo === undefined ? null : ids[replyTo]!, at(ago)).lastInsertRowid));
    return ids;
  };
  const { owner, manager, member } = people;

  const general = make("enterprise", "Geral", [[owner, "owner"], [manager, "admin"], [member, "member"]], { description: "Avisos e conversas de toda a empresa", color: "#7c3aed", favoriteOf: owner });
  // A member joining and a deploy notice posted by the build, so the channel shows system lines and webhook cards.
  const notice = db.prepare("INSERT INTO chat_messages (chat_id, user_id, text, system, sent_at) VALUES (?, ?, ?, ?, ?)");
  notice.run(general, owner, "", JSON.stringify({ kind: "member_added", target: { name: "Mariana Membro" } }), at(60 * 24 * 6));
  notice.run(general, null, "✅ **Deploy concluído** A versão 2.4 do portal está no ar.", JSON.stringify({ kind: "webhook", webhook_source: "CI", webhook_event: "deploy", webhook_type: "release", webhook_status: "success" }), at(700));
  const forwardOf = db.prepare("INSERT INTO chat_messages (chat_id, user_id, text, forwarded_from_id, sent_at) VALUES (?, ?, ?, ?, ?)");

  const g = talk(general, [
    [owner, "Bom dia, pessoal! 👋 A **reunião geral** de sexta foi movida para as _15h_.", 600],
    [manager, "Anotado. Vou levar os números do trimestre.", 590, 0],
    [member, "Perfeito! Alguém tem o link da apresentação anterior?", 580],
    [owner, "Está aqui: [apresentação Q1](https://example.com/apresentacao-q1)", 575, 2],
    [manager, "@Mariana Membro pode revisar os slides de marketing até quinta?", 30],
  ]);
  mention.run(g[4], member);
  react.run(g[0], manager, "👍", at(595));
  react.run(g[0], member, "👍", at(585));
  react.run(g[3], member, "🙏", at(570));
  readUpTo.run(g[4], general, manager);
  readUpTo.run(g[3], general, owner);
  readUpTo.run(g[2], general, member);

  const leadership = make("channel", "Liderança", [[owner, "owner"], [manager, "admin"]], { description: "Planejamento e decisões", color: "#0891b2", visibility: "private" });
  // The build server posts its deploy notices here through an inbound webhook.
  insertInboundWebhook(db, { enterpriseId, type: "chat", chatId: leadership, name: "Deploy", token: randomToken(32), secret: randomToken(32), stamp: at(60 * 24 * 3) });
  const l = talk(leadership, [
    [owner, "Precisamos fechar o orçamento de ~marketing~ produto até o fim do mês.", 300],
    [manager, "Vou montar uma tabela:\n| Área | Valor |\n| --- | --- |\n| Produto | 40% |\n| Marketing | 25% |", 280],
  ]);
  readUpTo.run(l[1], leadership, manager);
  forwardOf.run(leadership, owner, "Vale lembrar na reunião de sexta.", g[0], at(200));

  for (const env of environments) {
    const id = make("environment", env.name, [[env.ownerId, "owner"], ...[owner, manager, member].filter((u) => u !== env.ownerId).map((u) => [u, "member"] as [number, string])], { environmentId: env.id });
    const e = talk(id, [
      [manager, `Movi os cards atrasados de ${env.name} para revisão.`, 120],
      [member, "Obrigada! Vou priorizar os de prioridade alta.", 100, 0],
    ]);
    readUpTo.run(e[1], id, member);
    readUpTo.run(e[0], id, manager);
  }

  const pair = (a: number, b: number) => (a < b ? `${a}:${b}` : `${b}:${a}`);
  const ownerManager = make("direct", "", [[owner, "member"], [manager, "member"]], { directKey: pair(owner, manager) });
  const om = talk(ownerManager, [
    [owner, "Marcos, consegue me mandar o relatório até amanhã?", 240],
    [manager, "Consigo sim. Envio `relatorio-final.pdf` de manhã.", 235],
    [manager, "Adiantei uma prévia e as fotos do evento.", 234],
    [owner, "", 232],
    [owner, "Ótimo, obrigado!", 230],
  ]);
  insertMedias(db, om[2]!, [
    { kind: "media", name: "evento-palco.png", mime: "image/png", bytes: demoPicture() },
    { kind: "media", name: "evento-plateia.png", mime: "image/png", bytes: demoPictureFlipped() },
    { kind: "media", name: "relatorio-previa.pdf", mime: "application/pdf", bytes: demoPdf("Relatorio - previa") },
  ]);
  insertMedias(db, om[3]!, [{ kind: "audio", name: "audio.wav", mime: "audio/wav", bytes: demoVoiceNote(3), duration: 3 }]);
  readUpTo.run(om[4], ownerManager, owner);
  readUpTo.run(om[3], ownerManager, manager);
  const ownerMember = make("direct", "", [[owner, "member"], [member, "member"]], { directKey: pair(owner, member), favoriteOf: member });
  const ow = talk(ownerMember, [
    [member, "Oi Olívia! Terminei a pesquisa com clientes.", 50],
    [member, "Os resultados estão no card *Pesquisa com clientes do plano anual*.", 49],
  ]);
  readUpTo.run(ow[1], ownerMember, member);
  // The card the member points at was made from her message, so the chat shows it as a linked task.
  const research = db.prepare("SELECT id FROM cards WHERE enterprise_id = ? AND title = ? AND deleted_at IS NULL ORDER BY id LIMIT 1").pluck().get(enterpriseId, "Pesquisa com clientes do plano anual") as number | undefined;
  if (research !== undefined) db.prepare("INSERT INTO chat_message_cards (message_id, card_id, created_by, created_at) VALUES (?, ?, ?, ?)").run(ow[1], research, member, at(48));
  const managerMember = make("direct", "", [[manager, "member"], [member, "member"]], { directKey: pair(manager, member) });
  const mm = talk(managerMember, [[manager, "Mariana, vi seu comentário no quadro. Vamos conversar às 14h?", 20]]);
  readUpTo.run(mm[0], managerMember, manager);
}
