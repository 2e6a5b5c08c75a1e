import type { FastifyInstance } from "fastify";
import { emailPreferencesOf } from "../models/email-notification-preferences.js";
import { userById } from "../models/users.js";
import type { CardRow } from "../models/cards.js";

/** The e-mail notice of a task given to someone, sent only when they keep "assigned to me" on in that company. */
export function mailAssignment(app: FastifyInstance, card: CardRow, assigneeId: number, assignedBy: number): void {
  if (assigneeId === assignedBy) return;
  const { db, mail, publicOrigin } = app.services;
  const assignee = userById(db, assigneeId);
  if (!assignee) return;
  const preferences = emailPreferencesOf(db, assigneeId, card.enterprise_id);
  if (!preferences.work_assigned_to_me) return;
  const by = userById(db, assignedBy)?.name ?? "Alguém";
  const link = `${publicOrigin}/t/${card.uuid}`;
  mail.send({
    channel: "email",
    to: preferences.preferred_notification_email ?? assignee.email,
    kind: "task_assigned",
    subject: `Nova tarefa atribuída a você: ${card.title}`.trim(),
    text: `${by} atribuiu a tarefa "${card.title}" a você. Abra em ${link}`,
    link,
  });
}
