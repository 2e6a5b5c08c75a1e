// What the previews read of an attachment; the attachment record has these
// fields and more.
export type FileVariant = "250" | "750" | "1500" | "original";

export interface PreviewableFile {
  uuid?: string;
  name: string;
  extension?: string | null;
  urls?: Partial<Record<FileVariant, string | null>> | null;
}

/** The file's own address, when it passes the media-source check. */
export { safeMediaSrc } from "../../core/links/media-src";

const VIDEO_EXTENSIONS = new Set(["mp4", "webm", "ogv", "ogg", "m4v", "mov"]);

export const isVideoFile = (file: Pick<PreviewableFile, "extension">) => VIDEO_EXTENSIONS.has((file.extension ?? "").toLowerCase());

/** The label a tile shows for the type: the extension in upper case, else "FILE". */
export const extensionLabel = (extension: string | null | undefined) => (extension?.trim() ? extension.trim().toUpperCase() : "FILE");
