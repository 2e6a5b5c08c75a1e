import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useRef, useState, type Dispatch, type MutableRefObject, type SetStateAction } from "react";
import { generateUuid } from "../../core/db";
import { toast } from "../../core/ui";
import type { WpAttachment, WpStandardMessage } from "../api/wp-admin-records";
import { threadKeys, whatsappKeys, type ThreadHints } from "../api/wp-keys";
import { useEditWpMessage, useReactToWpMessage } from "../api/wp-queries";
import { isVideoTooLargeError, normalizeWpStatus, wpPreviewText, type WpMessage, type WpType } from "../api/wp-records";
import { whatsappService, type SendAnswer } from "../api/wp-service";
import type { LocalSentMessages, SentQuote } from "./thread-merge";
import { wpErrorText } from "../api/wp-error-text";

type Id = string | number | null | undefined;

export const SEND_FAILED_TEXT = "Não foi possível enviar a mensagem.";
export const VIDEO_TOO_LARGE_TEXT = "Vídeo acima de 16 MB não é suportado pelo WhatsApp.";
export const EDIT_FAILED_TEXT = "Não foi possível editar a mensagem.";
export const REACT_FAILED_TEXT = "Não foi possível reagir à mensagem.";
/** The provider refuses videos above this size. */
export const VIDEO_LIMIT_BYTES = 16 * 1024 * 1024;
/** A confirmed local copy stays this long at most; the refreshed thread normally replaces it sooner. */
export const RECONCILE_MS = 4000;

export interface WpSendersOptions {
  numberId: Id;
  conversationId: Id;
  setLocalSentMessages: Dispatch<SetStateAction<LocalSentMessages>>;
  sentQuotedRef: MutableRefObject<Map<string, SentQuote>>;
  simulateTypingBeforeSend: (text: string) => Promise<void>;
  invalidation: (key: string) => ThreadHints;
  /** Set when a voice note goes out, so the thread follows its end. */
  isNearBottomRef?: MutableRefObject<boolean>;
  /** The signed-in agent's name when the number signs texts with it. */
  attendantName?: string | null;
}

