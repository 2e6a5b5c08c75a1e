import mime from "mime";

/** The media kind a file becomes in a document. */
export type MediaKind = "img" | "video" | "audio" | "file";

export type FileCategory = "image" | "video" | "audio" | "pdf" | "text" | "blob";

/** The most bytes one file may have (128 MB). */
export const MAX_FILE_BYTES = 134_217_728;
export const MAX_FILE_SIZE_TEXT = "128MB";
/** The most files one insertion takes. */
export const MAX_FILES = 5;

const KIND_OF: Record<FileCategory, MediaKind> = { image: "img", video: "video", audio: "audio", pdf: "file", text: "file", blob: "file" };

/** The browser's type, else the extension's, else none. */
export function fileType(file: Pick<File, "name" | "type">): string | undefined {
  return file.type || mime.getType(file.name) || undefined;
}

export function fileCategory(file: Pick<File, "name" | "type">): FileCategory {
  const type = fileType(file);
  if (!type) return "blob";
  if (type.startsWith("image/")) return "image";
  if (type.startsWith("video/")) return "video";
  if (type.startsWith("audio/")) return "audio";
  if (type === "application/pdf") return "pdf";
  if (type.startsWith("text/")) return "text";
  return "blob";
}

export const mediaKindOf = (file: Pick<File, "name" | "type">): MediaKind => KIND_OF[fileCategory(file)];

/** Why an insertion is refused (the text its toast shows), or undefined when every file may go in. */
export function insertionRefusal(files: readonly Pick<File, "name" | "type" | "size">[]): string | undefined {
  const tooLarge = files.find((file) => file.size > MAX_FILE_BYTES);
  if (tooLarge) return `The size of files ${tooLarge.name} is too large than ${MAX_FILE_SIZE_TEXT}`;
  if (files.length > MAX_FILES) return `The maximum number of files is ${MAX_FILES} `;
  return undefined;
}

const UNITS = ["Bytes", "KB", "MB", "GB", "TB"];

/** The size shown while a file uploads: whole binary units. */
export function uploadSizeText(bytes: number): string {
  if (bytes <= 0) return "0 Byte";
  const power = Math.min(UNITS.length - 1, Math.floor(Math.log(bytes) / Math.log(1024)));
  return `${Math.round(bytes / 1024 ** power)} ${UNITS[power]}`;
}
