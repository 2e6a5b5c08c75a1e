import type { QueryClient } from "@tanstack/react-query";

/**
 * Lists of features above the cards that show a card's title (the WhatsApp
 * contact list names a lead by its card) register here, so a saved title
 * refreshes them; the cards cannot import those features.
 */
export type TitleSavedListener = (client: QueryClient, card: { id: number | string; uuid: string | null }) => void;

const listeners = new Set<TitleSavedListener>();

export function registerCardTitleSaved(listener: TitleSavedListener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function announceCardTitleSaved(client: QueryClient, card: { id: number | string; uuid: string | null }): void {
  for (const listener of listeners) listener(client, card);
}
