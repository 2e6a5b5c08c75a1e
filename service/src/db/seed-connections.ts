import { addSeconds, formatDate } from "../dates.js";
import type { Db } from "./database.js";
import { addChatMember, directKey, insertChat } from "../models/chats.js";
import { tieToConnection } from "../models/partner-chats.js";

/** Demo data of Vorn Connect: a partner company linked to "Demo", and an invitation "Demo" is waiting on. */
export const CONNECTIONS_DEMO = {
  partner: { uuid: "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a7d", name: "Parceira" },
  partnerPeople: {
    owner: { email: "owner@parceira.vorn.test", name: "Paula Parceira", uuid: "1a2b3c4d-0011-4a00-8a00-000000000011" },
    member: { email: "equipe@parceira.vorn.test", name: "Pedro Parceiro", uuid: "1a2b3c4d-0012-4a00-8a00-000000000012" },
  },
  partnerConnection: { uuid: "6a7b8c9d-0001-4e00-8e00-000000000001" },
  /** Sent by the manager of "Demo" two days ago, still unanswered. */
  pendingConnectionInvite: { uuid: "6a7b8c9d-0002-4e00-8e00-000000000002", email: "contato@fornecedor.vorn.test" },
} as const;

export function writeConnectionsSeed(db: Db, now: Date, hash: string, demo: { enterpriseId: number; owner: number; manager: number }): void {
  const at = (days: number) => formatDate(addSeconds(now, days * 86400));
  const insertUser = db.prepare(
    `INSERT INTO users (uuid, name, email, password_hash, phone, email_verified_at, color, status, created_at, updated_at)
     VALUES (?, ?, ?, ?, '', ?, ?, 'offline', ?, ?)`,
  );
  const people = CONNECTIONS_DEMO.partnerPeople;
  const ownerId = Number(insertUser.run(people.owner.uuid, people.owner.name, people.owner.email, hash, at(-40), "#b45309", at(-40), at(-40)).lastInsertRowid);
  const memberId = Number(insertUser.run(people.member.uuid, people.member.name, people.member.email, hash, at(-39), "#4f46e5", at(-39), at(-39)).lastInsertRowid);
  const partnerId = Number(
    db
      .prepare(
        `INSERT INTO enterprises (uuid, name, description, photo, color, links, ddi, owner_id, created_at, updated_at)
         VALUES (?, ?, 'Empresa parceira de demonstração', NULL, '#b45309', NULL, '+55', ?, ?, ?)`,
      )
      .run(CONNECTIONS_DEMO.partner.uuid, CONNECTIONS_DEMO.partner.name, ownerId, at(-40), at(-40)).lastInsertRowid,
  );
  db.prepare(
    `INSERT INTO onboardings (enterprise_id, stage, update_enterprise, invite_member, create_environment, completed_at)
     VALUES (?, 'completed', 'completed', 'completed', 'completed', ?)`,
  ).run(partnerId, at(-40));
  const addMember = db.prepare("INSERT INTO enterprise_members (enterprise_id, user_id, role, created_at) VALUES (?, ?, ?, ?)");
  addMember.run(partnerId, ownerId, "owner", at(-40));
  addMember.run(partnerId, memberId, "member", at(-39));
  db.prepare("UPDATE users SET current_enterprise_id = ?, last_enterprise_id = ? WHERE id IN (?, ?)").run(partnerId, partnerId, ownerId, memberId);

  const connectionId = Number(
    db
      .prepare("INSERT INTO enterprise_connections (uuid, enterprise_a_id, enterprise_b_id, created_at) VALUES (?, ?, ?, ?)")
      .run(CONNECTIONS_DEMO.partnerConnection.uuid, demo.enterpriseId, partnerId, at(-30)).lastInsertRowid,
  );
  const share = db.prepare("INSERT INTO enterprise_connection_users (connection_id, enterprise_id, user_id, created_at) VALUES (?, ?, ?, ?)");
  share.run(connectionId, demo.enterpriseId, demo.owner, at(-30));
  share.run(connectionId, partnerId, ownerId, at(-30));
  share.run(connectionId, partnerId, memberId, at(-29));

  // the owner of "Demo" talks directly with the partner's owner; each sees it under their own company
  const stamp = at(-3);
  const direct = insertChat(db, { enterpriseId: demo.enterpriseId, kind: "direct", name: "", directKey: directKey(demo.owner, ownerId), createdBy: demo.owner, stamp });
  tieToConnection(db, direct, connectionId);
  addChatMember(db, direct, demo.owner, "member", stamp);
  addChatMember(db, direct, ownerId, "member", stamp);
  const message = db.prepare("INSERT INTO chat_messages (chat_id, user_id, text, sent_at) VALUES (?, ?, ?, ?)");
  message.run(direct, demo.owner, "Oi Paula! Conseguimos fechar o cronograma da entrega?", at(-3));
  const answer = Number(message.run(direct, ownerId, "Sim! Mando a planilha ainda hoje.", at(-2)).lastInsertRowid);
  // read on both sides, so the demo's unread counts stay as the chat seed sets them
  db.prepare("UPDATE chat_members SET last_read_message_id = ? WHERE chat_id = ?").run(answer, direct);

  db.prepare(
    `INSERT INTO enterprise_connection_invites (uuid, sender_enterprise_id, sent_by, recipient_email, status, expires_at, created_at)
     VALUES (?, ?, ?, ?, 'pending', ?, ?)`,
  ).run(CONNECTIONS_DEMO.pendingConnectionInvite.uuid, demo.enterpriseId, demo.manager, CONNECTIONS_DEMO.pendingConnectionInvite.email, at(5), at(-2));
}
