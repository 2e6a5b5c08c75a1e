import type { FastifyInstance } from "fastify";
import { parsePhoneNumberFromString } from "libphonenumber-js";
import type { Db } from "../db/database.js";
import { environmentsOfCard, type CardRow } from "../models/cards.js";
import { cardById } from "../models/cards.js";
import { contactOfCard, contactOfPhone, currentConversationOf, numberOfEnvironment, phoneDigits, setContactCard, type WpNumberRow } from "../models/whatsapp.js";

export type CardWpStatus = "valid" | "first_message" | "no_number" | "no_wp_instance" | "invalid";

/**
 * The stand-in's view of which phones have a WhatsApp account: every phone,
 * except those a test names. Keyed by the shared services, which every plugin scope sees alike.
 */
const withoutAccount = new WeakMap<object, Set<string>>();

export function markPhoneWithoutAccount(app: FastifyInstance, phone: string): void {
  const set = withoutAccount.get(app.services) ?? new Set<string>();
  set.add(phoneDigits(phone));
  withoutAccount.set(app.services, set);
}

export function clearPhonesWithoutAccount(app: FastifyInstance): void {
  withoutAccount.delete(app.services);
}

export const hasWhatsAppAccount = (app: FastifyInstance, digits: string) => !withoutAccount.get(app.services)?.has(digits);

/** A phone as the gateway dials it (country code and digits), or null when it is no phone number; Brazil when no country is given. */
export function dialablePhone(phone: string): string | null {
  const text = phone.trim();
  if (phoneDigits(text).length < 10) return null;
  const parsed = parsePhoneNumberFromString(text.startsWith("+") ? text : `+${phoneDigits(text)}`) ?? parsePhoneNumberFromString(text, "BR");
  const national = parsed?.isValid() ? parsed : parsePhoneNumberFromString(text, "BR");
  return national?.isValid() ? national.number.slice(1) : null;
}

/** The number serving one of the card's environments. */
export function numberOfCard(db: Db, cardId: number): WpNumberRow | undefined {
  for (const environmentId of environmentsOfCard(db, cardId)) {
    const number = numberOfEnvironment(db, environmentId);
    if (number) return number;
  }
  return undefined;
}

/** Where the card stands with WhatsApp; nothing when no number serves its environments. */
export function cardWpStatusOf(app: FastifyInstance, card: CardRow): { status: CardWpStatus; phone: string } | null {
  const { db } = app.services;
  const number = numberOfCard(db, card.id);
  if (!number) return null;
  const contact = contactOfCard(db, card.id);
  const phone = contact?.phone ?? phoneDigits(card.phone ?? "");
  if (contact && currentConversationOf(db, contact.id)) return { status: "valid", phone };
  if (number.status !== "connected") return { status: "no_wp_instance", phone };
  const dialable = dialablePhone(card.phone ?? "");
  if (!dialable) return { status: "no_number", phone };
  if (!hasWhatsAppAccount(app, dialable)) return { status: "invalid", phone: dialable };
  return { status: "first_message", phone: dialable };
}

/** Tells the card's boards where it stands with WhatsApp, as the thread route of the card would. */
export function announceCardWpStatus(app: FastifyInstance, card: CardRow, known?: { status: CardWpStatus; phone: string }): void {
  const state = known ?? cardWpStatusOf(app, card);
  if (!state) return;
  const { db, channels } = app.services;
  const payload = { card_id: card.id, status: state.status, phone: state.phone };
  for (const environmentId of environmentsOfCard(db, card.id)) {
    app.services.trigger(channels.environment(card.enterprise_id, environmentId), "card.whatsapp.status", payload);
  }
}

/**
 * A lead without a live card takes the card whose phone now is its phone: the
 * agent made a card for a contact that had none, or whose card was deleted.
 */
export function tieContactByPhone(app: FastifyInstance, card: CardRow): void {
  const { db } = app.services;
  const number = numberOfCard(db, card.id);
  const phone = dialablePhone(card.phone ?? "");
  if (!number || !phone || contactOfCard(db, card.id)) return;
  const contact = contactOfPhone(db, number.id, phone);
  const tied = contact?.card_id ? cardById(db, contact.card_id) : undefined;
  if (contact && (!tied || tied.deleted_at)) setContactCard(db, contact.id, card.id);
}
