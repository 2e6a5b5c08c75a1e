import type { WpAttachment } from "../api/wp-admin-records";
import type { TemplateAttachmentInput, TemplateFields } from "../api/wp-service";
import { WP_BLOCKED_EXTENSIONS, WP_MAX_ATTACHMENTS, WP_MAX_FILE_BYTES, WP_MAX_VIDEO_BYTES, wpExtensionOf, wpFileKind } from "../composer/wp-limits";

type PickedFile = Pick<File, "name" | "type" | "size">;

/** A refusal as a translation key, its pt-BR default and the values it names. */
export interface TemplateNotice {
  key: string;
  text: string;
  values: Record<string, string | number>;
}

const blocked = (name: string): TemplateNotice => ({
  key: "wpp_tpl_blocked_file",
  text: '"{{name}}": este tipo de arquivo não é permitido no WhatsApp.',
  values: { name },
});

/** Why a template cannot carry the file, or null when it can: the composer's limits, in the templates' words. */
export function templateFileRefusal(file: PickedFile): TemplateNotice | null {
  if (WP_BLOCKED_EXTENSIONS.has(wpExtensionOf(file.name))) return blocked(file.name);
  if (wpFileKind(file) === "video" && file.size > WP_MAX_VIDEO_BYTES) {
    return { key: "wpp_tpl_video_too_large", text: '"{{name}}" excede o limite de 16 MB para vídeo no WhatsApp.', values: { name: file.name } };
  }
  if (file.size > WP_MAX_FILE_BYTES) return { key: "wpp_tpl_file_too_large", text: '"{{name}}" excede o limite de 50 MB.', values: { name: file.name } };
  return null;
}

export const TOO_MANY_TEMPLATE_FILES: TemplateNotice = {
  key: "wpp_tpl_max_attachments",
  text: "Você pode anexar no máximo {{count}} arquivos.",
  values: { count: WP_MAX_ATTACHMENTS },
};

/**
 * Sorts picked files: one refusal per file that cannot go, then the accepted
 * ones that fit beside the `taken` attachments. When nothing fits, or not all
 * do, the limit notice comes last.
 */
export function takeTemplateFiles<F extends PickedFile>(taken: number, picked: readonly F[]): { added: F[]; notices: TemplateNotice[] } {
  const notices: TemplateNotice[] = [];
  const accepted: F[] = [];
  for (const file of picked) {
    const refusal = templateFileRefusal(file);
    if (refusal) notices.push(refusal);
    else accepted.push(file);
  }
  const room = Math.max(0, WP_MAX_ATTACHMENTS - taken);
  if (accepted.length > room || (room === 0 && picked.length > 0)) notices.push(TOO_MANY_TEMPLATE_FILES);
  return { added: accepted.slice(0, room), notices };
}

/** A template's title, text and files on creation: trimmed, the files each with its kind. */
export function newTemplateFields(title: string, content: string, files: readonly File[]): TemplateFields {
  const fields: TemplateFields = { title: title.trim(), content: content.trim() };
  if (files.length > 0) fields.attachments = files.map((file) => ({ file, type: wpFileKind(file) }));
  return fields;
}

/** Whether a template may be saved: a title and either a text or a file. */
export const templateSavable = (title: string, content: string, files: number) => title.trim() !== "" && (content.trim() !== "" || files > 0);

/**
 * The edit of a template. The attachments go only when they changed (a new
 * file, or fewer kept than stored): then the kept ones by their address and
 * kind, followed by the new files; otherwise only the title and the text.
 */
export function templateEditFields(title: string, content: string, storedCount: number, kept: readonly WpAttachment[], added: readonly File[]): TemplateFields {
  const fields: TemplateFields = { title: title.trim(), content: content.trim() };
  if (added.length === 0 && kept.length === storedCount) return fields;
  const attachments: TemplateAttachmentInput[] = [
    ...kept.map((attachment) => ({ url: attachment.url, type: attachment.type })),
    ...added.map((file) => ({ file, type: wpFileKind(file) })),
  ];
  return { ...fields, attachments };
}

/** The first four letters of a file's extension, upper-cased, for the document badge. */
export function extensionBadge(name: string | undefined, fallback: string): string {
  const extension = wpExtensionOf(name ?? "");
  return (extension || fallback).slice(0, 4).toUpperCase();
}
