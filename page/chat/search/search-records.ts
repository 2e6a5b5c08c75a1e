import { z } from "zod";

const textId = z.union([z.string(), z.number()]).transform((value) => String(value));

export const searchHitSchema = z.looseObject({
  id: textId,
  chat_id: textId.nullish(),
  message: z.string().nullish(),
  content: z.string().nullish(),
  sender: z.looseObject({ name: z.string().nullish(), photo: z.string().nullish(), last_message_at: z.string().nullish() }).nullish(),
  created_at: z.string().nullish(),
  medias: z.array(z.looseObject({ name: z.string().nullish() })).nullish(),
});
export type SearchHit = z.infer<typeof searchHitSchema>;

export const searchGroupSchema = z.looseObject({
  chat_id: textId,
  chat_name: z.string().nullish(),
  chat_type: z.string().nullish(),
  messages_count: z.number().default(0),
});
export type SearchGroup = z.infer<typeof searchGroupSchema>;

/** An answer's entries: groups carry a `chat_id` and a count, the rest are hits. */
const entries = z.array(z.looseObject({})).transform((rows) => ({
  groups: rows.flatMap((row) => ("messages_count" in row ? searchGroupSchema.safeParse(row).data ?? [] : [])),
  hits: rows.flatMap((row) => ("messages_count" in row ? [] : searchHitSchema.safeParse(row).data ?? [])),
}));

export const searchAnswerSchema = z.looseObject({
  data: entries.catch({ groups: [], hits: [] }),
  current_page: z.number().nullish(),
  last_page: z.number().nullish(),
  total: z.number().nullish(),
});
export type SearchAnswer = z.infer<typeof searchAnswerSchema>;

/** A hit's text: `message` first, else `content`. */
export const hitText = (hit: SearchHit) => hit.message ?? hit.content ?? "";
