// Writes of a card's parts that travel through the card outbox: custom field
// values, responsible people, labels, notes and comments.
import { apiClient, type ApiRequestOptions } from "../core/api";

type Answer = Record<string, unknown>;
const body = (data: unknown): Answer => (data && typeof data === "object" ? (data as Answer) : {});

export interface InputValue {
  cardId: number;
  content: unknown;
  optionSelectId?: number | null;
  inputCardId: number;
  contentId?: number | null;
  relationCardId?: number | null;
  relationEnvironmentId?: number | null;
  currencyCode?: string | null;
  countryCode?: string | null;
}

export async function addInputContent(v: InputValue, options?: ApiRequestOptions): Promise<Answer> {
  const payload = {
    content: v.content,
    option_select_id: v.optionSelectId ?? null,
    input_card_id: v.inputCardId,
    card_id: v.cardId,
    content_id: v.contentId ?? null,
    relation_card_id: v.relationCardId ?? null,
    relation_environment_id: v.relationEnvironmentId ?? null,
    currency_code: v.currencyCode ?? null,
    country_code: v.countryCode ?? null,
  };
  return body((await apiClient.put("/inputs/add-content", payload, options)).data);
}

export async function addCardResponsible(
  r: { cardId: number | string; userId: number; enterpriseId: number; role?: string },
  options?: ApiRequestOptions,
): Promise<Answer> {
  const payload: Answer = { card_id: r.cardId, user_id: r.userId, enterprise_id: r.enterpriseId };
  if (r.role) payload.role = r.role;
  return body((await apiClient.post("/responsablecard", payload, options)).data);
}

export async function removeCardResponsible(cardId: number | string, userId: number, options?: ApiRequestOptions): Promise<Answer> {
  return body((await apiClient.delete(`/responsablecard/${cardId}/user/${userId}`, options)).data);
}

export async function setCardLabelActive(labelCardId: number, cardId: number | string, options?: ApiRequestOptions): Promise<Answer> {
  return body((await apiClient.post("/label-card-active", { label_card_id: labelCardId, card_id: cardId, active: 1 }, options)).data);
}

export async function removeCardLabel(associationId: number, options?: ApiRequestOptions): Promise<Answer> {
  return body((await apiClient.delete(`/label-card-active/${associationId}`, options)).data);
}

export interface CardNote {
  cardId: number;
  title: string;
  description: string;
  tag?: string | null;
  enterpriseId?: number;
  status?: string | null;
  mentions?: number[];
}

export async function createCardNote(n: CardNote & { folderNoteId?: number | null }, options?: ApiRequestOptions): Promise<Answer> {
  const payload: Answer = { title: n.title, description: n.description, tag: n.tag ?? null, enterprise_id: n.enterpriseId, status: n.status ?? null, card_id: n.cardId };
  if (n.mentions?.length) payload.mentions = n.mentions;
  if (n.folderNoteId !== undefined && n.folderNoteId !== null) payload.folder_note_id = n.folderNoteId;
  return body((await apiClient.post("/note/card", payload, options)).data);
}

export async function updateCardNote(noteId: number, n: CardNote & { baseVersion?: number }, options?: ApiRequestOptions): Promise<Answer> {
  const payload: Answer = { title: n.title, description: n.description, tag: n.tag ?? null, status: n.status ?? null, card_id: n.cardId };
  if (n.mentions?.length) payload.mentions = n.mentions;
  if (n.baseVersion !== undefined) payload.base_version = n.baseVersion;
  return body((await apiClient.post(`/note/${noteId}/update/card`, payload, options)).data);
}

export async function deleteCardNote(noteId: number, options?: ApiRequestOptions): Promise<Answer> {
  return body((await apiClient.delete(`/note/${noteId}`, options)).data);
}

export async function postCardComment(
  c: { cardId: number; uuid: string; message: string; userName: string; mentions?: unknown[] },
  options?: ApiRequestOptions,
): Promise<Answer> {
  const form = new FormData();
  form.append("comment", c.message);
  form.append("name_user", c.userName);
  for (const m of c.mentions ?? []) form.append("mentions[]", JSON.stringify(m));
  form.append("uuid", c.uuid);
  return body((await apiClient.post(`/cards/${c.cardId}/comments`, form, options)).data);
}

export async function updateCardComment(
  c: { commentId: number; message: string; mentions?: unknown[]; deleteAttachmentIds?: number[] },
  options?: ApiRequestOptions,
): Promise<Answer> {
  const form = new FormData();
  form.append("comment", c.message);
  for (const id of c.deleteAttachmentIds ?? []) form.append("delete_attachments[]", String(id));
  for (const m of c.mentions ?? []) form.append("mentions[]", String(m));
  return body((await apiClient.post(`/comments/${c.commentId}`, form, { ...options, params: { _method: "PUT" } })).data);
}

export async function deleteCardComment(commentId: number, options?: ApiRequestOptions): Promise<Answer> {
  return body((await apiClient.delete(`/comments/${commentId}`, options)).data);
}
