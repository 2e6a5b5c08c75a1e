// A card comment as the service sends it, parsed where it enters the page.
import { z } from "zod";

const commentFileSchema = z.looseObject({
  id: z.number(),
  url: z.string().nullish(),
  urls: z.looseObject({ "250": z.string().optional(), "750": z.string().optional(), "1500": z.string().optional(), original: z.string().optional() }).nullish(),
  original_name: z.string().catch("arquivo"),
  mime_type: z.string().nullish(),
  size_bytes: z.number().nullish(),
  kind: z.string().nullish(),
});
export type CommentFile = z.infer<typeof commentFileSchema>;

const commentSchema = z.looseObject({
  id: z.number(),
  uuid: z.string().nullish(),
  comment: z.string().catch(""),
  name_user: z.string().nullish(),
  user: z.looseObject({ id: z.number().optional(), name: z.string().optional() }).nullish(),
  user_id: z.number().nullish(),
  mentions: z.array(z.looseObject({ name: z.string().optional(), value: z.string().optional() })).catch([]),
  attachments: z.array(commentFileSchema).catch([]),
  created_at: z.string().nullish(),
});
export type CardComment = z.infer<typeof commentSchema>;

/** The comments of a list answer; one malformed entry drops that comment, not the list. */
export function parseComments(list: unknown): CardComment[] {
  if (!Array.isArray(list)) return [];
  return list.flatMap((entry) => {
    const parsed = commentSchema.safeParse(entry);
    return parsed.success ? [parsed.data] : [];
  });
}

export function parseComment(entry: unknown): CardComment | null {
  const parsed = commentSchema.safeParse(entry);
  return parsed.success ? parsed.data : null;
}

export const isImageFile = (f: CommentFile) => f.kind === "image" || (f.mime_type ?? "").startsWith("image/");
export const isVideoFile = (f: CommentFile) => f.kind === "video" || (f.mime_type ?? "").startsWith("video/");

/** The address of a file at the first size present of `order`, else its own address. */
export function fileUrl(f: CommentFile, order: readonly ("250" | "750" | "1500" | "original")[]): string | null {
  for (const size of order) {
    const url = f.urls?.[size];
    if (url) return url;
  }
  return f.url ?? null;
}

/** The cache key of a card's comment list (the card's service id). */
export const cardCommentsKey = (cardId: number | string) => ["cardComments", Number(cardId)] as const;
