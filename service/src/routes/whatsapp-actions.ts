import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardOfRequest, environmentRoleFor, membershipOfRequest, pathId, reaches } from "../auth/access.js";
import { conflict, forbidden, HttpError, notFound } from "../errors.js";
import { environmentById } from "../models/boards.js";
import { environmentsOfCard } from "../models/cards.js";
import {
  contactOfCard,
  contactOfPhone,
  conversationById,
  editMessage,
  insertContact,
  insertConversation,
  messageById,
  numberById,
  numbersOf,
  setMyReaction,
  standardMessagesOf,
  type WpConversationRow,
  type WpNumberRow,
} from "../models/whatsapp.js";
import { socketIdOf } from "../services.js";
import { fieldErrors, wire } from "../wire.js";
import { bodyCard } from "./card-access.js";
import { announceCardWpStatus, dialablePhone, hasWhatsAppAccount } from "./whatsapp-card-status.js";
import { toWireMessage, toWireStandardMessage } from "./whatsapp-wire.js";
import { answering, conversationOfPath, deliverOutgoing, mediaAddress } from "./whatsapp.js";

/** How long after sending an agent may still correct a text. */
export const EDIT_WINDOW_MS = 15 * 60_000;

const Content = z.object({ content: wire.raw(4096).refine((text) => text.trim() !== "", "Digite uma mensagem.") });
const Reaction = z.object({ reaction: z.string().max(32, "Reação inválida.") });
const Start = z.object({ card_id: wire.id(), message: wire.raw(4096).refine((text) => text.trim() !== "", "Digite a primeira mensagem."), phone: wire.text(32) });

/** The path's message, which must belong to the path conversation's contact. */
function messageOfPath(request: FastifyRequest, conversation: WpConversationRow) {
  const message = messageById(request.server.services.db, (request.params as { m: string }).m);
  const owner = message ? conversationById(request.server.services.db, message.conversation_id) : undefined;
  if (!message || owner?.contact_id !== conversation.contact_id) throw notFound("Mensagem não encontrada.");
  return message;
}

/** The path's number, of the caller's company, in an environment the caller sees. */
function numberOfPath(request: FastifyRequest): WpNumberRow {
  const { db } = request.server.services;
  const number = numberById(db, pathId(request, "n"));
  const { enterprise } = membershipOfRequest(request);
  const environment = number ? environmentById(db, number.environment_id) : undefined;
  if (!number || number.enterprise_id !== enterprise.id || !environment || environmentRoleFor(db, environment, authOf(request).user.id) === null) {
    throw notFound("Número não encontrado.");
  }
  return number;
}

