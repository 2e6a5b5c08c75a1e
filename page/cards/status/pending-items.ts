// The service's refusal to complete a card whose subtasks or checklist items
// are still open, read once into typed groups.
import { apiErrorData } from "../../core/api";
import { z } from "zod";

const itemSchema = z.looseObject({
  id: z.union([z.number(), z.string()]),
  title: z.string().nullish(),
  priority: z.string().nullish(),
  responsibles: z.array(z.looseObject({ name: z.string().nullish() })).nullish(),
  depth: z.number().nullish(),
});

const groupSchema = z.looseObject({
  data: z.array(itemSchema).catch([]),
  total: z.number().catch(0),
  page: z.number().catch(1),
  per_page: z.number().catch(20),
  has_more: z.boolean().catch(false),
});

export type PendingItem = z.infer<typeof itemSchema>;
export type PendingGroup = z.infer<typeof groupSchema>;
export interface PendingItems {
  subtasks: PendingGroup;
  checklists: PendingGroup;
}

export const EMPTY_GROUP: PendingGroup = { data: [], total: 0, page: 1, per_page: 20, has_more: false };

const bodyOf = (error: unknown): unknown => {
  const data = apiErrorData(error);
  return data ?? error;
};

export function isPendingItemsError(error: unknown): boolean {
  const body = bodyOf(error);
  return typeof body === "object" && body !== null && (body as { error?: unknown }).error === "pending_items";
}

const groupOf = (value: unknown): PendingGroup => {
  const parsed = groupSchema.safeParse(value);
  return parsed.success ? parsed.data : EMPTY_GROUP;
};

/** The two groups of a refusal (or of its `pending`), an absent group being empty. */
export function pendingItemsOf(errorOrPending: unknown): PendingItems {
  const body = isPendingItemsError(errorOrPending) ? (bodyOf(errorOrPending) as { pending?: unknown }).pending : errorOrPending;
  const pending = (body ?? {}) as { subtasks?: unknown; checklists?: unknown };
  return { subtasks: groupOf(pending.subtasks), checklists: groupOf(pending.checklists) };
}
