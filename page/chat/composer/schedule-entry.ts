import type { ComponentType } from "react";
import { registrationSlot } from "../registration-slot";
import type { ChatMessage } from "../api/chat-records";
import type { OutgoingContent } from "../api/message-forms";

/** What the scheduling dialog receives from the composer. */
export interface ScheduleDialogProps {
  chatId: string;
  /** The composer's text, copied into the dialog when it opens. */
  text: string;
  files: readonly File[];
  /** Adds files under the composer's attachment rule. */
  onAddFiles: (files: readonly File[]) => void;
  onRemoveFile: (index: number) => void;
  /** The payload for a text: the composer's files, clips and mentions; null when there is nothing to send. */
  contentFor: (text: string) => OutgoingContent | null;
  replyTo: ChatMessage | null;
  /** The message was scheduled: the composer clears its draft. */
  onScheduled: () => void;
  onClose: () => void;
}

/** What scheduling lends the composer: its dialog and the notice of a chat's waiting messages. */
export interface ScheduleEntry {
  Dialog: ComponentType<ScheduleDialogProps>;
  Notice: ComponentType<{ chatId: string }>;
}

// Scheduled messages live in their own folder above the composer; they register
// here, and the composer shows its "Agendar mensagem" button only while they are.
const slot = registrationSlot<ScheduleEntry>();

export const registerScheduleDialog = (entry: ScheduleEntry): (() => void) => slot.register(entry);
export const useScheduleDialog = (): ScheduleEntry | null => slot.useValue();
