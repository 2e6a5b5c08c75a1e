import { useSyncExternalStore, type ReactNode } from "react";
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
let dialog: ScheduleDialog | null = null;
const listeners = new Set<() => void>();

export function registerScheduleDialog(component: ScheduleDialog): () => void {
  dialog = component;
  for (const listener of listeners) listener();
  return () => {
    if (dialog !== component) return;
    dialog = null;
    for (const listener of listeners) listener();
  };
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};

export function useScheduleDialog(): ScheduleDialog | null {
  return useSyncExternalStore(subscribe, () => dialog);
}
