import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentRoleFor, membershipOfRequest, pathId, pathText } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { fieldErrors, isUuid, wire } from "../wire.js";
import { notFound, forbidden } from "../errors.js";
import { environmentById } from "../models/boards.js";
import { insertMessage, mediaByUuid, messageById } from "../models/chat-messages.js";
import {
  addChatMember,
  chatById,
  chatListStyleOf,
  chatMember,
  chatOfEnvironment,
  chatParticipants,
  chatsOfUser,
  deleteChat,
  directChatOf,
  directKey,
  insertChat,
  openChannelsWithout,
  removeChatMember,
  saveChatListStyle,
  setChatFavorite,
  setChatHidden,
  setChatMemberRole,
  updateChatRow,
  type ChatRow,
} from "../models/chats.js";
import { memberIdsOf, membershipOf } from "../models/enterprises.js";
import { partnerDirectChatOf, sharingConnectionFor, tieToConnection } from "../models/partner-chats.js";
import { userById } from "../models/users.js";
import { chatOfRequest, hasFullAccess } from "./chat-access.js";
import { chatEvents } from "./chat-events.js";
import { wireDetail, wireMessage, wireSummary } from "./chat-wire.js";
import { readMultipartForm } from "../multipart-form.js";

const member = { company: "member" as const };
const environmentView = { environment: "view" as const, from: (request: FastifyRequest) => [pathId(request)] };

// Toggles carry the state the person wants, so a double click or a stale screen ends where they meant.
const FavoriteBody = z.object({ favorite: z.boolean() });
const HiddenBody = z.object({ hidden: z.boolean() });
/** Per section, chat id to position; bounded so one person cannot store an unbounded document. */
const ChatsStyleBody = z.object({
  chats_style: z.object({
    sort: z.partialRecord(z.enum(["favorites", "directs", "environments", "channel", "connections"]), z.record(z.string().regex(/^\d{1,12}$/), z.number().int().min(0).max(100_000))).optional(),
  }),
});
const DirectBody = z.object({ user_id: wire.id() });
const MembersBody = z.object({ user_ids: z.array(wire.id()).min(1, "Informe ao menos uma pessoa.").max(200) });
const RoleBody = z.object({ role: z.enum(["owner", "member"], "Papel inválido.") });
const SettingsBody = z
  .object({ only_admins_can_post: z.boolean().optional(), visibility: z.enum(["public", "private"]).optional() })
  .refine((b) => b.only_admins_can_post !== undefined || b.visibility !== undefined, "Informe uma configuração.");
const ChatPatch = z.object({ name: wire.text(120).min(1, "O nome não pode ficar vazio.").optional(), description: wire.text(500).nullable().optional() });
const ChannelName = wire.text(120).min(1, "Digite o nome do canal.");
/** Inline types a browser shows without running anything; every other file is a download. */
const INLINE = /^(image\/(png|jpeg|gif|webp)|audio\/[\w.+-]+|video\/(mp4|webm|ogg))$/;

