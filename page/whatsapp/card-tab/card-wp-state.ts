import type { WpNumber, WpThreadPage } from "../api/wp-records";
import type { CardWpStatus } from "../live/wp-events";

export type CardWpState = "valid" | "first_message" | "no_number" | "no_wp_instance" | "invalid";
const STATES = new Set<string>(["valid", "first_message", "no_number", "no_wp_instance", "invalid"]);

/**
 * Where the card stands: the pushed status when there is one, else, once the
 * first page has loaded, what it shows (no page data: no phone; a
 * conversation: valid; a contact: its first message is due); else unknown.
 */
export function cardWpState(pushed: CardWpStatus | null | undefined, firstPage: WpThreadPage | undefined, loaded: boolean): CardWpState | null {
  if (pushed && STATES.has(pushed.status)) return pushed.status as CardWpState;
  if (!loaded) return null;
  const data = firstPage?.data;
  if (!data || data.missing) return "no_number";
  if (data.conversation_id) return "valid";
  if (data.contact && (data.contact as { id?: unknown }).id) return "first_message";
  return null;
}

/** The number of the card's thread, else the first connected one, else the first. */
export function threadNumber(numbers: readonly WpNumber[], numberId: unknown): WpNumber | undefined {
  return numbers.find((number) => String(number.id) === String(numberId ?? "")) ?? numbers.find((number) => number.status === "connected") ?? numbers[0];
}

/** The warning that the contact never answered: a valid thread, fully loaded, holding only the agent's messages. */
export function showsNoReplyWarning(state: CardWpState | null, loaded: boolean, hasOlder: boolean, sides: readonly ("me" | "client")[]): boolean {
  return state === "valid" && loaded && !hasOlder && sides.length > 0 && sides.every((side) => side === "me");
}
