import { useEffect, useRef } from "react";
import { cardRefOf, cardWrites, type PhoneCoupling, type PhoneCouplingInput } from "../../cards";
import { useCardWpMessages, useCardWpStatus, useWhatsAppNumbers } from "../api/wp-queries";

const digitsOf = (text: unknown) => String(text ?? "").replace(/\D/g, "");

/** WhatsApp's public click-to-chat address of a phone. */
export const clickToChatUrl = (digits: string) => `https://wa.me/${digits}`;

/** Saves the card's phone through the card write path; answers whether the service took it. */
async function savePhone(ref: { id?: number | string | null; uuid?: string | null }, phone: string): Promise<boolean> {
  const target = ref.uuid ?? ref.id;
  if (target === undefined || target === null) return false;
  try {
    await (await cardWrites.edit(cardRefOf(target), { phone })).answer;
    return true;
  } catch {
    return false;
  }
}

/**
 * What WhatsApp says about a card's phone field: locked while its conversation
 * runs, a click-to-chat link when no paired number serves the environment,
 * one save per card to learn where it stands, and the contact's phone taken
 * over while the conversation runs.
 */
export function useWpPhoneCoupling({ card, environmentId, canEdit }: PhoneCouplingInput): PhoneCoupling {
  const numbers = useWhatsAppNumbers();
  const digits = digitsOf(card.phone);
  const served = (numbers.data ?? []).filter((number) => Number(number.environment_id) === environmentId);
  const cardId = typeof card.id === "number" && card.id > 0 ? card.id : null;
  const thread = useCardWpMessages(served.length > 0 && digits.length >= 10 ? cardId : null);
  const status = useCardWpStatus(cardId);
  const data = thread.data?.pages[0]?.data;
  const current = data?.conversations?.find((conversation) => conversation.is_current);
  const active = current?.status === "open" || current?.status === "waiting";
  const contactDigits = digitsOf(data?.contact?.phone);

  // Saved once per card, unchanged: the service then tells where the card stands with WhatsApp.
  const asked = useRef(new Set<number>());
  useEffect(() => {
    if (!cardId || !canEdit || digits.length < 10 || status || served.length === 0 || asked.current.has(cardId)) return;
    asked.current.add(cardId);
    void savePhone({ id: cardId, uuid: card.uuid }, card.phone ?? digits);
  }, [cardId, canEdit, digits, status, served.length, card.uuid, card.phone]);

  // The contact writes from the phone WhatsApp knows: the card takes it, once per card and phone (again after a failure).
  const synced = useRef(new Set<string>());
  useEffect(() => {
    if (!cardId || !active || !contactDigits || contactDigits === digits) return;
    const key = `${cardId}:${contactDigits}`;
    if (synced.current.has(key)) return;
    synced.current.add(key);
    void savePhone({ id: cardId, uuid: card.uuid }, contactDigits).then((saved) => {
      if (!saved) synced.current.delete(key);
    });
  }, [cardId, active, contactDigits, digits, card.uuid]);

  const paired = served.some((number) => Boolean(number.connected_phone));
  return { locked: active, chatLink: digits.length >= 10 && !paired ? clickToChatUrl(digits) : null };
}
