import type { FastifyRequest } from "fastify";
import { authOf, environmentRoleFor, membershipOfRequest, pathId } from "../auth/access.js";
import type { Db } from "../db/database.js";
import { forbidden, notFound } from "../errors.js";
import { environmentById } from "../models/boards.js";
import { chatById, chatMember, type ChatMemberRow, type ChatRow } from "../models/chats.js";
import type { Membership } from "../models/enterprises.js";
import { chatReachableIn } from "../models/partner-chats.js";

export interface ChatAccess {
  chat: ChatRow;
  member: ChatMemberRow | undefined;
  membership: Membership;
}

/**
 * Whether the user belongs to the chat: a membership row, and for the chat
 * of an environment also access to that environment, so losing the board
 * closes its chat too.
 */
export function belongsTo(db: Db, chat: ChatRow, userId: number): ChatMemberRow | undefined {
  const member = chatMember(db, chat.id, userId);
  if (!member) return undefined;
  if (chat.environment_id !== null) {
    const env = environmentById(db, chat.environment_id);
    if (!env || environmentRoleFor(db, env, userId) === null) return undefined;
  }
  return member;
}

/**
 * The chat of the path inside the company the request's token and scope
 * header select. A chat of another company is not found; a chat the caller
 * is not in is not found either, except a public channel, which may be
 * looked at (`allowPublic`) and is otherwise refused.
 */
export function chatOfRequest(request: FastifyRequest, param = "chat_id", options: { allowPublic?: boolean } = {}): ChatAccess {
  const { db } = request.server.services;
  const membership = membershipOfRequest(request);
  const chat = chatById(db, pathId(request, param));
  if (!chat || !chatReachableIn(db, chat, membership.enterprise.id)) throw notFound("Conversa não encontrada.");
  const member = belongsTo(db, chat, authOf(request).user.id);
  if (member) return { chat, member, membership };
  const publicChannel = (chat.kind === "channel" || chat.kind === "enterprise") && chat.visibility === "public";
  if (!publicChannel) throw notFound("Conversa não encontrada.");
  if (options.allowPublic) return { chat, member: undefined, membership };
  throw forbidden("Você não participa desta conversa.");
}

export const isManager = (member: ChatMemberRow | undefined) => member?.role === "owner" || member?.role === "admin";

/**
 * Who may manage a chat: an owner or admin of it; for an environment's chat,
 * whose people and roles are the environment's, an owner of the environment.
 */
export function hasFullAccess(db: Db, chat: ChatRow, member: ChatMemberRow | undefined, userId: number): boolean {
  if (chat.kind === "direct" || !member) return false;
  if (chat.environment_id === null) return isManager(member);
  const env = environmentById(db, chat.environment_id);
  return !!env && environmentRoleFor(db, env, userId) === "owner";
}

/** The posting rule: a blocked chat takes nothing; a chat for admins only takes nothing from members. */
export function checkCanPost(chat: ChatRow, member: ChatMemberRow): void {
  if (chat.is_blocked === 1) throw forbidden("Esta conversa não aceita novas mensagens.");
  if (chat.only_admins_can_post === 1 && !isManager(member)) throw forbidden("Apenas administradores podem enviar mensagens neste canal.");
}
