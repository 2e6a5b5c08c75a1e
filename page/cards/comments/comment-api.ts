// The comment calls made directly: the pages of the list, and the writes
// carrying files (the others go through the outbox).
import { z } from "zod";
import { apiClient, type ApiRequestOptions } from "../../core/api";
import type { CommentPage } from "./comment-list-cache";

export interface CommentMention {
  type: "mention";
  value: string;
  user_id: number | "all";
  id: string;
}

const pageSchema = z.looseObject({
  data: z.array(z.unknown()).catch([]),
  next_cursor: z.string().nullish().catch(null),
  comments_count: z.number().int().nonnegative().optional().catch(undefined),
});

/**
 * GET /cards/{id}/comments: one page, the newest comments before the cursor
 * (from the newest without one). The comments stay as sent: the cache keeps
 * the service's records and the view parses them.
 */
export async function listCardComments(cardId: number, page: { cursor: string | null; limit: number }, options?: ApiRequestOptions): Promise<CommentPage> {
  const params = { limit: page.limit, ...(page.cursor ? { cursor: page.cursor } : {}) };
  const answer = pageSchema.parse((await apiClient.get(`/cards/${cardId}/comments`, { ...options, params })).data ?? {});
  return { data: answer.data, next_cursor: answer.next_cursor ?? null, ...(answer.comments_count !== undefined ? { comments_count: answer.comments_count } : {}) };
}

export interface CommentForm {
  cardId: number;
  uuid: string;
  message: string;
  userName: string;
  mentions: CommentMention[];
  /** Files sent in the form. */
  attachments: File[];
  /** Files stored through the upload engine, in their order. */
  stored: { path: string; name: string }[];
}

export async function postCommentForm(c: CommentForm, options?: ApiRequestOptions): Promise<unknown> {
  const form = new FormData();
  form.append("comment", c.message);
  form.append("name_user", c.userName);
  for (const file of c.attachments) form.append("attachments[]", file, file.name);
  c.stored.forEach((s, i) => {
    form.append(`upload[${i}][path]`, s.path);
    form.append(`upload[${i}][name]`, s.name);
  });
  for (const m of c.mentions) form.append("mentions[]", JSON.stringify(m));
  form.append("uuid", c.uuid);
  return (await apiClient.post(`/cards/${c.cardId}/comments`, form, options)).data;
}

export async function updateCommentForm(
  c: { commentId: number; message: string; files: File[]; deleteIds: number[]; mentionIds: number[] },
  options?: ApiRequestOptions,
): Promise<unknown> {
  const form = new FormData();
  form.append("comment", c.message);
  for (const file of c.files) form.append("attachments[]", file, file.name);
  for (const id of c.deleteIds) form.append("delete_attachments[]", String(id));
  for (const id of c.mentionIds) form.append("mentions[]", String(id));
  return (await apiClient.post(`/comments/${c.commentId}`, form, { ...options, params: { _method: "PUT" } })).data;
}
