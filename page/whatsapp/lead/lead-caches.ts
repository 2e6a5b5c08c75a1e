import type { QueryClient } from "@tanstack/react-query";
import { whatsappKeys } from "../api/wp-keys";
import type { WpContact } from "../api/wp-records";
import { mapContactRows, type ContactData } from "../live/thread-cache";

type Id = string | number;

const same = (a: unknown, b: unknown) => a !== undefined && a !== null && a !== "" && String(a) === String(b);

/** Rewrites every cached contact row whose card is this one (by the row's card id or uuid, else its own id). */
export function writeRowsOfCard(client: QueryClient, card: { id?: Id | null; uuid?: string | null }, change: (row: WpContact) => WpContact) {
  client.setQueriesData<ContactData>({ queryKey: whatsappKeys.contactPages() }, (data) =>
    mapContactRows(
      data,
      (row) => (card.id !== undefined && card.id !== null && same(row.card_id ?? row.id, card.id)) || (Boolean(card.uuid) && same(row.card_uuid ?? row.id, card.uuid)),
      change,
    ),
  );
}

/** The local "yyyy-MM-dd HH:mm:ss" the service reads a card's conclusion and progress in. */
export function localServerTime(now = new Date()): string {
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())} ${pad(now.getHours())}:${pad(now.getMinutes())}:${pad(now.getSeconds())}`;
}

export type LeadStatus = "pending" | "in_progress" | "completed";

/** What `finishCard` is sent for a status chosen on an inbox row. */
export function finishFieldsOf(status: LeadStatus, now = new Date()): { date_conclusion: string | null; progress: string | null } {
  const at = localServerTime(now);
  if (status === "in_progress") return { date_conclusion: null, progress: at };
  if (status === "completed") return { date_conclusion: at, progress: null };
  return { date_conclusion: null, progress: null };
}
