import { WP_LEAD_FILTER_KEYS, type WpLeadFilters } from "./wp-admin-records";

type Id = string | number;

/** Every WhatsApp cache key begins with "whatsapp", so invalidating the root refreshes them all. */
export const whatsappKeys = {
  all: ["whatsapp"] as const,
  numbers: () => ["whatsapp", "numbers"] as const,
  qr: (numberId: Id) => ["whatsapp", "qr", String(numberId)] as const,
  scheduledMessages: (conversationId: Id) => ["whatsapp", "scheduled-messages", String(conversationId)] as const,
  standardMessages: () => ["whatsapp", "standard-messages"] as const,
  standardMessagesOf: (numberId: Id) => ["whatsapp", "standard-messages", String(numberId)] as const,
  automations: (numberId: Id) => ["whatsapp", "automations", String(numberId)] as const,
  reports: (numberId: Id, days: number, environmentUuid?: string | null) =>
    ["whatsapp", "reports", String(numberId), String(days), environmentUuid ?? ""] as const,
  leads: (numberId: Id, filters: WpLeadFilters, environmentUuid?: string | null) =>
    ["whatsapp", "leads", String(numberId), ...WP_LEAD_FILTER_KEYS.map((key) => String(filters[key] ?? "")), environmentUuid ?? ""] as const,
  contacts: () => ["whatsapp", "contacts"] as const,
  contactPages: () => ["whatsapp", "contacts", "paginated"] as const,
  paginatedContacts: (status: string, search: string) => ["whatsapp", "contacts", "paginated", status, search] as const,
  cardMessages: (cardId: Id) => ["whatsapp", "card-messages", String(cardId)] as const,
  contactMessages: (environmentId: Id, contactId: Id) =>
    ["whatsapp", "environment", String(environmentId), "contact-messages", String(contactId)] as const,
};

/** The card's WhatsApp status, written by push only; the one key outside the "whatsapp" root. */
export const cardWpStatusKey = (cardId: Id) => ["cardWpStatus", String(cardId)] as const;

/** The thread caches a view names: the card's, the contact's in an environment, or both. */
export interface ThreadHints {
  cardId?: Id | null;
  environmentId?: Id | null;
  contactId?: Id | null;
}

export function threadKeys(hints: ThreadHints): ReadonlyArray<readonly string[]> {
  const keys: Array<readonly string[]> = [];
  if (hints.cardId !== undefined && hints.cardId !== null && hints.cardId !== "") keys.push(whatsappKeys.cardMessages(hints.cardId));
  const { environmentId, contactId } = hints;
  if (environmentId !== undefined && environmentId !== null && environmentId !== "" && contactId !== undefined && contactId !== null && contactId !== "") {
    keys.push(whatsappKeys.contactMessages(environmentId, contactId));
  }
  return keys;
}
