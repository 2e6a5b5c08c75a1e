import { randomUUID } from "node:crypto";
import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentRoleFor, membershipOfRequest, pathId } from "../auth/access.js";
import { randomToken, safeEqual } from "../crypto.js";
import { conflict, forbidden, HttpError, notFound } from "../errors.js";
import { environmentById, pipelineById } from "../models/boards.js";
import { insertCard, insertPivot, nextSortInColumn } from "../models/card-writes.js";
import { pivotById } from "../models/cards.js";
import { chatById, chatMember } from "../models/chats.js";
import { insertMessage } from "../models/chat-messages.js";
import { enterpriseById } from "../models/enterprises.js";
import {
  deleteInboundWebhook,
  inboundWebhookById,
  insertInboundWebhook,
  listedWebhookById,
  replaceWebhookKeys,
  updateInboundWebhook,
  webhookOfChat,
  webhooksOfEnterprise,
  type InboundWebhookListRow,
  type InboundWebhookRow,
} from "../models/inbound-webhooks.js";
import { numberById } from "../models/whatsapp.js";
import { wire } from "../wire.js";
import { announceCard, logCard, logPivot } from "./card-support.js";
import { announceNewMessage } from "./chat-announce.js";
import { chatOfRequest, hasFullAccess } from "./chat-access.js";

/** The largest body a post may carry; a larger one is refused before it is read. */
export const WEBHOOK_BODY_LIMIT = 64 * 1024;
/** Each webhook takes bursts of this many posts, refilled at `WEBHOOK_REFILL_PER_SECOND`. */
export const WEBHOOK_BURST = 300;
export const WEBHOOK_REFILL_PER_SECOND = 5;

const managers = { company: "manager", from: (request: FastifyRequest) => pathId(request, "enterprise_id") } as const;
const member = { company: "member" } as const;

const newKeys = () => ({ token: randomToken(32), secret: randomToken(32) });
const name = wire.text(120).nullable().transform((value) => (value && value.trim() !== "" ? value.trim() : null));

