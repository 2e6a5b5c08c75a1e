// Messages being sent, by chat. They live beside the fetched pages rather than
// inside them, so a refetch of the history (focus, a jump) cannot drop a
// message still uploading or one that failed and waits for "Tentar novamente".
import { useSyncExternalStore } from "react";
import type { ChatMessage } from "../api/chat-records";
import type { OutgoingContent } from "../api/message-forms";

export interface OutgoingMedia {
  type: string;
  file: File;
  url: string;
  name: string;
  size: number;
  _queued: boolean;
  _progress: number;
  _done: boolean;
}

export type OutgoingMessage = ChatMessage & {
  /** The temporary id, echoed by the service as `client_id`. */
  id: string;
  _pending: true;
  /** Set when the send failed; the entry stays until retried or discarded. */
  _failed?: boolean;
  _medias?: OutgoingMedia[];
  /** What was handed over, kept to send it again. */
  _payload?: OutgoingContent;
  _parentId?: string | null;
};

type Listener = () => void;
const EMPTY: readonly OutgoingMessage[] = [];

export class OutgoingStore {
  private byChat = new Map<string, readonly OutgoingMessage[]>();
  private listeners = new Set<Listener>();

  list(chatId: string): readonly OutgoingMessage[] {
    return this.byChat.get(chatId) ?? EMPTY;
  }

  find(chatId: string, id: string): OutgoingMessage | undefined {
    return this.list(chatId).find((message) => message.id === id);
  }

  add(chatId: string, message: OutgoingMessage): void {
    this.set(chatId, [...this.list(chatId), message]);
  }

  update(chatId: string, id: string, change: (message: OutgoingMessage) => OutgoingMessage): void {
    const list = this.list(chatId);
    if (!list.some((message) => message.id === id)) return;
    this.set(
      chatId,
      list.map((message) => (message.id === id ? change(message) : message)),
    );
  }

  /** Takes the entry out and hands it back (for its local URLs); nothing when already gone. */
  take(chatId: string, id: string): OutgoingMessage | undefined {
    const found = this.find(chatId, id);
    if (found) this.set(chatId, this.list(chatId).filter((message) => message.id !== id));
    return found;
  }

  subscribe = (listener: Listener) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  private set(chatId: string, list: readonly OutgoingMessage[]) {
    if (list.length === 0) this.byChat.delete(chatId);
    else this.byChat.set(chatId, list);
    for (const listener of this.listeners) listener();
  }
}

export const outgoingMessages = new OutgoingStore();

export function useOutgoingMessages(chatId: string, store: OutgoingStore = outgoingMessages): readonly OutgoingMessage[] {
  return useSyncExternalStore(store.subscribe, () => store.list(chatId));
}
