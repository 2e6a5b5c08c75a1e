/** What the composer hands over for one message. */
export interface OutgoingContent {
  text?: string;
  medias?: File[];
  audio?: Blob | null;
  audio_duration?: number | null;
  mentions?: { user_id: number | string }[];
  scheduled_at?: string | null;
}

export interface OutgoingMessage {
  params: { chat_id: string | number };
  body: { content: OutgoingContent; parent_id?: string | number | null; client_id?: string };
}

export interface ScheduledEdit {
  text?: string;
  scheduled_at?: string | null;
  newMedias?: File[];
  keepMediaIds?: string[];
}

/** Sent when every old file goes: an empty list still has to reach the service. */
export const NIL_UUID = "00000000-0000-0000-0000-000000000000";

/** The extension a voice note is named with, from its recorded type. */
export function audioExtension(type: string): string {
  if (type.includes("mp4") || type.includes("m4a")) return "mp4";
  if (type.includes("ogg")) return "ogg";
  if (type.includes("mpeg") || type.includes("mp3")) return "mp3";
  if (type.includes("wav")) return "wav";
  return "webm";
}

/**
 * The form of a message to send or schedule, in the order the service reads
 * it: text, files, voice note, its duration, mentions, schedule, parent.
 */
export function messageForm({ body }: OutgoingMessage): FormData {
  const { content } = body;
  const form = new FormData();
  if (content.text) form.append("content[text]", content.text);
  for (const file of content.medias ?? []) form.append("content[medias][]", file);
  if (content.audio) form.append("content[audio]", content.audio, `audio.${audioExtension(content.audio.type)}`);
  if (content.audio_duration !== undefined && content.audio_duration !== null) form.append("content[audio_duration]", String(content.audio_duration));
  for (const mention of content.mentions ?? []) form.append("content[mentions][]", String(mention.user_id));
  if (content.scheduled_at) form.append("scheduled_at", content.scheduled_at);
  if (body.parent_id !== undefined && body.parent_id !== null && body.parent_id !== "") form.append("parent_id", String(body.parent_id));
  if (body.client_id) form.append("client_id", body.client_id);
  return form;
}

/** Bytes a message's upload is measured against; never 0, so progress stays a number. */
export function uploadTotal(content: OutgoingContent): number {
  const size = (content.medias ?? []).reduce((sum, file) => sum + file.size, 0) + (content.audio?.size ?? 0);
  return size === 0 ? 1 : size;
}

export function scheduledEditForm(edit: ScheduledEdit): FormData {
  const form = new FormData();
  if (edit.text !== undefined) form.append("content[text]", edit.text);
  if (edit.scheduled_at) form.append("scheduled_at", edit.scheduled_at);
  for (const file of edit.newMedias ?? []) form.append("content[medias][]", file);
  if (edit.keepMediaIds) {
    if (edit.keepMediaIds.length === 0) form.append("keep_media_ids[]", NIL_UUID);
    for (const id of edit.keepMediaIds) form.append("keep_media_ids[]", id);
  }
  return form;
}
