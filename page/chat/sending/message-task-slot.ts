import { registrationSlot } from "../registration-slot";
import type { OpenCreateTask } from "./useMessageSending";

/** What cards lends chat: its creation dialog and its task details. */
export interface MessageTasks {
  create: OpenCreateTask;
  open: (card: { uuid: string; title: string }) => void;
}

// Cards sit above chat in the layering: while its task details are mounted it
// registers here, and "Criar tarefa" and the linked-task chips work only then.
const slot = registrationSlot<MessageTasks>();

export const registerMessageTasks = (tasks: MessageTasks): (() => void) => slot.register(tasks);
export const useMessageTasks = (): MessageTasks | null => slot.useValue();
