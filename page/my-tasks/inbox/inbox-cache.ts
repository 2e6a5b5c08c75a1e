// Changes drawn in every cached page of the inbox at once. The cards' own
// cache walkers do not know the inbox's pages, whose entries carry the card's
// fields twice (beside the card and inside it), so the inbox draws its own.
import type { InfiniteData } from "@tanstack/react-query";
import type { QueryChange } from "../../cards";
import type { InboxEntry, InboxPage } from "./inbox-api";

export type InboxData = InfiniteData<InboxPage, unknown>;

/** The fields an entry carries beside its card. */
const ENTRY_FIELDS = new Set(["due_date", "priority", "date_conclusion", "progress"]);

export type EntryChange = "remove" | ((entry: InboxEntry) => InboxEntry);

/** An entry with the fields set, beside the card and inside it. */
export function patchEntry(fields: Record<string, unknown>): (entry: InboxEntry) => InboxEntry {
  return (entry) => {
    const own: Partial<InboxEntry> = {};
    for (const [name, value] of Object.entries(fields)) if (ENTRY_FIELDS.has(name)) (own as Record<string, unknown>)[name] = value;
    return { ...entry, ...own, card: { ...entry.card, ...fields } };
  };
}

/** The data with the entries of those cards changed or removed; the same object when none is there. */
export function changeInboxData(data: InboxData | undefined, ids: ReadonlySet<number>, change: EntryChange): InboxData | undefined {
  if (!data?.pages) return data;
  let changed = false;
  const pages = data.pages.map((page) => {
    let pageChanged = false;
    const entries: InboxEntry[] = [];
    for (const entry of page.data) {
      if (!ids.has(entry.card_id)) {
        entries.push(entry);
        continue;
      }
      pageChanged = true;
      if (change !== "remove") entries.push(change(entry));
    }
    if (!pageChanged) return page;
    changed = true;
    return { ...page, data: entries };
  });
  return changed ? { ...data, pages } : data;
}

/** The change as the write primitive and the held queries take it: every cached inbox list. */
export const inboxChange = (ids: Iterable<number>, change: EntryChange): QueryChange => {
  const set = new Set(ids);
  return [["inbox"], (data) => changeInboxData(data as InboxData | undefined, set, change)];
};
