// What the previews read of an attachment.
import type { Annex } from "../attachments";

export type PreviewableFile = Pick<Annex, "uuid" | "name" | "extension" | "urls">;

export { isVideoAnnex } from "../attachments";
export { safeMediaSrc } from "../../core/links/safe-url";

/** The label a tile shows for the type: the extension in upper case, else "FILE". */
export const extensionLabel = (extension: string | null | undefined) => (extension?.trim() ? extension.trim().toUpperCase() : "FILE");
