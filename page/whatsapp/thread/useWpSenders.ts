import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useRef, useState, type Dispatch, type MutableRefObject, type SetStateAction } from "react";
import { generateUuid } from "../../core/db";
import { toast } from "../../core/ui";
import { threadKeys, whatsappKeys, type ThreadHints } from "../api/wp-keys";
import { isVideoTooLargeError, normalizeWpStatus, wpPreviewText, type WpMessage } from "../api/wp-records";
import { whatsappService, type SendAnswer } from "../api/wp-service";
import type { LocalSentMessages, SentQuote } from "./thread-merge";

type Id = string | number | null | undefined;

export const SEND_FAILED_TEXT = "Não foi possível enviar a mensagem.";
export const VIDEO_TOO_LARGE_TEXT = "Vídeo acima de 16 MB não é suportado pelo WhatsApp.";
/** A confirmed local copy stays this long at most; the refreshed thread normally replaces it sooner. */
export const RECONCILE_MS = 4000;

export interface WpSendersOptions {
  numberId: Id;
  conversationId: Id;
  setLocalSentMessages: Dispatch<SetStateAction<LocalSentMessages>>;
  sentQuotedRef: MutableRefObject<Map<string, SentQuote>>;
  simulateTypingBeforeSend: (text: string) => Promise<void>;
  invalidation: (key: string) => ThreadHints;
  /** The signed-in agent's name when the number signs texts with it. */
  attendantName?: string | null;
}

/** "*Name*", a line break and the text, when the number signs its texts. */
export function signWithAttendant(text: string, name: string | null | undefined): string {
  return name && text.trim() !== "" ? `*${name}*\n${text}` : text;
}

const pad = (value: number) => String(value).padStart(2, "0");

function pendingMessage(id: string, text: string, extra: Partial<WpMessage> = {}): WpMessage {
  const now = new Date();
  return {
    id,
    side: "me",
    type: "text",
    text,
    time: `${pad(now.getHours())}:${pad(now.getMinutes())}`,
    date: now.toISOString(),
    read: false,
    status: "pending",
    isSystem: false,
    isCurrentConversation: true,
    editedAt: null,
    reactions: null,
    errorCode: null,
    errorMessage: null,
    ...extra,
  };
}

function errorMessageOf(error: unknown): string | undefined {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === "string" && message !== "" && !/status code/i.test(message) ? message : undefined;
}

/** Optimistic sending: a message shows at once as pending, then takes the service's id and state, or fails with "Reenviar". */
export function useWpSenders(options: WpSendersOptions) {
  const client = useQueryClient();
  const latest = useRef(options);
  useEffect(() => {
    latest.current = options;
  });
  const reconcileTimers = useRef(new Map<string, ReturnType<typeof setTimeout>>());
  const [running, setRunning] = useState(0);
  // The retry of a failed send calls the send again, through a ref to avoid a self-referencing callback.
  const resend = useRef<(key: string, text: string, quoted: WpMessage | null, retryId: string) => void>(() => undefined);

  useEffect(() => {
    const timers = reconcileTimers.current;
    return () => timers.forEach((timer) => clearTimeout(timer));
  }, []);

  const patchLocal = useCallback((key: string, id: string, change: (message: WpMessage) => WpMessage | null) => {
    latest.current.setLocalSentMessages((all) => {
      const list = all[key] ?? [];
      const next = list.flatMap((message) => {
        if (message.id !== id) return [message];
        const changed = change(message);
        if (!changed && message.objectUrl) URL.revokeObjectURL(message.objectUrl);
        return changed ? [changed] : [];
      });
      return { ...all, [key]: next };
    });
  }, []);

  const refresh = useCallback(
    (key: string) => {
      for (const queryKey of threadKeys(latest.current.invalidation(key))) void client.invalidateQueries({ queryKey });
      void client.invalidateQueries({ queryKey: whatsappKeys.contacts(), refetchType: "none" });
    },
    [client],
  );

  const reconcileOptimistic = useCallback(
    (key: string, tempId: string, answer: SendAnswer) => {
      const serverId = answer.data?.id !== undefined && answer.data.id !== null ? String(answer.data.id) : tempId;
      const status = normalizeWpStatus(answer.data?.status, false);
      patchLocal(key, tempId, (message) => ({ ...message, id: serverId, status, retry: undefined }));
      const quotes = latest.current.sentQuotedRef.current;
      const quote = quotes.get(tempId);
      if (quote && serverId !== tempId) {
        quotes.delete(tempId);
        quotes.set(serverId, quote);
      }
      clearTimeout(reconcileTimers.current.get(serverId));
      reconcileTimers.current.set(
        serverId,
        setTimeout(() => {
          reconcileTimers.current.delete(serverId);
          patchLocal(key, serverId, () => null);
        }, RECONCILE_MS),
      );
    },
    [patchLocal],
  );

  const failOptimistic = useCallback(
    (key: string, tempId: string, error: unknown, retry: () => void) => {
      if (isVideoTooLargeError(error)) {
        toast.error(errorMessageOf(error) ?? VIDEO_TOO_LARGE_TEXT);
        patchLocal(key, tempId, () => null);
        return;
      }
      const message = errorMessageOf(error);
      toast.error(message ?? SEND_FAILED_TEXT);
      patchLocal(key, tempId, (local) => ({ ...local, status: "failed", errorMessage: message ?? null, retry }));
    },
    [patchLocal],
  );

  const sendReplyMessage = useCallback(
    async (key: string, text: string, quoted: WpMessage | null, retryId?: string): Promise<void> => {
      const { numberId, conversationId, attendantName, simulateTypingBeforeSend } = latest.current;
      if (!numberId || !conversationId) return;
      const id = retryId ?? generateUuid();
      const content = signWithAttendant(text, attendantName);
      const quote = quoted
        ? { id: quoted.id, isMine: quoted.side === "me", type: quoted.type, text: wpPreviewText(quoted) }
        : undefined;
      if (retryId) {
        patchLocal(key, id, (message) => ({ ...message, status: "pending", retry: undefined, errorMessage: null }));
      } else {
        const message = pendingMessage(id, content, quote ? { quotedMessageId: quote.id, quotedMessage: quote } : {});
        latest.current.setLocalSentMessages((all) => ({ ...all, [key]: [...(all[key] ?? []), message] }));
        if (quote) latest.current.sentQuotedRef.current.set(id, { quotedMessageId: quote.id, quotedMessage: quote, text: content });
      }
      setRunning((count) => count + 1);
      try {
        await simulateTypingBeforeSend(content);
        const answer = quoted
          ? await whatsappService.replyWpMessage(numberId, conversationId, quoted.id, content)
          : await whatsappService.sendWpText(numberId, conversationId, content);
        reconcileOptimistic(key, id, answer);
        refresh(key);
      } catch (error) {
        failOptimistic(key, id, error, () => resend.current(key, text, quoted, id));
      } finally {
        setRunning((count) => count - 1);
      }
    },
    [failOptimistic, patchLocal, reconcileOptimistic, refresh],
  );

  useEffect(() => {
    resend.current = (key, text, quoted, retryId) => void sendReplyMessage(key, text, quoted, retryId);
  }, [sendReplyMessage]);

  const sendTextMessage = useCallback(
    (key: string, text: string, retryId?: string) => sendReplyMessage(key, text, null, retryId),
    [sendReplyMessage],
  );

  return { isSending: running > 0, reconcileOptimistic, failOptimistic, sendTextMessage, sendReplyMessage };
}
