import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, pathId } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import type { Db } from "../db/database.js";
import { enterpriseByUuid, membershipOf } from "../models/enterprises.js";
import {
  insertNotification,
  notificationById,
  notificationTargets,
  pageOfNotifications,
  setNotificationFlag,
  setNotificationFlagAll,
  type NewNotification,
  type NotificationRow,
} from "../models/notifications.js";
import { socketIdOf, type Services } from "../services.js";
import { wire } from "../wire.js";

export const NOTIFICATIONS_PER_PAGE = 15;

const List = z.object({
  page: wire.int().min(1, "Página inválida.").default(1),
  status: z.enum(["inbox", "archived"], "Situação inválida.").optional(),
  enterprise_uuid: wire.uuid().optional(),
});
const Empty = z.object({}).passthrough();
const user = { access: "user" } as const;

/** A record as the page reads it: flags as booleans, the context parsed, the card and board it links to. */
export function wireNotification(db: Db, row: NotificationRow) {
  const { card, environment } = notificationTargets(db, row);
  return {
    id: row.id,
    notification_type: row.notification_type,
    verified: row.verified === 1,
    archived: row.archived === 1,
    is_invite: row.is_invite === 1,
    card: card ? { uuid: card.uuid, id: card.id, title: card.title } : undefined,
    card_id: row.card_id,
    environment: environment ? { uuid: environment.uuid } : undefined,
    environment_id: row.environment_id,
    enterprise_id: row.enterprise_id,
    chat_id: row.chat_id,
    context: JSON.parse(row.context) as unknown,
    created_at: row.created_at,
    updated_at: row.updated_at,
  };
}

/** Stores a record for a person and tells their pages (company-user channel when it has a company, else the user channel). */
export function deliverNotification(services: Services, n: NewNotification): number {
  const { db, clock, channels } = services;
  const id = insertNotification(db, n, formatDate(clock.now()));
  const channel = n.enterpriseId === null ? channels.user(n.userId) : channels.enterpriseUser(n.enterpriseId, n.userId);
  services.trigger(channel, "notification.received", wireNotification(db, notificationById(db, id)!));
  return id;
}

/** A person's inbox and archive; nobody reads or changes another person's records. */
export const notificationRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const stamp = () => formatDate(clock.now());

  /** The company of `enterprise_uuid`, which must be one of the caller's. */
  const companyFilter = (request: FastifyRequest, uuid: string | undefined) => {
    if (uuid === undefined) return undefined;
    const company = enterpriseByUuid(db, uuid);
    if (!company || company.deleted_at || !membershipOf(db, company.id, authOf(request).user.id)) throw notFound("Empresa não encontrada.");
    return company.id;
  };

  /** The record of the path, when it is the caller's; someone else's is not found. */
  const ownRecord = (request: FastifyRequest) => {
    const row = notificationById(db, pathId(request));
    if (!row || row.user_id !== authOf(request).user.id) throw notFound("Notificação não encontrada.");
    return row;
  };

  app.get<{ Querystring: z.infer<typeof List> }>("/notifications", { config: { ...user, query: List } }, async (request) => {
    const { page, status, enterprise_uuid } = request.query;
    const scope = { userId: authOf(request).user.id, status, enterpriseId: companyFilter(request, enterprise_uuid) };
    const { rows, lastPage, total } = pageOfNotifications(db, scope, page, NOTIFICATIONS_PER_PAGE);
    return { data: { data: rows.map((row) => wireNotification(db, row)), current_page: page, last_page: lastPage, total } };
  });

  const readEvent = (request: FastifyRequest, event: string, data: unknown) =>
    app.services.trigger(app.services.channels.user(authOf(request).user.id), event, data, socketIdOf(request));

  app.post("/notifications/:id/verify", { config: { ...user, body: Empty } }, async (request) => {
    const row = ownRecord(request);
    if (row.verified === 0) {
      setNotificationFlag(db, row.id, "verified", true, stamp());
      readEvent(request, "notification.read", { notification_id: row.id, card_id: row.card_id });
    }
    return { message: "Notificação lida." };
  });

  app.post("/notifications/verify-all", { config: { ...user, body: Empty } }, async (request) => {
    const userId = authOf(request).user.id;
    const count = setNotificationFlagAll(db, { userId, status: "inbox" }, "verified", true, stamp());
    readEvent(request, "notification.read_all", { enterprise_id: null });
    return { message: "Notificações lidas.", count };
  });

  for (const [path, archived] of [["archive", true], ["unarchive", false]] as const) {
    app.post(`/notifications/:id/${path}`, { config: { ...user, body: Empty } }, async (request) => {
      const row = ownRecord(request);
      setNotificationFlag(db, row.id, "archived", archived, stamp());
      return { message: archived ? "Notificação arquivada." : "Notificação desarquivada." };
    });
    app.post(`/notifications/${path}-all`, { config: { ...user, body: Empty } }, async (request) => {
      const userId = authOf(request).user.id;
      const count = setNotificationFlagAll(db, { userId, status: archived ? "inbox" : "archived" }, "archived", archived, stamp());
      return { message: archived ? "Notificações arquivadas." : "Notificações desarquivadas.", count };
    });
  }
};