export const chatRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;
  const origin = () => app.services.publicOrigin;
  const events = chatEvents(app);
  const stampNow = () => formatDate(app.services.clock.now());

  /** A system line in the chat, told to everyone on its channel. */
  const systemMessage = (request: FastifyRequest, chat: ChatRow, system: Record<string, unknown>) => {
    const id = insertMessage(db, { chatId: chat.id, userId: authOf(request).user.id, text: "", system, stamp: stampNow() });
    events.toChat(request, chat, "chat.system.event", wireMessage(db, origin(), messageById(db, id)!));
  };

  /** Every chat and public channel the user may see in the company, grouped as the lists read them. */
  const grouped = (request: FastifyRequest, withHidden: boolean) => {
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    const groups = { favorites: [] as unknown[], channel: [] as unknown[], environments: [] as unknown[], directs: [] as unknown[], connections: [] as unknown[] };
    for (const chat of chatsOfUser(db, enterprise.id, user.id)) {
      if (chat.member.hidden === 1 && !withHidden) continue;
      if (chat.environment_id !== null) {
        const env = environmentById(db, chat.environment_id);
        if (!env || environmentRoleFor(db, env, user.id) === null) continue;
      }
      const summary = wireSummary(db, origin(), chat, chat.member, user.id);
      if (chat.member.is_favorite === 1) groups.favorites.push(summary);
      else if (chat.kind === "direct") groups.directs.push(summary);
      else if (chat.kind === "environment") groups.environments.push(summary);
      else if (chat.kind === "connect") groups.connections.push(summary);
      else groups.channel.push(summary);
    }
    if (withHidden) for (const chat of openChannelsWithout(db, enterprise.id, user.id)) groups.channel.push(wireSummary(db, origin(), chat, undefined, user.id));
    return groups;
  };

  app.get("/chats", { config: { access: member } }, async (request) => ({
    data: { ...grouped(request, false), chats_style: chatListStyleOf(db, membershipOfRequest(request).enterprise.id, authOf(request).user.id) },
  }));

  app.put<{ Body: z.infer<typeof ChatsStyleBody> }>("/chats/chats-style", { config: { access: member, body: ChatsStyleBody } }, async (request) => {
    const sections = Object.values(request.body.chats_style.sort ?? {});
    if (sections.reduce((count, section) => count + Object.keys(section).length, 0) > 5_000) throw fieldErrors({ chats_style: "Ordenação grande demais." });
    saveChatListStyle(db, membershipOfRequest(request).enterprise.id, authOf(request).user.id, request.body.chats_style, stampNow());
    return { data: { chats_style: request.body.chats_style } };
  });
  app.get("/chats/directories", { config: { access: member } }, async (request) => ({ data: grouped(request, true) }));

  app.get("/chats/:chat_id", { config: { access: member } }, async (request) => {
    const { chat, member: own } = chatOfRequest(request, "chat_id", { allowPublic: true });
    return { data: wireDetail(db, origin(), chat, own, authOf(request).user.id) };
  });

  // The environment's chat, made on first use; whoever sees the board is in it.
  app.get("/environment/:id/chat", { config: { access: environmentView } }, async (request) => {
    const { user } = authOf(request);
    const env = environmentById(db, pathId(request))!;
    const stamp = stampNow();
    const chat = db.transaction(() => {
      let row = chatOfEnvironment(db, env.id);
      if (!row) row = chatById(db, insertChat(db, { enterpriseId: env.enterprise_id, kind: "environment", name: env.name, environmentId: env.id, createdBy: user.id, stamp }))!;
      addChatMember(db, row.id, user.id, env.user_id === user.id ? "owner" : "member", stamp);
      return row;
    })();
    return { data: wireSummary(db, origin(), chat, chatMember(db, chat.id, user.id), user.id) };
  });

  // The people of an environment who can be mentioned there.
  app.get("/environment/:id/mentionable-users", { config: { access: environmentView } }, async (request) => {
    const env = environmentById(db, pathId(request))!;
    return memberIdsOf(db, env.enterprise_id)
      .filter((id) => environmentRoleFor(db, env, id) !== null)
      .map((id) => userById(db, id)!)
      .filter((u) => !u.deleted_at)
      .map((u) => ({ id: u.id, name: u.name, email: u.email, photo: u.profile_photo_path ?? undefined, icon: { color: u.color ?? "#6b7280", letter: (u.name[0] ?? "").toUpperCase() } }));
  });

  app.post<{ Body: z.infer<typeof FavoriteBody> }>("/chats/:chat_id/favorite", { config: { access: member, body: FavoriteBody } }, async (request) => {
    const { chat, member: own } = chatOfRequest(request);
    const { favorite } = request.body;
    setChatFavorite(db, chat.id, own!.user_id, favorite);
    events.toUser(request, chat, own!.user_id, "chat.favorite.toggled", { chat_id: chat.id, is_favorite: favorite });
    return { data: { is_favorite: favorite } };
  });

  app.post<{ Body: z.infer<typeof HiddenBody> }>("/chats/:chat_id/toggle-list", { config: { access: member, body: HiddenBody } }, async (request) => {
    const { chat, member: own } = chatOfRequest(request, "chat_id", { allowPublic: true });
    const hide = request.body.hidden;
    const userId = authOf(request).user.id;
    // Showing a public channel one never joined (the directories offer them) joins it.
    if (!own) {
      if (hide) throw forbidden("Você não participa desta conversa.");
      addChatMember(db, chat.id, userId, "member", stampNow());
      events.toChat(request, chat, "chat.member.added", { chat_id: chat.id, participants: wireDetail(db, origin(), chat, undefined, userId).participants.filter((p) => p.user.id === userId) });
      return { data: { action: "shown" } };
    }
    setChatHidden(db, chat.id, userId, hide);
    return { data: { action: hide ? "hidden" : "shown" } };
  });

  // The direct chat with a person of the company, made when there is none.
  app.post<{ Body: z.infer<typeof DirectBody> }>("/chats/direct", { config: { access: member, body: DirectBody } }, async (request) => {
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    const otherId = request.body.user_id;
    if (otherId === user.id) throw fieldErrors({ user_id: "Escolha outra pessoa." });
    // someone of the company, or a partner's person shared with this company through a connection
    const partner = membershipOf(db, enterprise.id, otherId) ? undefined : sharingConnectionFor(db, enterprise.id, otherId);
    if (!membershipOf(db, enterprise.id, otherId) && !partner) throw notFound("Pessoa não encontrada nesta empresa.");
    const stamp = stampNow();
    // Looked up and made in one transaction: a repeated request finds the chat the first one made.
    const { chat, made } = db.transaction(() => {
      const known = partner ? partnerDirectChatOf(db, partner.connection_id, user.id, otherId) : directChatOf(db, enterprise.id, user.id, otherId);
      if (known) {
        addChatMember(db, known.id, user.id, "member", stamp);
        setChatHidden(db, known.id, user.id, false);
        return { chat: known, made: false };
      }
      const id = insertChat(db, { enterpriseId: enterprise.id, kind: "direct", name: "", directKey: directKey(user.id, otherId), createdBy: user.id, stamp });
      if (partner) tieToConnection(db, id, partner.connection_id);
      addChatMember(db, id, user.id, "member", stamp);
      addChatMember(db, id, otherId, "member", stamp);
      return { chat: chatById(db, id)!, made: true };
    })();
    if (!made) return { data: wireSummary(db, origin(), chat, chatMember(db, chat.id, user.id), user.id) };
    events.toUser(request, chat, otherId, "chat.created", events.summaryFor(chat, otherId));
    return { data: wireSummary(db, origin(), chat, chatMember(db, chat.id, user.id), user.id) };
  });

  // A channel: multipart (with an image) or JSON; the creator owns it.
  app.post("/chats/channels", { config: { access: member, form: ChannelFields } }, async (request) => {
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    const form = await readChannelForm(request);
    const name = ChannelName.safeParse(form.name ?? "");
    if (!name.success) throw fieldErrors({ name: name.error.issues[0]!.message });
    const visibility = form.visibility === "private" ? "private" : "public";
    const color = form.color && /^#[0-9a-fA-F]{6}$/.test(form.color) ? form.color : null;
    const memberIds = [...new Set(form.members.map(Number))].filter((id) => Number.isInteger(id) && id > 0 && id !== user.id);
    for (const id of memberIds) if (!membershipOf(db, enterprise.id, id)) throw fieldErrors({ members: "Pessoa não encontrada nesta empresa." });
    const stamp = stampNow();
    const chat = db.transaction(() => {
      const id = insertChat(db, { enterpriseId: enterprise.id, kind: "channel", name: name.data, color, visibility, createdBy: user.id, stamp });
      addChatMember(db, id, user.id, "owner", stamp);
      for (const other of memberIds) addChatMember(db, id, other, "member", stamp);
      return chatById(db, id)!;
    })();
    for (const other of memberIds) events.toUser(request, chat, other, "chat.membership.added", events.summaryFor(chat, other));
    return { data: wireSummary(db, origin(), chat, chatMember(db, chat.id, user.id), user.id) };
  });

  app.post<{ Body: z.infer<typeof MembersBody> }>("/chats/:chat_id/members", { config: { access: member, body: MembersBody } }, async (request) => {
    const { chat, member: own, membership } = chatOfRequest(request);
    if (chat.kind === "direct" || chat.kind === "environment") throw forbidden("Os participantes desta conversa não podem ser alterados aqui.");
    if (!hasFullAccess(db, chat, own, own!.user_id)) throw forbidden("Apenas administradores podem adicionar pessoas.");
    const stamp = stampNow();
    const ids = [...new Set(request.body.user_ids)];
    for (const id of ids) if (!membershipOf(db, membership.enterprise.id, id)) throw fieldErrors({ user_ids: "Pessoa não encontrada nesta empresa." });
    const added = db.transaction(() => ids.filter((id) => addChatMember(db, chat.id, id, "member", stamp)))();
    const participants = wireDetail(db, origin(), chat, own, own!.user_id).participants;
    if (added.length > 0) {
      events.toChat(request, chat, "chat.member.added", { chat_id: chat.id, participants: participants.filter((p) => added.includes(p.user.id)) });
      for (const id of added) {
        events.toUser(request, chat, id, "chat.membership.added", events.summaryFor(chat, id));
        systemMessage(request, chat, { kind: "member_added", target: { name: userById(db, id)?.name ?? "" } });
      }
    }
    return { data: { participants } };
  });

  // Removing someone (owners and admins) or leaving (anyone). The last one out deletes the
  // chat; an owner leaving without another owner hands the chat to the longest member.
  app.delete("/chats/:chat_id/members/:user_id", { config: { access: member } }, async (request) => {
    const { chat, member: own } = chatOfRequest(request);
    const targetId = pathId(request, "user_id");
    const leaving = targetId === own!.user_id;
    if (chat.kind === "direct" || chat.kind === "environment") throw forbidden("Os participantes desta conversa não podem ser alterados aqui.");
    if (!leaving && !hasFullAccess(db, chat, own, own!.user_id)) throw forbidden("Apenas administradores podem remover pessoas.");
    if (!chatMember(db, chat.id, targetId)) throw notFound("Pessoa não encontrada nesta conversa.");
    const result = db.transaction(() => {
      removeChatMember(db, chat.id, targetId);
      const rest = chatParticipants(db, chat.id);
      if (rest.length === 0) {
        deleteChat(db, chat.id);
        return { chat_deleted: true as const };
      }
      if (!rest.some((p) => p.role === "owner")) {
        const heir = rest[0]!;
        setChatMemberRole(db, chat.id, heir.user_id, "owner");
        return { chat_deleted: false as const, promoted_owner_user_id: heir.user_id };
      }
      return { chat_deleted: false as const };
    })();
    events.toUser(request, chat, targetId, "chat.membership.removed", { chat_id: chat.id, reason: leaving ? "left" : "removed" });
    if (!result.chat_deleted) {
      events.toChat(request, chat, leaving ? "chat.member.left" : "chat.member.removed", { chat_id: chat.id, user_id: targetId });
      if (result.promoted_owner_user_id) events.toChat(request, chat, "chat.member.role.updated", { chat_id: chat.id, user_id: result.promoted_owner_user_id, role: "owner" });
      systemMessage(request, chat, { kind: "member_removed", target: { name: userById(db, targetId)?.name ?? "" } });
    }
    app.services.accessChanged([targetId]);
    return result;
  });

  app.patch<{ Body: z.infer<typeof RoleBody> }>("/chats/:chat_id/members/:user_id/role", { config: { access: member, body: RoleBody } }, async (request) => {
    const { chat, member: own } = chatOfRequest(request);
    // An environment's chat takes its roles from the environment's sharing.
    if (chat.kind === "direct" || chat.kind === "environment") throw forbidden("Os papéis desta conversa não podem ser alterados aqui.");
    if (!hasFullAccess(db, chat, own, own!.user_id)) throw forbidden("Apenas administradores podem mudar papéis.");
    const targetId = pathId(request, "user_id");
    const target = chatMember(db, chat.id, targetId);
    if (!target) throw notFound("Pessoa não encontrada nesta conversa.");
    const owners = chatParticipants(db, chat.id).filter((p) => p.role === "owner");
    if (request.body.role === "member" && target.role === "owner" && owners.length === 1) {
      throw fieldErrors({ role: "A conversa precisa de ao menos um dono." });
    }
    setChatMemberRole(db, chat.id, targetId, request.body.role);
    events.toChat(request, chat, "chat.member.role.updated", { chat_id: chat.id, user_id: targetId, role: request.body.role });
    const participant = wireDetail(db, origin(), chat, own, own!.user_id).participants.find((p) => p.user.id === targetId);
    return { data: { participant } };
  });

  app.patch<{ Body: z.infer<typeof SettingsBody> }>("/chats/:chat_id/settings", { config: { access: member, body: SettingsBody } }, async (request) => {
    const { chat, member: own } = chatOfRequest(request);
    if (chat.kind === "direct") throw forbidden("Conversas diretas não têm configurações.");
    if (!hasFullAccess(db, chat, own, own!.user_id)) throw forbidden("Apenas administradores podem mudar as configurações.");
    const patch: Partial<ChatRow> = {};
    if (request.body.only_admins_can_post !== undefined) patch.only_admins_can_post = request.body.only_admins_can_post ? 1 : 0;
    if (request.body.visibility !== undefined) patch.visibility = request.body.visibility;
    updateChatRow(db, chat.id, patch, stampNow());
    const next = chatById(db, chat.id)!;
    const settings = { visibility: next.visibility, only_admins_can_post: next.only_admins_can_post === 1 };
    events.toChat(request, chat, "chat.settings.updated", { chat_id: chat.id, settings });
    if (request.body.visibility && request.body.visibility !== chat.visibility) systemMessage(request, chat, { kind: "chat_visibility_updated", new_value: request.body.visibility });
    return { data: { settings } };
  });

  app.patch<{ Body: z.infer<typeof ChatPatch> }>("/chats/:chat_id", { config: { access: member, body: ChatPatch } }, async (request) => {
    const { chat, member: own } = chatOfRequest(request);
    if (chat.kind === "direct" || chat.kind === "environment") throw forbidden("O nome desta conversa não pode ser alterado.");
    if (!hasFullAccess(db, chat, own, own!.user_id)) throw forbidden("Apenas administradores podem renomear.");
    const { name, description } = request.body;
    updateChatRow(db, chat.id, { ...(name !== undefined ? { name } : {}), ...(description !== undefined ? { description } : {}) }, stampNow());
    if (name !== undefined && name !== chat.name) systemMessage(request, chat, { kind: "chat_renamed", new_value: name });
    if (description !== undefined && description !== chat.description) systemMessage(request, chat, { kind: "chat_description_updated", new_value: description });
    const next = chatById(db, chat.id)!;
    return { data: wireDetail(db, origin(), next, chatMember(db, chat.id, own!.user_id), own!.user_id) };
  });

  // Message files by their unguessable uuid (like a presigned address). Only plain pictures,
  // sound and video show inline; anything else downloads, so an uploaded page never runs here.
  app.get("/chats/medias/:uuid", { config: { access: "public" } }, async (request, reply) => {
    const uuid = pathText(request);
    const media = isUuid(uuid) ? mediaByUuid(db, uuid) : undefined;
    if (!media) throw notFound("Arquivo não encontrado.");
    const inline = INLINE.test(media.mime);
    return reply
      .header("Content-Type", inline ? media.mime : "application/octet-stream")
      .header("Content-Disposition", `${inline ? "inline" : "attachment"}; filename*=UTF-8''${encodeURIComponent(media.name)}`)
      .header("X-Content-Type-Options", "nosniff")
      .header("Content-Security-Policy", "default-src 'none'; sandbox")
      .header("Cache-Control", "private, max-age=31536000, immutable")
      .send(media.bytes);
  });
};

interface ChannelForm {
  name?: string;
  visibility?: string;
  color?: string;
  members: string[];
}

/** The new channel's form fields; its picture is accepted but channels are drawn with their colour here. */
const ChannelFields = z.object({
  name: z.string().optional(),
  visibility: z.string().optional(),
  color: z.string().optional(),
  members: z.array(z.string()).default([]),
});

/** The new channel's form, multipart or JSON. */
async function readChannelForm(request: FastifyRequest): Promise<ChannelForm> {
  if (!request.isMultipart()) {
    const body = (request.body ?? {}) as Record<string, unknown>;
    const members = Array.isArray(body.members) ? body.members.map(String) : [];
    return { name: typeof body.name === "string" ? body.name : undefined, visibility: String(body.visibility ?? ""), color: String(body.color ?? ""), members };
  }
  return (await readMultipartForm<typeof ChannelFields>(request, { limits: { fileSize: 2 * 1024 * 1024, files: 1, fields: 250 } })).fields;
}
