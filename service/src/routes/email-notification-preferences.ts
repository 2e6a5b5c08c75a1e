import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { EMAIL_FLAGS, emailPreferencesOf, saveEmailPreferences, type EmailPreferencesChange } from "../models/email-notification-preferences.js";
import { wire } from "../wire.js";

const HH_MM = /^(?:[01]\d|2[0-3]):[0-5]\d$/;
const Read = z.object({ enterprise_uuid: wire.uuid().optional() });
const Change = z
  .object({
    preferred_notification_email: z.union([z.null(), z.literal("").transform(() => null), wire.email()]),
    email_task_limit: z.union([z.literal(5), z.literal(10), z.literal(25), z.literal(50)], "Limite inválido: use 5, 10, 25 ou 50."),
    summary_interval: z.union([z.null(), z.literal(30), z.literal(60), z.literal(180), z.literal(360)], "Intervalo inválido."),
    summary_times: z
      .array(z.string().regex(HH_MM, "Horário inválido: use HH:mm."))
      .max(24, "No máximo 24 horários.")
      .refine((times) => new Set(times).size === times.length, "Horário repetido.")
      .nullable(),
    ...Object.fromEntries(EMAIL_FLAGS.map((flag) => [flag, z.boolean("Valor inválido.")])),
  })
  .partial()
  .strict();

/** The caller's e-mail notices and summaries in the company of the request, never anyone else's. */
export const emailNotificationPreferenceRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  app.get<{ Querystring: z.infer<typeof Read> }>("/notification-preferences", { config: { access: { company: "member" }, query: Read } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    // the company named in the address must be the one of the scope header
    if (request.query.enterprise_uuid !== undefined && request.query.enterprise_uuid !== enterprise.uuid) throw notFound("Empresa não encontrada.");
    return emailPreferencesOf(db, authOf(request).user.id, enterprise.id);
  });

  app.post<{ Body: EmailPreferencesChange }>("/notification-preferences", { config: { access: { company: "member" }, body: Change } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const saved = saveEmailPreferences(db, authOf(request).user.id, enterprise.id, request.body, formatDate(clock.now()));
    return { message: "Preferências salvas.", data: saved };
  });
};
