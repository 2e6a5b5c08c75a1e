/** Delivery states of an outgoing message; "failed" has no rank. */
export type WpDeliveryStatus = "pending" | "sent" | "delivered" | "read" | "failed";

const RANK: Record<string, number> = { pending: 0, sent: 1, delivered: 2, read: 3 };

const rankOf = (status: string) => RANK[status] ?? -1;

/**
 * Whether a message may move from `current` to `next`. Receipts from the
 * provider arrive out of order, so states only move forward; a failure always
 * applies, and a failed message may still be confirmed later.
 */
export function shouldAdvanceWpStatus(current: string | null | undefined, next: string | null | undefined): boolean {
  const from = String(current ?? "").toLowerCase();
  const to = String(next ?? "").toLowerCase();
  if (from === to) return false;
  if (to === "failed") return true;
  return rankOf(to) > rankOf(from);
}
