import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { notFound } from "../../errors.js";
import { applyReceipt, conversationById, insertContact, insertConversation, insertMessage, messageById, numberById, setNumberStatus } from "../../models/whatsapp.js";
import { markPhoneWithoutAccount } from "../whatsapp-card-status.js";
import { wire } from "../../wire.js";
import { announceWpMessage } from "../whatsapp.js";
import { failNextSends } from "../whatsapp-provider.js";
import { drop, pair } from "../whatsapp-pairing.js";

const open = { access: "public" } as const;
const Inbound = z.object({ conversation_id: wire.id(), content: wire.raw(4096).min(1) });
const NoAccount = z.object({ phone: wire.text(32).min(10) });
const Pair = z.object({ number_id: wire.id(), phone: wire.text(32).min(10) });
const Drop = z.object({ number_id: wire.id() });
const NumberStatus = z.object({ number_id: wire.id(), status: z.enum(["connected", "disconnected"]) });
const ManyLeads = z.object({ number_id: wire.id(), count: wire.int().min(1).max(20_000) });
const FailNext = z.object({ count: wire.int().min(0).max(20).default(1), message: wire.text(200).default("O WhatsApp recusou a mensagem.") });
const Receipt = z.object({
  message_id: z.string().min(1),
  status: z.enum(["pending", "sent", "delivered", "read", "failed"]),
  error_code: z.string().nullable().default(null),
  error_message: z.string().nullable().default(null),
});

/** Plays the WhatsApp provider: a contact writes in, and receipts arrive in whatever order the test sends them. */
export const whatsappTestRoutes: FastifyPluginAsync = async (app) => {
  const { db, channels } = app.services;

  app.post<{ Body: z.infer<typeof Inbound> }>("/wp/inbound", { config: { ...open, body: Inbound } }, async (request) => {
    const conversation = conversationById(db, request.body.conversation_id);
    if (!conversation) throw notFound("Conversa não encontrada.");
    const message = insertMessage(db, {
      conversationId: conversation.id,
      fromMe: false,
      content: request.body.content,
      status: "delivered",
      createdAt: app.services.clock.now().toISOString(),
    });
    announceWpMessage(app, conversation, message, "wp.message.received");
    return { data: { id: message.id } };
  });

  /** Many contacts writing to a number within the last days, each with one message, for the leads list at scale. */
  app.post<{ Body: z.infer<typeof ManyLeads> }>("/wp/many-leads", { config: { ...open, body: ManyLeads } }, async (request) => {
    const { number_id, count } = request.body;
    if (!numberById(db, number_id)) throw notFound("Número não encontrado.");
    const now = app.services.clock.nowMs();
    db.transaction(() => {
      for (let i = 0; i < count; i++) {
        const at = new Date(now - (i % 20) * 86_400_000 - i * 1000).toISOString();
        const contactId = insertContact(db, number_id, `Lead ${String(i + 1).padStart(5, "0")}`, `55119${String(10_000_000 + i).padStart(8, "0")}`, null, at);
        const conversationId = insertConversation(db, contactId);
        insertMessage(db, { conversationId, fromMe: false, content: `Olá, sou o lead ${i + 1}.`, status: "delivered", createdAt: at });
      }
    })();
    return { data: { count } };
  });

  /** The next sends fail at the gateway, as when the provider is down. */
  app.post<{ Body: z.infer<typeof FailNext> }>("/wp/fail-next", { config: { ...open, body: FailNext } }, async (request) => {
    failNextSends(app, request.body.count, request.body.message);
    return { data: { count: request.body.count } };
  });

  /** The provider's receipt is always announced, as the provider repeats itself; only a forward move is stored. */
  app.post<{ Body: z.infer<typeof Receipt> }>("/wp/receipt", { config: { ...open, body: Receipt } }, async (request) => {
    const { message_id, status, error_code, error_message } = request.body;
    const message = messageById(db, message_id);
    if (!message) throw notFound("Mensagem não encontrada.");
    const applied = applyReceipt(db, message_id, status, error_code, error_message);
    const conversation = conversationById(db, message.conversation_id)!;
    app.services.trigger(channels.wpConversation(conversation.enterprise_id, conversation.id), "wp.message.status_updated", {
      message_id,
      conversation_id: conversation.id,
      new_status: status,
      error_code,
      error_message,
    });
    return { data: { applied, status: messageById(db, message_id)!.status } };
  });

  /** The phone has no WhatsApp account: a first message to it is refused. */
  app.post<{ Body: z.infer<typeof NoAccount> }>("/wp/phone-without-account", { config: { ...open, body: NoAccount } }, async (request) => {
    markPhoneWithoutAccount(app, request.body.phone);
    return { data: { phone: request.body.phone } };
  });

  /** The number loses (or regains) its pairing unannounced, as the gateway finds out only when it next sends. */
  app.post<{ Body: z.infer<typeof NumberStatus> }>("/wp/number-status", { config: { ...open, body: NumberStatus } }, async (request) => {
    const number = numberById(db, request.body.number_id);
    if (!number) throw notFound("Número não encontrado.");
    setNumberStatus(db, number.id, request.body.status);
    return { data: { id: number.id, status: request.body.status } };
  });

  /** The phone scanned the number's QR code: it connects, and the service learns its phone. */
  app.post<{ Body: z.infer<typeof Pair> }>("/wp/pair", { config: { ...open, body: Pair } }, async (request) => {
    const number = numberById(db, request.body.number_id);
    if (!number) throw notFound("Número não encontrado.");
    pair(app, number, request.body.phone);
    return { data: { id: number.id, status: "connected" } };
  });

  /** The phone unlinked the number: it is disconnected, and only a new QR code brings it back. */
  app.post<{ Body: z.infer<typeof Drop> }>("/wp/drop", { config: { ...open, body: Drop } }, async (request) => {
    const number = numberById(db, request.body.number_id);
    if (!number) throw notFound("Número não encontrado.");
    drop(app, number);
    return { data: { id: number.id, status: "disconnected" } };
  });
};
