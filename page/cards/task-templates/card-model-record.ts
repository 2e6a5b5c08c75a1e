// A task template (card model) as the service sends it, parsed once.
import { z } from "zod";
import { recurrenceInfoSchema } from "../recurrence/recurrence-rule";

export const cardModelSchema = z.looseObject({
  id: z.number(),
  name: z.string().catch(""),
  icon: z.string().nullish(),
  is_default: z.union([z.boolean(), z.number()]).transform(Boolean).catch(false),
  recurrent: z.union([z.boolean(), z.number()]).transform(Boolean).catch(false),
  recurrent_info: recurrenceInfoSchema.nullish().catch(null),
  created_by: z.number().nullish(),
});
export type CardModel = z.infer<typeof cardModelSchema>;

/** The templates of an answer; unreadable entries are left out, a missing list is empty. */
export function parseCardModels(value: unknown): CardModel[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((item) => {
    const parsed = cardModelSchema.safeParse(item);
    return parsed.success ? [parsed.data] : [];
  });
}
