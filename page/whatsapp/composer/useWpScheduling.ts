import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useState } from "react";
import { toast } from "../../core/ui";
import { threadKeys, whatsappKeys, type ThreadHints } from "../api/wp-keys";
import { whatsappService } from "../api/wp-service";
import { signWithAttendant } from "../thread/useWpSenders";
import { wpFileKind } from "./wp-limits";
import { wpErrorText } from "../api/wp-error-text";

type Id = string | number | null | undefined;

export const SCHEDULE_TEXTS = {
  empty: "Digite uma mensagem ou anexe um arquivo para agendar.",
  past: "Escolha uma data e hora no futuro.",
  done: "Mensagem agendada com sucesso.",
  failed: "Não foi possível agendar a mensagem.",
  sentNow: "Mensagem enviada.",
  reconnect: "Número desconectado. Reconecte para enviar agora.",
  sendNowFailed: "Não foi possível enviar agora.",
  cancelled: "Agendamento cancelado.",
  cancelFailed: "Não foi possível cancelar.",
};

const partialText = (sent: number, total: number, failed: number) => `${sent} de ${total} arquivo(s) agendado(s) — ${failed} falharam.`;

/** The local moment of a day and an "HH:mm" time, when it lies in the future. */
export function futureMoment(date: Date | null, time: string, now = new Date()): Date | null {
  const match = /^(\d{1,2}):(\d{2})$/.exec(time);
  if (!date || !match) return null;
  const moment = new Date(date.getFullYear(), date.getMonth(), date.getDate(), Number(match[1]), Number(match[2]));
  return moment.getTime() > now.getTime() ? moment : null;
}

export interface ScheduleInput {
  text: string;
  files: File[];
  date: Date | null;
  time: string;
  attendantName: string | null;
}

/** Schedules what the composer holds, sends a schedule now, cancels one. */
export function useWpScheduling({ numberId, conversationId, invalidation }: { numberId: Id; conversationId: Id; invalidation: ThreadHints }) {
  const client = useQueryClient();
  const [isSaving, setSaving] = useState(false);
  const [isSendingNow, setSendingNow] = useState(false);
  const [isCancelling, setCancelling] = useState(false);
  const refreshList = useCallback(() => {
    if (conversationId) void client.invalidateQueries({ queryKey: whatsappKeys.scheduledMessages(conversationId) });
  }, [client, conversationId]);

  /** Answers true when everything was scheduled. */
  const scheduleMessage = useCallback(
    async (input: ScheduleInput): Promise<boolean> => {
      if (!numberId || !conversationId) return false;
      const text = input.text.trim();
      if (text === "" && input.files.length === 0) {
        toast.error(SCHEDULE_TEXTS.empty);
        return false;
      }
      const at = futureMoment(input.date, input.time);
      if (!at) {
        toast.error(SCHEDULE_TEXTS.past);
        return false;
      }
      setSaving(true);
      try {
        if (input.files.length === 0) {
          await whatsappService.scheduleWpMessage(numberId, conversationId, { type: "text", content: signWithAttendant(text, input.attendantName), scheduledAt: at });
        } else {
          // One after another: messages at the same moment go out in the order they were
          // scheduled, so the text stays on the first file.
          let failed = 0;
          for (const [index, file] of input.files.entries()) {
            try {
              await whatsappService.scheduleWpMessage(numberId, conversationId, { type: wpFileKind(file), content: index === 0 ? text : undefined, file, scheduledAt: at });
            } catch {
              failed += 1;
            }
          }
          if (failed > 0) {
            toast.error(partialText(input.files.length - failed, input.files.length, failed));
            return false;
          }
        }
        toast.success(SCHEDULE_TEXTS.done);
        return true;
      } catch (error) {
        toast.error(wpErrorText(error) ?? SCHEDULE_TEXTS.failed);
        return false;
      } finally {
        setSaving(false);
        refreshList();
      }
    },
    [numberId, conversationId, refreshList],
  );

  const sendScheduledNow = useCallback(
    async (scheduledId: string) => {
      if (!numberId || !conversationId) return;
      setSendingNow(true);
      try {
        await whatsappService.sendScheduledWpMessageNow(numberId, conversationId, scheduledId);
        toast.success(SCHEDULE_TEXTS.sentNow);
        void client.invalidateQueries({ queryKey: ["whatsapp", "card-messages"] });
        void client.invalidateQueries({ queryKey: whatsappKeys.contacts() });
        for (const queryKey of threadKeys(invalidation)) void client.invalidateQueries({ queryKey });
      } catch (error) {
        const errors = (error as { errors?: Record<string, unknown> } | null)?.errors;
        toast.error(errors?.requires_reconnect ? SCHEDULE_TEXTS.reconnect : (wpErrorText(error) ?? SCHEDULE_TEXTS.sendNowFailed));
      } finally {
        setSendingNow(false);
        refreshList();
      }
    },
    [numberId, conversationId, client, invalidation, refreshList],
  );

  const cancelScheduled = useCallback(
    async (scheduledId: string) => {
      if (!numberId || !conversationId) return;
      setCancelling(true);
      try {
        await whatsappService.cancelScheduledWpMessage(numberId, conversationId, scheduledId);
        toast.success(SCHEDULE_TEXTS.cancelled);
      } catch (error) {
        toast.error(wpErrorText(error) ?? SCHEDULE_TEXTS.cancelFailed);
      } finally {
        setCancelling(false);
        refreshList();
      }
    },
    [numberId, conversationId, refreshList],
  );

  return { isSaving, isSendingNow, isCancelling, scheduleMessage, sendScheduledNow, cancelScheduled };
}
