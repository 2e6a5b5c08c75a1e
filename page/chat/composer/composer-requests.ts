import { createStore, useStore } from "zustand";
import type { ChatMessage } from "../api/chat-records";

/** What the rest of the chat page asks of one chat's composer: a reply target, dropped files, the focus. */
export interface ComposerRequests {
  replyTo: ChatMessage | null;
  droppedFiles: readonly File[];
  /** Each change focuses the field with the caret at the end. */
  focusCount: number;
}

const EMPTY: ComposerRequests = { replyTo: null, droppedFiles: [], focusCount: 0 };
const requests = createStore<{ byChat: Readonly<Record<string, ComposerRequests>> }>()(() => ({ byChat: {} }));

function change(chatId: string, next: (current: ComposerRequests) => ComposerRequests): void {
  requests.setState(({ byChat }) => ({ byChat: { ...byChat, [chatId]: next(byChat[chatId] ?? EMPTY) } }));
}

/** Answers a message from the composer of its chat (the message menu's "Responder"). */
export function replyInComposer(chatId: string, message: ChatMessage): void {
  change(chatId, (current) => ({ ...current, replyTo: message, focusCount: current.focusCount + 1 }));
}

export function cancelReply(chatId: string): void {
  change(chatId, (current) => ({ ...current, replyTo: null }));
}

/** Files dropped on the timeline go to the composer, which applies the attachment rule. */
export function dropIntoComposer(chatId: string, files: readonly File[]): void {
  if (files.length === 0) return;
  change(chatId, (current) => ({ ...current, droppedFiles: [...current.droppedFiles, ...files] }));
}

export function takeDroppedFiles(chatId: string): void {
  change(chatId, (current) => ({ ...current, droppedFiles: [] }));
}

export function focusComposer(chatId: string): void {
  change(chatId, (current) => ({ ...current, focusCount: current.focusCount + 1 }));
}

/** What the timeline lends the composer's arrow keys. */
export interface EditShortcuts {
  /** Starts editing the last own message still open to edits; false when there is none or an edit is open. */
  editLast: () => boolean;
  /** Closes the open edit; false when nothing is being edited. */
  cancelEdit: () => boolean;
}

const shortcutsByChat = new Map<string, EditShortcuts>();

/** The timeline of a chat offers its edit shortcuts; the returned call withdraws them. */
export function provideEditShortcuts(chatId: string, shortcuts: EditShortcuts): () => void {
  shortcutsByChat.set(chatId, shortcuts);
  return () => {
    if (shortcutsByChat.get(chatId) === shortcuts) shortcutsByChat.delete(chatId);
  };
}

export const editShortcuts = (chatId: string): EditShortcuts | undefined => shortcutsByChat.get(chatId);

export function useComposerRequests(chatId: string): ComposerRequests {
  return useStore(requests, (state) => state.byChat[chatId] ?? EMPTY);
}
