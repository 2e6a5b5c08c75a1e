// Comment calls that carry files: sent directly, not through the outbox.
import { apiClient, type ApiRequestOptions } from "../../core/api";
import { parseComments } from "./comment-record";

export interface CommentMention {
  type: "mention";
  value: string;
  user_id: number | "all";
  id: string;
}

/** GET /cards/{id}/comments: the whole list. */
export async function listCardComments(cardId: number, options?: ApiRequestOptions) {
  const answer = (await apiClient.get(`/cards/${cardId}/comments`, options)).data as { data?: unknown } | undefined;
  return parseComments(answer?.data);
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
