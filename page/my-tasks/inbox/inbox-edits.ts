// One row's edits from the inbox grid. Each goes through the card's outbox
// chain with the inbox's own pages changed beside the card's copies, so a
// refusal puts both back; the due date goes through its own write.
import type { QueryClient } from "@tanstack/react-query";
import { cardWrites, drawChange, HeldQueries } from "../../cards";
import { inboxChange, patchEntry } from "./inbox-cache";
import type { InboxRow } from "./inbox-rows";

const refOf = (row: Pick<InboxRow, "id" | "uuid">) => ({ id: row.id, ...(row.uuid ? { uuid: row.uuid } : {}) });

/** A field change of the card, shown at once; resolves once the service took it, rejects once everything is back. */
export async function editInboxCard(row: Pick<InboxRow, "id" | "uuid">, changes: { title?: string; priority?: string }): Promise<void> {
  const shown: Record<string, unknown> = { ...changes };
  if (changes.priority === "") shown.priority = null;
  const handle = await cardWrites.edit(refOf(row), changes, {}, { changes: [inboxChange([row.id], patchEntry(shown))] });
  await handle.answer;
}

/** A status change: the finish operation, always sent (the outbox keeps it offline); the details and history reads wait for it. */
export async function setInboxStatus(row: Pick<InboxRow, "id" | "uuid">, status: { date_conclusion: string | null; progress: string | null }): Promise<void> {
  const handle = await cardWrites.setStatus(refOf(row), status, {
    families: [["cardData"], ["cardHistory"]],
    changes: [inboxChange([row.id], patchEntry(status))],
    invalidate: [["inbox"], ["cardData"], ["cardHistory"], ["dashboard-info"]],
  });
  await handle.answer;
}

/**
 * Shows a change on the inbox's rows until `send` settles; a failure puts
 * the lists back (a late read cannot overwrite the change meanwhile).
 */
export async function withInboxChange<T>(client: QueryClient, row: Pick<InboxRow, "id">, fields: Record<string, unknown>, send: () => Promise<T>): Promise<T> {
  const held = await HeldQueries.hold(client, [["inbox"]]);
  drawChange(client, inboxChange([row.id], patchEntry(fields)));
  held.drawn();
  try {
    return await send();
  } catch (error) {
    held.restore();
    throw error;
  }
}
