import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest } from "../auth/access.js";
import { toWireAnnex } from "../models/annexes.js";
import { searchAnnexes, searchCards, searchChats, searchMessages, searchNotes, type CardHit, type ChatHit, type MessageHit, type NoteHit, type SearchScope } from "../models/search.js";
import { wire } from "../wire.js";

const KINDS = ["cards", "chats", "conversas", "notas", "documentos"] as const;
type Kind = (typeof KINDS)[number];

const flag = z
  .union([z.boolean(), z.enum(["true", "false", "1", "0"])])
  .transform((v) => v === true || v === "true" || v === "1")
  .optional();

const SearchQuery = z.object({
  q: wire.text(200).optional(),
  type: z.enum(KINDS).optional(),
  assigned_to_me: flag,
  created_by_me: flag,
});

/** One kind asks for every entry up to this many; all kinds at once for a few of each. */
const KIND_LIMIT = 30;
const ALL_LIMIT = 8;

const cardEntry = (c: CardHit) => ({
  id: c.id,
  uuid: c.uuid,
  title: c.title,
  type: c.private === 1 && c.environment_id === null ? "privado" : "tarefa",
  environment:
    c.environment_id === null
      ? null
      : { id: c.environment_id, uuid: c.environment_uuid, name: c.environment_name, color: c.environment_color, icon: c.environment_photo || null },
  pipeline: c.pipeline_name === null ? null : { name: c.pipeline_name },
});

const chatEntry = (c: ChatHit) => ({
  id: c.id,
  name: c.kind === "direct" ? (c.peer_name ?? c.name) : c.name,
  chat_type: c.kind,
  avatar: c.kind === "direct" ? c.peer_photo : c.photo,
  environment: c.environment_name === null ? null : { name: c.environment_name, color: c.environment_color, icon: c.environment_photo || null },
});

const noteEntry = (n: NoteHit) => ({
  id: n.uuid,
  numeric_id: n.id,
  title: n.title ?? "",
  type: n.status === "Arquivada" ? "Arquivada" : null,
  card: null,
  folder: n.folder_name === null ? null : { name: n.folder_name, icon: n.folder_emoji || null },
});

const messageEntry = (m: MessageHit) => ({
  message_id: m.id,
  chat: { id: m.chat_id, name: m.chat_name, chat_type: m.chat_kind, environment: m.environment_name === null ? null : { name: m.environment_name } },
  sender: { name: m.sender_name, photo: m.sender_photo },
  content: m.text,
  attachment: m.media_type === null ? null : { type: attachmentType(m.media_type) },
  is_read: m.is_read === 1,
});

function attachmentType(mime: string): string {
  if (mime === "audio" || mime.startsWith("audio/")) return "audio";
  if (mime.startsWith("image/")) return "image";
  if (mime.startsWith("video/")) return "video";
  return "file";
}

export const searchRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  // Everything is read for the caller: boards and chats they may open, never more.
  app.get<{ Querystring: z.infer<typeof SearchQuery> }>(
    "/card/global-search",
    { config: { access: { company: "member" }, query: SearchQuery } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      const { q = "", type, assigned_to_me = false, created_by_me = false } = request.query;
      const scope: SearchScope = { enterpriseId: enterprise.id, userId: user.id, q: q.trim(), limit: type ? KIND_LIMIT : ALL_LIMIT };
      const wanted = (kind: Kind) => type === undefined || type === kind;
      return {
        data: {
          cards: wanted("cards") ? searchCards(db, scope, { assignedToMe: assigned_to_me, createdByMe: created_by_me }).map(cardEntry) : [],
          chats: wanted("chats") ? searchChats(db, scope).map(chatEntry) : [],
          conversas: wanted("conversas") ? searchMessages(db, scope).map(messageEntry) : [],
          notas: wanted("notas") ? searchNotes(db, scope).map(noteEntry) : [],
          documentos: {
            anexos: wanted("documentos")
              ? searchAnnexes(db, scope).map((a) => ({ ...toWireAnnex(db, a, user.id), kind: null, card: { id: a.card_id, uuid: a.card_uuid, title: a.card_title } }))
              : [],
            // Files in custom fields are not kept by this stand-in.
            inputs: [],
          },
        },
      };
    },
  );
};
