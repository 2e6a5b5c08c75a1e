import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest } from "../auth/access.js";
import { notFound } from "../errors.js";
import { mediasOf } from "../models/chat-messages.js";
import { searchChatPage, searchCounts } from "../models/chat-search.js";
import { chatById, chatsOfUser, type ChatMemberRow, type ChatRow } from "../models/chats.js";
import { userById } from "../models/users.js";
import { wire } from "../wire.js";
import { belongsTo } from "./chat-access.js";
import { wireSummary } from "./chat-wire.js";
import { chatReachableIn } from "../models/partner-chats.js";

const member = { company: "member" as const };

// Out-of-range pages and page sizes are brought into range rather than refused.
const SearchQuery = z.object({
  search: z.string().trim().min(1, "Digite o que buscar.").max(200),
  chat_id: wire.id().optional(),
  page: wire.int().transform((n) => Math.min(100_000, Math.max(1, n))).default(1),
  per_page: wire.int().transform((n) => Math.min(100, Math.max(1, n))).default(20),
});

export const chatSearchRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;
  const origin = () => app.services.publicOrigin;

  /** The chats of the company the caller belongs to; a public channel they never joined is not searched. */
  const ownChats = (request: FastifyRequest): (ChatRow & { member: ChatMemberRow })[] => {
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    return chatsOfUser(db, enterprise.id, user.id).filter((chat) => belongsTo(db, chat, user.id) !== undefined);
  };

  const hits = (rows: ReturnType<typeof searchChatPage>["rows"]) => {
    const medias = mediasOf(db, rows.map((row) => row.id));
    return rows.map((row) => {
      const sender = row.user_id === null ? undefined : userById(db, row.user_id);
      return {
        id: row.id,
        chat_id: row.chat_id,
        message: row.text,
        created_at: row.sent_at,
        sender: sender ? { id: sender.id, name: sender.name, photo: sender.profile_photo_path, color: sender.color, letter: (sender.name[0] ?? "").toUpperCase() } : null,
        medias: medias.filter((m) => m.message_id === row.id && m.kind === "media").map((m) => ({ name: m.name })),
      };
    });
  };

  // With a chat: that chat's pages of hits. Without: one group per chat with hits and their count.
  app.get<{ Querystring: z.infer<typeof SearchQuery> }>("/chats/search", { config: { access: member, query: SearchQuery } }, async (request) => {
    const { search, chat_id, page, per_page } = request.query;
    const { user } = authOf(request);
    if (chat_id !== undefined) {
      const chat = chatById(db, chat_id);
      if (!chat || !chatReachableIn(db, chat, membershipOfRequest(request).enterprise.id) || !belongsTo(db, chat, user.id)) throw notFound("Conversa não encontrada.");
      const { rows, total } = searchChatPage(db, chat.id, search, page, per_page);
      return { data: hits(rows), current_page: page, last_page: Math.max(1, Math.ceil(total / per_page)), per_page, total };
    }
    const chats = ownChats(request);
    const counts = searchCounts(db, chats.map((chat) => chat.id), search);
    const groups = chats
      .filter((chat) => counts.has(chat.id))
      .map((chat) => ({ chat_id: chat.id, chat_name: wireSummary(db, origin(), chat, chat.member, user.id).name, chat_type: chat.kind, messages_count: counts.get(chat.id)! }));
    return { data: groups };
  });
};
