import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, pathId } from "../auth/access.js";
import { startDueRunner } from "../due-runner.js";
import { forbidden, HttpError, notFound } from "../errors.js";
import { conversationById, type WpConversationRow } from "../models/whatsapp.js";
import {
  claimWpScheduled,
  deleteWpScheduled,
  dueWpScheduled,
  finishWpScheduled,
  insertWpScheduled,
  waitingWpScheduled,
  wpScheduledById,
  type WpScheduledRow,
} from "../models/whatsapp-scheduled.js";
import { seesWpContact } from "../models/whatsapp-visibility.js";
import { fieldErrors } from "../wire.js";
import { readWpUpload, sentTypeOf } from "./whatsapp-files.js";
import { toWireScheduled } from "./whatsapp-wire.js";
import { answering, conversationOfPath, deliverOutgoing } from "./whatsapp.js";

/** How often waiting messages are looked at besides every move of the test clock. */
const TICK_MS = 15_000;
const Kind = z.enum(["text", "image", "video", "document", "audio"]);
const ScheduleFields = z.object({ type: z.string().optional(), content: z.string().max(4096, "No máximo 4096 caracteres.").optional(), scheduled_at: z.string().optional() });

/** Sends a taken schedule as its author would now; a refusal leaves it failed, to be sent by hand or cancelled. */
function sendScheduled(app: FastifyInstance, row: WpScheduledRow): void {
  const { db } = app.services;
  const conversation = conversationById(db, row.conversation_id);
  // The author may have lost the lead (a member-only environment, a card handed over): nothing goes out in their name.
  if (!conversation || !seesWpContact(db, conversation, row.user_id)) {
    finishWpScheduled(db, row.id, "failed");
    throw forbidden("Você não tem acesso a esta conversa.");
  }
  try {
    const message = deliverOutgoing(app, conversation, { type: row.type, content: row.content, mediaPath: row.media_path, fileName: row.file_name }, row.user_id);
    finishWpScheduled(db, row.id, { sent: message.id });
  } catch (error) {
    finishWpScheduled(db, row.id, "failed");
    throw error;
  }
}

/** Every due schedule, each taken by one runner only. */
export function runDueWpScheduled(app: FastifyInstance): void {
  const { db, clock } = app.services;
  for (const row of dueWpScheduled(db, clock.now().toISOString())) {
    if (!claimWpScheduled(db, row.id, ["pending"])) continue;
    try {
      sendScheduled(app, row);
    } catch (error) {
      app.log.warn({ id: row.id, message: (error as Error).message }, "scheduled WhatsApp message failed");
    }
  }
}

/** The path's schedule, of the path's conversation. */
function scheduledOfPath(request: FastifyRequest, conversation: WpConversationRow): WpScheduledRow {
  const row = wpScheduledById(request.server.services.db, pathId(request, "id"));
  if (!row || row.conversation_id !== conversation.id || row.status === "sent" || row.status === "sending") throw notFound("Agendamento não encontrado.");
  return row;
}

export const whatsappScheduledRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  let stop: (() => void) | undefined;
  app.addHook("onReady", async () => {
    stop = startDueRunner(app, "scheduled WhatsApp messages", () => runDueWpScheduled(app), TICK_MS);
  });
  app.addHook("onClose", async () => stop?.());

  const path = "/wp/numbers/:n/conversations/:c/scheduled-messages";

  app.get<{ Params: { n: string; c: string } }>(path, { config: { access: answering } }, async (request) => {
    const conversation = conversationOfPath(request);
    return { data: waitingWpScheduled(db, conversation.id).map(toWireScheduled) };
  });

  app.post<{ Params: { n: string; c: string } }>(path, { config: { access: answering, form: ScheduleFields } }, async (request) => {
    const conversation = conversationOfPath(request);
    if (!request.isMultipart()) throw fieldErrors({ content: "Digite uma mensagem ou anexe um arquivo para agendar." });
    const upload = await readWpUpload<typeof ScheduleFields>(request, (fields) => (fields.type === "video" ? "video" : "document"));
    const discard = () => upload.file && app.services.storage.objects.removeObject(upload.file.path);
    const kind = Kind.safeParse(upload.fields.type ?? "text");
    const content = upload.fields.content ?? "";
    const at = new Date((upload.fields.scheduled_at ?? "").trim());
    const refusal: Record<string, string> | null =
      !kind.success
        ? { type: "Tipo de mensagem inválido." }
        : Number.isNaN(at.getTime()) || at.getTime() <= clock.now().getTime()
          ? { scheduled_at: "Escolha uma data e hora no futuro." }
          : !upload.file && content.trim() === ""
            ? { content: "Digite uma mensagem ou anexe um arquivo para agendar." }
            : null;
    if (refusal) {
      discard();
      throw fieldErrors(refusal);
    }
    const declared = kind.data === "text" || kind.data === "audio" ? "document" : kind.data!;
    const id = insertWpScheduled(db, {
      conversationId: conversation.id,
      userId: authOf(request).user.id,
      type: upload.file ? (kind.data === "audio" ? "audio" : sentTypeOf(declared, upload.file.kind)) : "text",
      content,
      mediaPath: upload.file?.path ?? null,
      fileName: upload.file?.name ?? null,
      scheduledAt: at.toISOString(),
      createdAt: clock.now().toISOString(),
    });
    return { data: toWireScheduled(wpScheduledById(db, id)!) };
  });

  app.delete<{ Params: { n: string; c: string; id: string } }>(`${path}/:id`, { config: { access: answering } }, async (request) => {
    const row = scheduledOfPath(request, conversationOfPath(request));
    deleteWpScheduled(db, row.id);
    if (row.media_path) app.services.storage.objects.removeObject(row.media_path);
    return { message: "Agendamento cancelado." };
  });

  app.post<{ Params: { n: string; c: string; id: string } }>(`${path}/:id/send-now`, { config: { access: answering } }, async (request) => {
    const row = scheduledOfPath(request, conversationOfPath(request));
    if (!claimWpScheduled(db, row.id, ["pending", "failed"])) throw notFound("Agendamento não encontrado.");
    try {
      sendScheduled(app, row);
    } catch (error) {
      // Refused by the gateway: the message waits again as it was, to be sent later or cancelled.
      finishWpScheduled(db, row.id, row.status === "failed" ? "failed" : "pending");
      throw error instanceof HttpError ? error : new HttpError(502, "Não foi possível enviar agora.");
    }
    return { message: "Mensagem enviada." };
  });
};
