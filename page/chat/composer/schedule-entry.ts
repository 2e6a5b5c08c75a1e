import type { ReactNode } from "react";
import { registrationSlot } from "../registration-slot";
import type { OutgoingContent } from "../api/message-forms";

/** Draws the scheduling dialog for one draft. */
export type ScheduleDialog = (props: ScheduleDialogProps) => ReactNode;

/** What the scheduling dialog receives from the composer. */
export interface ScheduleDialogProps {
  chatId: string;
  content: OutgoingContent;
  /** The message was scheduled: the composer clears its draft. */
  onScheduled: () => void;
  onClose: () => void;
}

// The scheduling dialog lives with scheduled messages; it registers here and the
// composer shows its "Agendar mensagem" button only while one is registered.
const slot = registrationSlot<ScheduleDialog>();

export const registerScheduleDialog = (component: ScheduleDialog): (() => void) => slot.register(component);
export const useScheduleDialog = (): ScheduleDialog | null => slot.useValue();
