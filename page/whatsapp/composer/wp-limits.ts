import { MAX_FILES_PER_MESSAGE } from "../../chat";

import { WP_BLOCKED_EXTENSIONS, WP_MAX_FILE_BYTES, WP_MAX_VIDEO_BYTES, wpExtensionOf } from "./wp-file-rules";

export { WP_BLOCKED_EXTENSIONS, WP_MAX_FILE_BYTES, WP_MAX_VIDEO_BYTES, wpExtensionOf } from "./wp-file-rules";

export const WP_MAX_TEXT_LENGTH = 4096;
export const WP_COLLAPSE_LENGTH = 1300;
/** The same ten files per message as the chat's composer. */
export const WP_MAX_ATTACHMENTS = MAX_FILES_PER_MESSAGE;
export const WP_EDIT_WINDOW_MS = 15 * 60_000;

export type WpFileKind = "image" | "video" | "document";

export function wpFileKind(file: Pick<File, "type">): WpFileKind {
  if (file.type.startsWith("image/")) return "image";
  if (file.type.startsWith("video/")) return "video";
  return "document";
}

/** Why a file cannot go, in the words shown to the agent; null when it may. */
export function wpFileRefusal(file: Pick<File, "name" | "type" | "size">): string | null {
  if (WP_BLOCKED_EXTENSIONS.has(wpExtensionOf(file.name))) return `${file.name}: este tipo de arquivo não é permitido no WhatsApp.`;
  if (wpFileKind(file) === "video" && file.size > WP_MAX_VIDEO_BYTES) return `${file.name}: vídeo acima de 16 MB não é suportado pelo WhatsApp.`;
  if (file.size > WP_MAX_FILE_BYTES) return `${file.name} excede o limite de 50MB`;
  return null;
}

export const TOO_MANY_FILES = "Você pode anexar no máximo 10 arquivos.";

export interface WpIntake<F> {
  added: F[];
  refusals: string[];
  overLimit: boolean;
}

/** Sorts an arrival of files: refusals one per file, then at most what fits beside those already picked. */
export function takeWpFiles<F extends Pick<File, "name" | "type" | "size">>(alreadyPicked: number, incoming: readonly F[]): WpIntake<F> {
  const refusals: string[] = [];
  const accepted: F[] = [];
  for (const file of incoming) {
    const refusal = wpFileRefusal(file);
    if (refusal) refusals.push(refusal);
    else accepted.push(file);
  }
  const room = Math.max(0, WP_MAX_ATTACHMENTS - alreadyPicked);
  return { added: accepted.slice(0, room), refusals, overLimit: accepted.length > room };
}