export const whatsappActionRoutes: FastifyPluginAsync = async (app) => {
  const { db, channels, clock } = app.services;

  app.patch<{ Params: { n: string; c: string; m: string }; Body: z.infer<typeof Content> }>(
    "/wp/numbers/:n/conversations/:c/messages/:m",
    { config: { access: answering, body: Content } },
    async (request) => {
      const conversation = conversationOfPath(request);
      const message = messageOfPath(request, conversation);
      if (message.from_me !== 1 || message.sender_user_id !== authOf(request).user.id) throw forbidden("Só é possível editar as suas mensagens.");
      if (message.type !== "text") throw fieldErrors({ content: "Só mensagens de texto podem ser editadas." });
      const now = clock.now();
      if (now.getTime() - new Date(message.created_at).getTime() >= EDIT_WINDOW_MS) {
        throw new HttpError(422, "O prazo de 15 minutos para editar esta mensagem terminou.");
      }
      const editedAt = now.toISOString();
      editMessage(db, message.id, request.body.content, editedAt);
      app.services.trigger(
        channels.wpConversation(conversation.enterprise_id, conversation.id),
        "wp.message.edited",
        { message_id: message.id, conversation_id: conversation.id, content: request.body.content, edited_at: editedAt },
        socketIdOf(request),
      );
      return { data: { id: message.id, content: request.body.content, edited_at: editedAt } };
    },
  );

  app.put<{ Params: { n: string; c: string; m: string }; Body: z.infer<typeof Reaction> }>(
    "/wp/numbers/:n/conversations/:c/messages/:m/reaction",
    { config: { access: answering, body: Reaction } },
    async (request) => {
      const conversation = conversationOfPath(request);
      const number = numberById(db, conversation.wp_number_id)!;
      if (number.provider !== "waha") throw new HttpError(422, "Este número não aceita reações.");
      if (number.status !== "connected") throw new HttpError(409, "Número desconectado. Reconecte para reagir.", { errors: { requires_reconnect: true } });
      const message = messageOfPath(request, conversation);
      const emoji = request.body.reaction.trim();
      setMyReaction(db, message.id, emoji === "" ? null : emoji);
      const wireMessage = toWireMessage(messageById(db, message.id)!, mediaAddress(app));
      app.services.trigger(channels.wpConversation(conversation.enterprise_id, conversation.id), "wp.message.sent", { message: wireMessage }, socketIdOf(request));
      return { data: { id: message.id, reactions: wireMessage.reactions } };
    },
  );

  /** The first message to a card's phone: the contact and its conversation begin with it. */
  app.post<{ Params: { n: string }; Body: z.infer<typeof Start> }>(
    "/wp/numbers/:n/conversations/start",
    { config: { access: { card: "comment", from: bodyCard }, body: Start } },
    async (request) => {
      const { card } = cardOfRequest(request);
      const number = numberOfPath(request);
      const userId = authOf(request).user.id;
      const environment = environmentById(db, number.environment_id)!;
      if (!environmentsOfCard(db, card.id).includes(number.environment_id)) throw notFound("Este número não atende o ambiente do card.");
      if (!reaches(environmentRoleFor(db, environment, userId), "comment")) throw forbidden("Você não tem permissão para esta ação neste ambiente.");
      const phone = dialablePhone(request.body.phone);
      if (!phone) throw fieldErrors({ phone: "Telefone inválido." });
      if (contactOfCard(db, card.id)) throw conflict("Este card já tem uma conversa no WhatsApp.");
      if (contactOfPhone(db, number.id, phone)) throw conflict("Este telefone já conversa com outro card.");
      if (number.status !== "connected") throw new HttpError(409, "Número desconectado. Reconecte para enviar agora.", { errors: { requires_reconnect: true } });
      if (!hasWhatsAppAccount(app, phone)) {
        announceCardWpStatus(app, card, { status: "invalid", phone });
        throw new HttpError(422, `O número ${phone} não possui uma conta WhatsApp ativa.`);
      }
      const at = clock.now().toISOString();
      const conversationId = db.transaction(() => {
        const contactId = insertContact(db, number.id, card.title, phone, card.id, at);
        return insertConversation(db, contactId);
      })();
      const conversation = conversationById(db, conversationId)!;
      const message = deliverOutgoing(app, conversation, { content: request.body.message }, userId, socketIdOf(request));
      announceCardWpStatus(app, card, { status: "valid", phone });
      return { data: { conversation_id: conversation.id, contact_id: conversation.contact_id, message_id: message.id } };
    },
  );

  app.get<{ Params: { n: string } }>("/wp/numbers/:n/standard-messages", { config: { access: { company: "member" } } }, async (request) => {
    const number = numberOfPath(request);
    return { data: standardMessagesOf(db, [number.id]).map((row) => toWireStandardMessage(row, mediaAddress(app))) };
  });

  app.get("/wp/standard-messages", { config: { access: { company: "member" } } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const userId = authOf(request).user.id;
    const visible = numbersOf(db, enterprise.id).filter((number) => {
      const environment = environmentById(db, number.environment_id);
      return environment && environmentRoleFor(db, environment, userId) !== null;
    });
    return { data: standardMessagesOf(db, visible.map((number) => number.id)).map((row) => toWireStandardMessage(row, mediaAddress(app))) };
  });
};
