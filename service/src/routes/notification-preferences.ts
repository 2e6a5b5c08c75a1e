import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathId } from "../auth/access.js";
import { addSeconds, formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { channelLevelsOf, notificationSettingsOf, saveNotificationSettings, setChatLevel, snoozeReminder } from "../models/notifications.js";
import { belongsTo } from "./chat-access.js";
import { chatById } from "../models/chats.js";
import { chatReachableIn } from "../models/partner-chats.js";
import { wire } from "../wire.js";

const HH_MM = /^(?:[01]\d|2[0-3]):[0-5]\d$/;
const Dnd = z
  .object({
    enabled: z.boolean(),
    start: z.union([z.literal(""), z.string().regex(HH_MM, "Horário inválido: use HH:mm.")]),
    end: z.union([z.literal(""), z.string().regex(HH_MM, "Horário inválido: use HH:mm.")]),
    days: z.array(z.number().int().min(0).max(6)).max(7),
    timezone: z.string().trim().max(64),
  })
  .partial();
const Preferences = z.object({
  notifications: z
    .object({
      deliver_desktop: z.boolean(),
      deliver_mobile: z.boolean(),
      notify_whatsapp_leads: z.boolean(),
      dnd: Dnd,
    })
    .partial()
    .strict(),
});
const Read = z.object({
  channels_page: wire.int().min(1).optional(),
  channels_per_page: wire.int().min(1).max(100).default(20),
});
const Level = z.object({ level: z.enum(["all", "mentions", "none"], "Nível inválido.") });
const CHANNEL_TYPES: Record<string, string> = { connect: "connection" };
const SNOOZE_SECONDS = 14 * 24 * 3600;

/** The notification preferences of the caller (never anyone else's) and the level of each of their chats. */
export const notificationPreferenceRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  app.get<{ Querystring: z.infer<typeof Read> }>(
    "/user-preferences",
    { config: { access: { company: "member", optional: true }, query: Read } },
    async (request) => {
      const userId = authOf(request).user.id;
      const { channels_page: page, channels_per_page: perPage } = request.query;
      const data: Record<string, unknown> = { notifications: notificationSettingsOf(db, userId) };
      if (page !== undefined && request.membership) {
        const { rows, total, lastPage } = channelLevelsOf(db, request.membership.enterprise.id, userId, page, perPage);
        data.channels = {
          data: rows.map((row) => ({
            id: row.id,
            type: CHANNEL_TYPES[row.kind] ?? row.kind,
            title: row.kind === "direct" ? (row.other_name ?? row.name) : row.name,
            photo: row.photo,
            color: row.color,
            notification_level: row.notification_level,
          })),
          meta: { current_page: page, last_page: lastPage, per_page: perPage, total },
        };
      }
      return { data };
    },
  );

  app.post<{ Body: z.infer<typeof Preferences> }>("/user-preferences", { config: { access: "user", body: Preferences } }, async (request) => {
    const userId = authOf(request).user.id;
    const stored = notificationSettingsOf(db, userId);
    const sent = request.body.notifications;
    const dnd = sent.dnd ? { ...((stored.dnd as Record<string, unknown> | undefined) ?? {}), ...sent.dnd } : stored.dnd;
    const next = { ...stored, ...sent, ...(dnd === undefined ? {} : { dnd }) };
    saveNotificationSettings(db, userId, next, formatDate(clock.now()));
    return { message: "Preferências salvas.", data: { notifications: next } };
  });

  app.post("/user-preferences/snooze-reminder", { config: { access: "user" } }, async (request) => {
    const now = clock.now();
    snoozeReminder(db, authOf(request).user.id, formatDate(addSeconds(now, SNOOZE_SECONDS)), formatDate(now));
    return { message: "Lembrete adiado." };
  });

  app.put<{ Body: z.infer<typeof Level> }>(
    "/chats/:chat_id/notification-level",
    { config: { access: { company: "member" }, body: Level } },
    async (request) => {
      const userId = authOf(request).user.id;
      const chat = chatById(db, pathId(request, "chat_id"));
      if (!chat || !chatReachableIn(db, chat, membershipOfRequest(request).enterprise.id) || !belongsTo(db, chat, userId)) {
        throw notFound("Conversa não encontrada.");
      }
      setChatLevel(db, chat.id, userId, request.body.level);
      return { message: "Nível salvo.", notification_level: request.body.level };
    },
  );
};
