import type { FastifyRequest } from "fastify";
import type { ZodType, z } from "zod";
import { HttpError } from "../errors.js";
import { readMultipartForm } from "../multipart-form.js";
import { newObjectPath } from "../storage/index.js";
import { typeOfBytes, HEAD_BYTES } from "../storage/byte-types.js";
import type { ObjectStore } from "../storage/object-store.js";

const MEBIBYTE = 1_048_576;
/** The gateway's limits: videos up to 16 MB, every other file up to 50 MB. */
export const WP_MAX_VIDEO_BYTES = 16 * MEBIBYTE;
export const WP_MAX_FILE_BYTES = 50 * MEBIBYTE;

/** Kinds of file WhatsApp never delivers, or that carry code. */
export const WP_BLOCKED_EXTENSIONS: ReadonlySet<string> = new Set(
  (
    "exe bat cmd com cpl scr msi msp mst jar apk app deb dmg pkg rpm run bin js jse vbs vbe ws wsf wsc wsh ps1 ps1xml psc1 psc2 " +
    "msh mshxml scf lnk inf reg dll sys drv hta gadget pif vxd docm xlsm pptm dotm xltm potm appimage website command workflow " +
    "html htm mhtml psd ai ind indd pages numbers key"
  ).split(" "),
);

/** The lower-cased extension, "tar.gz" as one; none for a name without a dot or whose only dot is first or last. */
export function wpExtensionOf(name: string): string {
  const lower = name.toLowerCase();
  if (lower.endsWith(".tar.gz") && lower.length > ".tar.gz".length) return "tar.gz";
  const dot = lower.lastIndexOf(".");
  return dot <= 0 || dot === lower.length - 1 ? "" : lower.slice(dot + 1);
}

export const isWpBlockedName = (name: string) => WP_BLOCKED_EXTENSIONS.has(wpExtensionOf(name));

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
 * Reads a multipart form with at most one file, streamed into storage. The
 * file's name and bytes decide: a blocked extension is refused, and the size
 * limit is the one of the kind the bytes show (a video sent as a document
 * still counts as a video), or of the kind declared when that is stricter.
 */
export async function readWpUpload<S extends ZodType>(request: FastifyRequest, declaredKind: (fields: Partial<z.infer<S>>) => WpFileKind): Promise<{ fields: z.infer<S>; file?: StoredUpload }> {
  const { storage } = request.server.services;
  const { fields, files } = await readMultipartForm<S, StoredUpload>(request, {
    limits: { fileSize: WP_MAX_FILE_BYTES + 1, files: 1 },
    files: {
      file: async (file, before) => {
        const name = file.filename || "arquivo";
        if (isWpBlockedName(name)) {
          file.file.resume();
          throw new HttpError(422, BLOCKED_TYPE);
        }
        const path = newObjectPath("files", name);
        // The whole file is taken in before its kind's limit is applied, so the request ends cleanly with the refusal.
        const written = await storage.objects.putObject(path, file.file, WP_MAX_FILE_BYTES + 1);
        const kind = written.size > 0 ? kindOfStored(storage.objects, path) : "document";
        const video = kind === "video" || declaredKind(before as Partial<z.infer<S>>) === "video";
        if (file.file.truncated || written.size > (video ? WP_MAX_VIDEO_BYTES : WP_MAX_FILE_BYTES)) {
          storage.objects.removeObject(path);
          throw new HttpError(422, video ? VIDEO_TOO_LARGE : FILE_TOO_LARGE);
        }
        return { path, name: path.split("/").pop()!, size: written.size, kind };
      },
    },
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
