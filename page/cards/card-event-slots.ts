import type { QueryClient } from "@tanstack/react-query";

/**
 * Handlers of card events whose caches belong to features above the cards
 * (the card's WhatsApp status); the card event map cannot import them, so
 * they register here and the map calls them.
 */
export type CardEventHandler = (client: QueryClient, payload: Record<string, unknown>) => void;

const handlers = new Map<string, CardEventHandler>();

export function registerCardEventHandler(event: string, handler: CardEventHandler): void {
  handlers.set(event, handler);
}

export function cardEventHandler(event: string): CardEventHandler | undefined {
  return handlers.get(event);
}