const ChatCreate = z.object({ name: name.optional() });
const ChatUpdate = z.object({ active: z.boolean().optional(), name: name.optional() });
const EnterpriseCreate = z.object({
  type: z.literal("whatsapp"),
  name: name.optional(),
  wp_number_id: wire.id(),
  whatsapp_environment_id: wire.id(),
  whatsapp_pipeline_id: wire.id(),
});
const EnterpriseUpdate = z.object({ active: z.boolean() });
const httpLink = z
  .string()
  .max(2048)
  .refine((value) => /^https?:\/\//i.test(value) && URL.canParse(value), "Use um endereço http(s).");
const Post = z.object({
  message: z.string().trim().min(1, "Informe a mensagem.").max(4096),
  title: z.string().trim().max(255).optional(),
  status: z.string().trim().max(64).optional(),
  source: z.string().trim().max(64).optional(),
  url: httpLink.optional(),
});

/** The record the page reads; the secret never leaves the service. */
function toWire(app: FastifyInstance, row: InboundWebhookListRow) {
  const base = {
    id: row.id,
    url: `${app.services.publicOrigin}/api/hooks/${row.id}/${row.token}`,
    type: row.type,
    active: row.active === 1,
    name: row.name,
    created_at: row.created_at,
  };
  if (row.type === "chat") return { ...base, chat: { id: row.chat_id, title: row.chat_title ?? "", avatar: row.chat_avatar ?? null } };
  return {
    ...base,
    wp_number: { name: row.number_name ?? "" },
    whatsapp_environment: { name: row.environment_name ?? "" },
    whatsapp_pipeline: { name: row.pipeline_name ?? "" },
  };
}

/** A token bucket per webhook, so one address cannot flood its channel or board. */
export class PostBudget {
  private buckets = new Map<number, { tokens: number; at: number }>();
  constructor(private now: () => number) {}
  take(id: number): boolean {
    const now = this.now();
    const bucket = this.buckets.get(id) ?? { tokens: WEBHOOK_BURST, at: now };
    bucket.tokens = Math.min(WEBHOOK_BURST, bucket.tokens + ((now - bucket.at) / 1000) * WEBHOOK_REFILL_PER_SECOND);
    bucket.at = now;
    this.buckets.set(id, bucket);
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
  }
}

export const inboundWebhookRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const stamp = () => clock.now().toISOString();
  const budget = new PostBudget(() => clock.nowMs());

  /** The path's channel, managed only by those with full access in it. */
  const managedChannel = (request: FastifyRequest) => {
    const access = chatOfRequest(request);
    if (access.chat.kind !== "channel") throw notFound("Conversa não encontrada.");
    if (!hasFullAccess(db, access.chat, access.member, authOf(request).user.id)) throw forbidden("Apenas quem administra o canal pode gerenciar o webhook.");
    return access;
  };
  const channelWebhook = (chatId: number) => {
    const row = webhookOfChat(db, chatId);
    if (!row) throw notFound("Este canal não tem webhook.");
    return row;
  };
  /** The path's webhook, of the path's company. */
  const companyWebhook = (request: FastifyRequest) => {
    const row = listedWebhookById(db, pathId(request, "webhook_id"));
    if (!row || row.enterprise_id !== membershipOfRequest(request).enterprise.id) throw notFound("Este webhook já não existe mais");
    return row;
  };
  const answer = (id: number) => ({ data: toWire(app, listedWebhookById(db, id)!) });

  app.get("/chats/:chat_id/webhook", { config: { access: member } }, async (request) => {
    const { chat } = managedChannel(request);
    const row = webhookOfChat(db, chat.id);
    return { data: row ? toWire(app, row) : null };
  });

  app.post<{ Body: z.infer<typeof ChatCreate> }>("/chats/:chat_id/webhook", { config: { access: member, body: ChatCreate } }, async (request, reply) => {
    const { chat } = managedChannel(request);
    if (webhookOfChat(db, chat.id)) throw conflict("Este canal já tem um webhook.");
    const id = insertInboundWebhook(db, { enterpriseId: chat.enterprise_id, type: "chat", chatId: chat.id, name: request.body.name ?? null, ...newKeys(), stamp: stamp() });
    return reply.code(201).send(answer(id));
  });

  app.patch<{ Body: z.infer<typeof ChatUpdate> }>("/chats/:chat_id/webhook", { config: { access: member, body: ChatUpdate } }, async (request) => {
    const row = channelWebhook(managedChannel(request).chat.id);
    updateInboundWebhook(db, row.id, request.body);
    return answer(row.id);
  });

  app.delete("/chats/:chat_id/webhook", { config: { access: member } }, async (request) => {
    const row = channelWebhook(managedChannel(request).chat.id);
    deleteInboundWebhook(db, row.id);
    return { data: null };
  });

  app.post("/chats/:chat_id/webhook/regenerate", { config: { access: member } }, async (request) => {
    const row = channelWebhook(managedChannel(request).chat.id);
    const keys = newKeys();
    replaceWebhookKeys(db, row.id, keys.token, keys.secret);
    return answer(row.id);
  });

  // The company's list: its WhatsApp webhooks and the channel webhooks of channels the manager runs.
  app.get("/enterprise/:enterprise_id/webhooks", { config: { access: managers } }, async (request) => {
    const userId = authOf(request).user.id;
    const rows = webhooksOfEnterprise(db, membershipOfRequest(request).enterprise.id).filter((row) => {
      if (row.type !== "chat") return true;
      const chat = chatById(db, row.chat_id!);
      return !!chat && hasFullAccess(db, chat, chatMember(db, chat.id, userId), userId);
    });
    return { data: rows.map((row) => toWire(app, row)) };
  });

  app.get("/enterprise/:enterprise_id/webhooks/:webhook_id", { config: { access: managers } }, async (request) => ({ data: toWire(app, companyWebhook(request)) }));

  app.post<{ Body: z.infer<typeof EnterpriseCreate> }>("/enterprise/:enterprise_id/webhooks", { config: { access: managers, body: EnterpriseCreate } }, async (request, reply) => {
    const enterpriseId = membershipOfRequest(request).enterprise.id;
    const body = request.body;
    const number = numberById(db, body.wp_number_id);
    if (!number || number.enterprise_id !== enterpriseId) throw notFound("Número não encontrado.");
    const environment = environmentById(db, body.whatsapp_environment_id);
    if (!environment || environment.enterprise_id !== enterpriseId || environmentRoleFor(db, environment, authOf(request).user.id) === null) throw notFound("Ambiente não encontrado.");
    if (pipelineById(db, body.whatsapp_pipeline_id)?.environment_id !== environment.id) throw notFound("Coluna não encontrada.");
    const id = insertInboundWebhook(db, {
      enterpriseId,
      type: "whatsapp",
      wpNumberId: number.id,
      environmentId: environment.id,
      pipelineId: body.whatsapp_pipeline_id,
      name: body.name ?? null,
      ...newKeys(),
      stamp: stamp(),
    });
    return reply.code(201).send(answer(id));
  });

  /** Company routes act on WhatsApp webhooks; a channel's is the channel's own to manage. */
  const companyWhatsAppWebhook = (request: FastifyRequest) => {
    const row = companyWebhook(request);
    if (row.type !== "whatsapp") throw notFound("Este webhook já não existe mais");
    return row;
  };

  app.patch<{ Body: z.infer<typeof EnterpriseUpdate> }>("/enterprise/:enterprise_id/webhooks/:webhook_id", { config: { access: managers, body: EnterpriseUpdate } }, async (request) => {
    const row = companyWhatsAppWebhook(request);
    updateInboundWebhook(db, row.id, { active: request.body.active });
    return answer(row.id);
  });

  app.delete("/enterprise/:enterprise_id/webhooks/:webhook_id", { config: { access: managers } }, async (request) => {
    deleteInboundWebhook(db, companyWhatsAppWebhook(request).id);
    return { data: null };
  });

  app.post("/enterprise/:enterprise_id/webhooks/:webhook_id/regenerate", { config: { access: managers } }, async (request) => {
    const row = companyWhatsAppWebhook(request);
    const keys = newKeys();
    replaceWebhookKeys(db, row.id, keys.token, keys.secret);
    return answer(row.id);
  });

  // The address outside systems post to. Every refusal of the address is the same bare 404,
  // so a guess learns nothing; the token is compared in constant time and never logged.
  app.post<{ Params: { id: string; token: string } }>(
    "/hooks/:id/:token",
    { config: { access: "public" }, bodyLimit: WEBHOOK_BODY_LIMIT, logLevel: "warn" },
    async (request, reply) => {
      const row = /^\d{1,12}$/.test(request.params.id) ? inboundWebhookById(db, Number(request.params.id)) : undefined;
      if (!row || !safeEqual(row.token, request.params.token) || row.active !== 1) return reply.code(404).send({ message: "Não encontrado." });
      if (!budget.take(row.id)) return reply.code(429).send({ message: "Muitas requisições." });
      const parsed = Post.safeParse(request.body);
      if (!parsed.success) return reply.code(422).send({ message: "Corpo inválido." });
      const post = parsed.data;
      return reply.code(202).send({ data: row.type === "chat" ? postToChannel(row, post) : postAsLead(row, post) });
    },
  );

  function postToChannel(row: InboundWebhookRow, post: z.infer<typeof Post>) {
    const chat = chatById(db, row.chat_id!);
    const enterprise = enterpriseById(db, row.enterprise_id);
    if (!chat || !enterprise) throw new HttpError(404, "Não encontrado.");
    const text = post.title ? `**${post.title}** ${post.message}` : post.message;
    const at = stamp();
    // What was posted travels whole with the message, so a post of a bare message still reads as a webhook card.
    const webhook = {
      message: post.message,
      ...(post.title ? { title: post.title } : {}),
      ...(post.status ? { status: post.status } : {}),
      ...(post.source ? { source: post.source } : {}),
      ...(post.url ? { url: post.url } : {}),
      timestamp: at,
      meta: {},
    };
    const system = {
      kind: "webhook",
      ...(post.source ? { webhook_source: post.source } : {}),
      ...(post.status ? { webhook_status: post.status } : {}),
      ...(post.url ? { webhook_url: post.url } : {}),
      webhook,
      webhook_id: row.id,
    };
    const messageId = insertMessage(db, { chatId: chat.id, userId: null, text, system, stamp: at });
    announceNewMessage(app, chat, messageId, { author: { id: 0, name: row.name ?? "Webhook" }, enterprise: { id: enterprise.id, uuid: enterprise.uuid } });
    return { id: messageId };
  }

  // A WhatsApp post becomes a lead card in the chosen column; it never writes to a contact.
  function postAsLead(row: InboundWebhookRow, post: z.infer<typeof Post>) {
    const enterprise = enterpriseById(db, row.enterprise_id);
    const column = row.pipeline_id === null ? undefined : pipelineById(db, row.pipeline_id);
    if (!enterprise || !column || column.environment_id !== row.environment_id) throw new HttpError(404, "Não encontrado.");
    const cardId = db.transaction(() => {
      const cardId = insertCard(db, {
        uuid: randomUUID(),
        enterpriseId: enterprise.id,
        userId: enterprise.owner_id,
        title: (post.title || post.message).slice(0, 255),
        description: post.title ? post.message : "",
        annotation: null,
        priority: null,
        dueDate: null,
        date: null,
        parentCardId: null,
        checklist: 0,
        sort: 0,
        stamp: stamp(),
      });
      logCard(app, { id: cardId, enterprise_id: enterprise.id }, "create", enterprise.owner_id);
      const pivotId = insertPivot(db, { cardId, pipelineId: column.id, environmentId: column.environment_id, sort: nextSortInColumn(db, column.id), home: true });
      logPivot(app, pivotById(db, pivotId)!, enterprise.id, "create");
      return cardId;
    })();
    announceCard(app, undefined, "card.created", enterprise.id, cardId, {});
    return { card_id: cardId };
  }
};
