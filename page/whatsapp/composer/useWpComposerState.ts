import { useCallback, useEffect, useRef, useState, type ClipboardEvent, type ChangeEvent, type DragEvent, type RefObject } from "react";
import { toast } from "../../core/ui";
import type { WpAttachment, WpStandardMessage } from "../api/wp-admin-records";
import type { WpMessage } from "../api/wp-records";
import { takeWpFiles, TOO_MANY_FILES, WP_MAX_TEXT_LENGTH } from "./wp-limits";

export const WAIT_TO_REPLY = "Aguarde a mensagem ser enviada para poder respondê-la.";

const pad = (value: number) => String(value).padStart(2, "0");

/** The composer's text, files, template, reply and schedule draft of one thread. */
export function useWpComposerState(fieldRef: RefObject<HTMLTextAreaElement | null>) {
  const [text, setText] = useState("");
  const [files, setFiles] = useState<File[]>([]);
  const [pendingUrlAttachments, setPendingUrlAttachments] = useState<WpAttachment[]>([]);
  const [templateId, setTemplateId] = useState<string | null>(null);
  const [replyTo, setReplyTo] = useState<WpMessage | null>(null);
  const [scheduleDate, setScheduleDate] = useState<Date | null>(() => new Date(new Date().setHours(0, 0, 0, 0)));
  const [scheduleTime, setScheduleTime] = useState(() => `${pad((new Date().getHours() + 1) % 24)}:00`);

  const applyText = useCallback((next: string) => setText(next.slice(0, WP_MAX_TEXT_LENGTH)), []);

  const applyTemplate = useCallback((template: WpStandardMessage) => {
    setText((template.content ?? "").slice(0, WP_MAX_TEXT_LENGTH));
    setPendingUrlAttachments(template.attachments ?? []);
    setTemplateId(String(template.id));
  }, []);

  const removePendingUrlAttachment = useCallback((index: number) => setPendingUrlAttachments((now) => now.filter((_, i) => i !== index)), []);

  const startReply = useCallback((message: WpMessage) => {
    if (message.status === "pending" || message.status === "failed") {
      toast.info(WAIT_TO_REPLY);
      return;
    }
    setReplyTo(message);
    fieldRef.current?.focus();
  }, [fieldRef]);

  /** Takes everything out of the composer at once, for sending. */
  const takeAll = useCallback(() => {
    const taken = { text: text.trim(), files, urlAttachments: pendingUrlAttachments, quotedMsg: replyTo, templateId };
    setText("");
    setFiles([]);
    setPendingUrlAttachments([]);
    setTemplateId(null);
    setReplyTo(null);
    return taken;
  }, [text, files, pendingUrlAttachments, replyTo, templateId]);

  const hasContent = text.trim() !== "" || files.length > 0 || pendingUrlAttachments.length > 0;

  return {
    text,
    applyText,
    files,
    setFiles,
    pendingUrlAttachments,
    removePendingUrlAttachment,
    templateId,
    applyTemplate,
    replyTo,
    setReplyTo,
    startReply,
    scheduleDate,
    setScheduleDate,
    scheduleTime,
    setScheduleTime,
    hasContent,
    takeAll,
  };
}

export type WpComposerState = ReturnType<typeof useWpComposerState>;

/** Files from the attach button, a drop on the thread or a paste, through the WhatsApp rules. */
export function useWpAttachmentIntake(files: File[], setFiles: (files: File[]) => void) {
  const [isDragging, setDragging] = useState(false);
  const depth = useRef(0);
  const latest = useRef(files);
  useEffect(() => {
    latest.current = files;
  });

  const validateAndAddFiles = useCallback(
    (incoming: File[]) => {
      const taken = takeWpFiles(latest.current.length, incoming);
      taken.refusals.forEach((refusal) => toast.error(refusal));
      if (taken.overLimit) toast.error(TOO_MANY_FILES);
      if (taken.added.length > 0) setFiles([...latest.current, ...taken.added]);
    },
    [setFiles],
  );

  const carriesFiles = (event: DragEvent) => Array.from(event.dataTransfer?.types ?? []).includes("Files");
  return {
    isDragging,
    validateAndAddFiles,
    handleDragEnter: (event: DragEvent) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      depth.current += 1;
      setDragging(true);
    },
    handleDragOver: (event: DragEvent) => {
      if (carriesFiles(event)) event.preventDefault();
    },
    handleDragLeave: () => {
      depth.current = Math.max(0, depth.current - 1);
      if (depth.current === 0) setDragging(false);
    },
    handleDrop: (event: DragEvent) => {
      depth.current = 0;
      setDragging(false);
      if (!carriesFiles(event)) return;
      event.preventDefault();
      validateAndAddFiles(Array.from(event.dataTransfer.files));
    },
    handlePaste: (event: ClipboardEvent) => {
      const pasted = Array.from(event.clipboardData?.files ?? []);
      if (pasted.length === 0) return;
      event.preventDefault();
      validateAndAddFiles(pasted);
    },
    handleFileChange: (event: ChangeEvent<HTMLInputElement>) => {
      const picked = Array.from(event.target.files ?? []);
      event.target.value = "";
      validateAndAddFiles(picked);
    },
  };
}