/** What the composer sends at once: the text first, then the files, then the template's attachments. */
export interface SendAllInput {
  text?: string;
  files?: File[];
  urlAttachments?: WpAttachment[];
  quotedMsg?: WpMessage | null;
  templateId?: string | null;
  refetchStandardMessages?: () => Promise<WpStandardMessage[]>;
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

/** The kind a picked file is sent as. */
export function mediaTypeOf(file: Pick<File, "type">): "image" | "video" | "document" {
  if (file.type.startsWith("image/")) return "image";
  if (file.type.startsWith("video/")) return "video";
  return "document";
}

/**
 * A video the provider would refuse is turned away before its bytes are sent,
 * with the same refusal the service gives.
 */
function refusalBeforeUpload(type: string, file: Blob): { status: number; message: string } | null {
  return type === "video" && file.size > VIDEO_LIMIT_BYTES ? { status: 422, message: VIDEO_TOO_LARGE_TEXT } : null;
}

/**
 * The video attachments of an applied template take the fresh template's
 * addresses in their order (stored video links expire); others stay.
 */
export function refreshVideoAttachments(attachments: WpAttachment[], fresh: WpStandardMessage | undefined): WpAttachment[] {
  const videos = (fresh?.attachments ?? []).filter((attachment) => attachment.type === "video");
  let next = 0;
  return attachments.map((attachment) => {
    if (attachment.type !== "video") return attachment;
    const replacement = videos[next++];
    return replacement ? { ...attachment, url: replacement.url, fileName: replacement.fileName, mimetype: replacement.mimetype } : attachment;
  });
}

interface SendPlan {
  key: string;
  id: string;
  retrying: boolean;
  /** The local message of the first attempt. */
  draft: () => WpMessage;
  /** Text the contact sees being typed before it arrives. */
  typed?: string;
  call: () => Promise<SendAnswer>;
  retry: () => void;
  /** Refused before sending (a file over the provider's limit). */
  refusal?: { status: number; message: string } | null;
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
  const editMutation = useEditWpMessage();
  // A retry calls its send again; through this holder, as a callback cannot name itself.
  const resend = useRef({
    reply: (_key: string, _text: string, _quoted: WpMessage | null, _id: string) => undefined as unknown,
    media: (_key: string, _file: File, _id: string, _url: string) => undefined as unknown,
    attachment: (_key: string, _attachment: WpAttachment, _id: string) => undefined as unknown,
    audio: (_key: string, _file: File | Blob, _id: string, _url: string) => undefined as unknown,
  });
  const reactMutation = useReactToWpMessage();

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
      patchLocal(key, tempId, (message) => ({ ...message, id: serverId, clientMessageId: tempId, status, retry: undefined }));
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
        // Removing the message releases its object URL; there is nothing to retry.
        toast.error(wpErrorText(error) ?? VIDEO_TOO_LARGE_TEXT);
        patchLocal(key, tempId, () => null);
        return;
      }
      const message = wpErrorText(error);
      toast.error(message ?? SEND_FAILED_TEXT);
      patchLocal(key, tempId, (local) => ({ ...local, status: "failed", errorMessage: message ?? null, retry }));
    },
    [patchLocal],
  );

  /** One attempt: shows (or resets) the local message, waits for the typing when asked, and settles it. */
  const run = useCallback(
    async (plan: SendPlan): Promise<void> => {
      const { numberId, conversationId, simulateTypingBeforeSend } = latest.current;
      if (!numberId || !conversationId) return;
      if (plan.retrying) {
        patchLocal(plan.key, plan.id, (message) => ({ ...message, status: "pending", retry: undefined, errorMessage: null }));
      } else {
        const message = plan.draft();
        latest.current.setLocalSentMessages((all) => ({ ...all, [plan.key]: [...(all[plan.key] ?? []), message] }));
      }
      if (plan.refusal) {
        failOptimistic(plan.key, plan.id, plan.refusal, plan.retry);
        return;
      }
      setRunning((count) => count + 1);
      try {
        if (plan.typed !== undefined) await simulateTypingBeforeSend(plan.typed);
        reconcileOptimistic(plan.key, plan.id, await plan.call());
        refresh(plan.key);
      } catch (error) {
        failOptimistic(plan.key, plan.id, error, plan.retry);
      } finally {
        setRunning((count) => count - 1);
      }
    },
    [failOptimistic, patchLocal, reconcileOptimistic, refresh],
  );

  const target = () => ({ numberId: latest.current.numberId!, conversationId: latest.current.conversationId! });

  const sendReplyMessage = useCallback(
    (key: string, text: string, quoted: WpMessage | null, retryId?: string): Promise<void> => {
      const id = retryId ?? generateUuid();
      const content = signWithAttendant(text, latest.current.attendantName);
      const quote = quoted ? { id: quoted.id, isMine: quoted.side === "me", type: quoted.type, text: wpPreviewText(quoted) } : undefined;
      return run({
        key,
        id,
        retrying: retryId !== undefined,
        typed: content,
        draft: () => {
          if (quote) latest.current.sentQuotedRef.current.set(id, { quotedMessageId: quote.id, quotedMessage: quote, text: content });
          return pendingMessage(id, content, quote ? { quotedMessageId: quote.id, quotedMessage: quote } : {});
        },
        call: () => {
          const { numberId, conversationId } = target();
          return quoted
            ? whatsappService.replyWpMessage(numberId, conversationId, quoted.id, content, id)
            : whatsappService.sendWpText(numberId, conversationId, content, id);
        },
        retry: () => void resend.current.reply(key, text, quoted, id),
      });
    },
    [run],
  );

  const sendTextMessage = useCallback(
    (key: string, text: string, retryId?: string) => sendReplyMessage(key, text, null, retryId),
    [sendReplyMessage],
  );

  const sendMediaFile = useCallback(
    (key: string, file: File, retryId?: string, objectUrl?: string): Promise<void> => {
      const id = retryId ?? generateUuid();
      const type = mediaTypeOf(file);
      const url = objectUrl ?? URL.createObjectURL(file);
      return run({
        key,
        id,
        retrying: retryId !== undefined,
        refusal: refusalBeforeUpload(type, file),
        draft: () =>
          pendingMessage(id, type === "document" ? file.name : "", { type, mediaUrl: url, objectUrl: url, ...(type === "document" ? { fileName: file.name } : {}) }),
        call: () => {
          const { numberId, conversationId } = target();
          return whatsappService.sendWpMedia(numberId, conversationId, { type, file, clientMessageId: id });
        },
        retry: () => void resend.current.media(key, file, id, url),
      });
    },
    [run],
  );

  const sendMediaUrlAttachment = useCallback(
    (key: string, attachment: WpAttachment, retryId?: string): Promise<void> => {
      const id = retryId ?? generateUuid();
      const type: WpType = attachment.type ?? "document";
      return run({
        key,
        id,
        retrying: retryId !== undefined,
        draft: () => pendingMessage(id, type === "document" ? (attachment.fileName ?? "") : "", { type, mediaUrl: attachment.url }),
        call: () => {
          const { numberId, conversationId } = target();
          const body: { url: string; type: string; caption?: string; fileName?: string; mimetype?: string } = { url: attachment.url, type };
          if (attachment.caption) body.caption = attachment.caption;
          if (attachment.fileName) body.fileName = attachment.fileName;
          if (attachment.mimetype) body.mimetype = attachment.mimetype;
          return whatsappService.sendWpMedia(numberId, conversationId, body);
        },
        retry: () => void resend.current.attachment(key, attachment, id),
      });
    },
    [run],
  );

  const sendAudioDirectly = useCallback(
    (key: string, file: File | Blob, retryId?: string, objectUrl?: string): Promise<void> => {
      const id = retryId ?? generateUuid();
      const url = objectUrl ?? URL.createObjectURL(file);
      if (retryId === undefined && latest.current.isNearBottomRef) latest.current.isNearBottomRef.current = true;
      return run({
        key,
        id,
        retrying: retryId !== undefined,
        draft: () => pendingMessage(id, "", { type: "audio", mediaUrl: url, objectUrl: url }),
        call: () => {
          const { numberId, conversationId } = target();
          return whatsappService.sendWpAudio(numberId, conversationId, file, id);
        },
        retry: () => void resend.current.audio(key, file, id, url),
      });
    },
    [run],
  );

  useEffect(() => {
    resend.current = { reply: sendReplyMessage, media: sendMediaFile, attachment: sendMediaUrlAttachment, audio: sendAudioDirectly };
  }, [sendReplyMessage, sendMediaFile, sendMediaUrlAttachment, sendAudioDirectly]);

  const sendAll = useCallback(
    async (key: string, input: SendAllInput): Promise<void> => {
      let attachments = input.urlAttachments ?? [];
      if (input.templateId && input.refetchStandardMessages && attachments.some((attachment) => attachment.type === "video")) {
        try {
          const fresh = (await input.refetchStandardMessages()).find((template) => template.id === input.templateId);
          attachments = refreshVideoAttachments(attachments, fresh);
        } catch {
          // The stored links may still work; they are sent as they are.
        }
      }
      const text = input.text ?? "";
      if (text.trim() !== "") {
        await (input.quotedMsg ? sendReplyMessage(key, text, input.quotedMsg) : sendTextMessage(key, text));
      }
      for (const file of input.files ?? []) await sendMediaFile(key, file);
      for (const attachment of attachments) await sendMediaUrlAttachment(key, attachment);
    },
    [sendMediaFile, sendMediaUrlAttachment, sendReplyMessage, sendTextMessage],
  );

  const editMessage = useCallback(
    async (key: string, message: WpMessage, content: string): Promise<boolean> => {
      const { numberId, conversationId } = latest.current;
      if (!numberId || !conversationId) return false;
      try {
        await editMutation.mutateAsync({ numberId, conversationId, messageId: message.id, payload: { content }, ...latest.current.invalidation(key) });
        return true;
      } catch (error) {
        toast.error(wpErrorText(error) ?? EDIT_FAILED_TEXT);
        return false;
      }
    },
    [editMutation],
  );

  const reactToMessage = useCallback(
    async (key: string, message: WpMessage, emoji: string): Promise<boolean> => {
      const { numberId, conversationId } = latest.current;
      if (!numberId || !conversationId) return false;
      try {
        await reactMutation.mutateAsync({ numberId, conversationId, messageId: message.id, payload: { reaction: emoji }, ...latest.current.invalidation(key) });
        return true;
      } catch (error) {
        toast.error(wpErrorText(error) ?? REACT_FAILED_TEXT);
        return false;
      }
    },
    [reactMutation],
  );

  return {
    isSending: running > 0,
    reconcileOptimistic,
    failOptimistic,
    sendTextMessage,
    sendReplyMessage,
    sendMediaFile,
    sendMediaUrlAttachment,
    sendAudioDirectly,
    sendAll,
    editMessage,
    reactToMessage,
  };
}
