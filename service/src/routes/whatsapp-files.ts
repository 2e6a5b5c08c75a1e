import type { MultipartFile } from "@fastify/multipart";
import type { FastifyRequest } from "fastify";
import type { ZodType, z } from "zod";
import { HttpError } from "../errors.js";
import { readMultipartForm } from "../multipart-form.js";
import { newObjectPath } from "../storage/index.js";
import { typeOfBytes, HEAD_BYTES } from "../storage/byte-types.js";
import type { ObjectStore } from "../storage/object-store.js";

import { isWpBlockedName, WP_MAX_FILE_BYTES, WP_MAX_VIDEO_BYTES } from "../../../page/whatsapp/composer/wp-file-rules.js";

/** The page's own table of what WhatsApp takes, so the two cannot drift apart. */
export { isWpBlockedName, WP_BLOCKED_EXTENSIONS, WP_MAX_FILE_BYTES, WP_MAX_VIDEO_BYTES, wpExtensionOf } from "../../../page/whatsapp/composer/wp-file-rules.js";

export type WpFileKind = "image" | "video" | "audio" | "document";

/** The kind a stored file really is, read from its first bytes; the page's word for it is not trusted. */
export function kindOfStored(objects: ObjectStore, path: string): WpFileKind {
  const mime = typeOfBytes(objects.readHead(path, HEAD_BYTES));
  if (mime.startsWith("image/")) return "image";
  // An mp4 box is a video unless it says it is audio only (M4A).
  if (mime === "video/mp4") return objects.readHead(path, 12).subarray(8, 12).toString("latin1").startsWith("M4A") ? "audio" : "video";
  const head = objects.readHead(path, 4);
  // Matroska and WebM may hold a picture track: they count as video, under its limit.
  if (head.equals(Buffer.from([0x1a, 0x45, 0xdf, 0xa3]))) return "video";
  if (head.toString("latin1") === "OggS") return "audio";
  return "document";
}


export const limitOfKind = (kind: WpFileKind) => (kind === "video" ? WP_MAX_VIDEO_BYTES : WP_MAX_FILE_BYTES);

export const VIDEO_TOO_LARGE = "Vídeo acima de 16 MB não é suportado pelo WhatsApp.";
export const FILE_TOO_LARGE = "Arquivo acima de 50 MB não é suportado pelo WhatsApp.";
export const BLOCKED_TYPE = "Este tipo de arquivo não é permitido no WhatsApp.";

export interface StoredUpload {
  path: string;
  name: string;
  size: number;
  /** What the bytes are. */
  kind: WpFileKind;
}

/**
 * Takes one file of a form into storage. The file's name and bytes decide: a
 * blocked extension is refused, and the size limit is the one of the kind the
 * bytes show (a video sent as a document still counts as a video), or of the
 * kind declared when that is stricter.
 */
export function storeWpFile(storage: FastifyRequest["server"]["services"]["storage"], declaredVideo: () => boolean) {
  return async (file: MultipartFile): Promise<StoredUpload> => {
    const name = file.filename || "arquivo";
    if (isWpBlockedName(name)) {
      file.file.resume();
      throw new HttpError(422, BLOCKED_TYPE);
    }
    const path = newObjectPath("files", name);
    // The whole file is taken in before its kind's limit is applied, so the request ends cleanly with the refusal.
    const written = await storage.objects.putObject(path, file.file, WP_MAX_FILE_BYTES + 1);
    const kind = written.size > 0 ? kindOfStored(storage.objects, path) : "document";
    const video = kind === "video" || declaredVideo();
    if (file.file.truncated || written.size > (video ? WP_MAX_VIDEO_BYTES : WP_MAX_FILE_BYTES)) {
      storage.objects.removeObject(path);
      throw new HttpError(422, video ? VIDEO_TOO_LARGE : FILE_TOO_LARGE);
    }
    return { path, name: path.split("/").pop()!, size: written.size, kind };
  };
}

/** Reads a multipart form with at most one file, streamed into storage under the rules of `storeWpFile`. */
export async function readWpUpload<S extends ZodType>(request: FastifyRequest, declaredKind: (fields: Partial<z.infer<S>>) => WpFileKind): Promise<{ fields: z.infer<S>; file?: StoredUpload }> {
  const { storage } = request.server.services;
  const { fields, files } = await readMultipartForm<S, StoredUpload>(request, {
    limits: { fileSize: WP_MAX_FILE_BYTES + 1, files: 1 },
    files: { file: (file, before) => storeWpFile(storage, () => declaredKind(before as Partial<z.infer<S>>) === "video")(file) },
    discard: (written) => written.forEach((f) => storage.objects.removeObject(f.path)),
  });
  return { fields, file: files[0]?.value };
}

/** The type a message of this file goes as: what the page asked, unless the bytes say otherwise. */
export function sentTypeOf(declared: "image" | "video" | "document", kind: WpFileKind): "image" | "video" | "document" {
  if (kind === "video") return "video";
  if (declared === "image" && kind !== "image") return "document";
  if (declared === "video") return "document";
  return declared;
}
