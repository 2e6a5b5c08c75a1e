// A card history entry as the service sends it, read where it enters the page.
import { z } from "zod";

const value = z.union([z.string(), z.number()]).nullish().transform((v) => (v === null || v === undefined ? undefined : String(v)));

const changesSchema = z.looseObject({ field: value, old_value: value, new_value: value, field_label: value, new: value });

const entrySchema = z.looseObject({
  id: z.union([z.number(), z.string()]),
  type: z.string().catch(""),
  field: value,
  old_value: value,
  new_value: value,
  field_label: value,
  changes: changesSchema.nullish().catch(undefined),
  new: value,
  subtask_title: value,
  description: value,
  user: z.looseObject({ id: z.number().optional(), name: z.string().optional() }).nullish().catch(null),
  created_at: z.string().nullish(),
});

export type CardHistoryEntry = z.infer<typeof entrySchema>;

/** The entries of a history answer; a malformed one is dropped, not the list. */
export function parseHistory(list: unknown): CardHistoryEntry[] {
  if (!Array.isArray(list)) return [];
  return list.flatMap((entry) => {
    const parsed = entrySchema.safeParse(entry);
    return parsed.success ? [parsed.data] : [];
  });
}

type Readable = "field" | "old_value" | "new_value" | "field_label" | "new";

/** A value read from the entry itself, else from its `changes`. */
export const entryValue = (entry: CardHistoryEntry, name: Readable): string | undefined => entry[name] ?? entry.changes?.[name] ?? undefined;

const LISTED_TYPES = new Set(["description", "updated", "move", "add", "remove", "created", "alter", "created_by_recurrence"]);

/** Whether the history tab lists the entry. */
export const isListedEntry = (entry: CardHistoryEntry): boolean => LISTED_TYPES.has(entry.type) || Boolean(entry.changes);

/** A uuid worth asking the service about. */
export const looksLikeUuid = (uuid: string | null | undefined): uuid is string =>
  typeof uuid === "string" && uuid.includes("-") && uuid.length >= 30 && uuid !== "undefined" && uuid !== "null";

export const cardHistoryKey = (uuid: string) => ["cardHistory", uuid.trim()] as const;
