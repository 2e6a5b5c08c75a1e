import type { Card } from "../card-record";

/** What another feature says about a card's phone field. */
export interface PhoneCoupling {
  /** The phone may not be changed now (a conversation with it is running). */
  locked: boolean;
  /** An address that opens a chat with the phone, when one is offered. */
  chatLink: string | null;
}

export interface PhoneCouplingInput {
  card: Card;
  /** The environment the card is shown in. */
  environmentId: number;
  canEdit: boolean;
}

/**
 * The WhatsApp side of the phone field; the body cannot import that feature,
 * so the application registers its hook here at start (before any render, so
 * the hook order never changes).
 */
let coupling: (input: PhoneCouplingInput) => PhoneCoupling = () => ({ locked: false, chatLink: null });

export function registerCardPhoneCoupling(hook: (input: PhoneCouplingInput) => PhoneCoupling): void {
  coupling = hook;
}

export const useCardPhoneCoupling = (input: PhoneCouplingInput): PhoneCoupling => coupling(input);
