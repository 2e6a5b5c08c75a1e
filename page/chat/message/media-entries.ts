// A message's media entries as the view draws them: what kind each is, where
// it is read from and what it is called. Entries of messages still being sent
// carry their local file and upload progress.
import { cleanFileName } from "../../desktop-bridge";
import { i18n } from "../../core/translations";

export type MediaKind = "image" | "video" | "audio" | "file";

export interface UploadProgress {
  _queued?: boolean;
  _progress?: number;
  _done?: boolean;
}

export interface MediaEntry extends UploadProgress {
  id?: string;
  url?: string;
  type?: string;
  name?: string;
  size?: number;
  file?: File | string;
  path?: string;
  full_url?: string;
}

/** The kind by the first segment of the media type; anything else is a file. */
export function mediaKind(type: string | undefined): MediaKind {
  const head = (type ?? "").split("/", 1)[0]!.toLowerCase();
  return head === "image" || head === "video" || head === "audio" ? head : "file";
}

const localUrls = new WeakMap<File, string>();

/** The address: `url`, else the file as text, `path`, `full_url`, else a local URL of the file. */
export function mediaAddress(entry: MediaEntry): string {
  if (entry.url) return entry.url;
  if (typeof entry.file === "string" && entry.file) return entry.file;
  if (entry.path) return entry.path;
  if (entry.full_url) return entry.full_url;
  if (typeof File !== "undefined" && entry.file instanceof File) {
    let url = localUrls.get(entry.file);
    if (!url) localUrls.set(entry.file, (url = URL.createObjectURL(entry.file)));
    return url;
  }
  return "";
}

const lastPathSegment = (address: string) => {
  const path = address.split(/[?#]/, 1)[0] ?? "";
  return path.slice(path.lastIndexOf("/") + 1);
};

/** The name shown and saved under, cleaned: another person chose it. */
export function mediaName(entry: MediaEntry): string {
  const local = typeof File !== "undefined" && entry.file instanceof File ? entry.file.name : "";
  const raw = entry.name || local || lastPathSegment(mediaAddress(entry)) || i18n.t("chat_page.media.unknown_file", "Arquivo");
  return cleanFileName(raw);
}

export interface SplitMedia<T> {
  visual: T[];
  audio: T[];
  files: T[];
}

/** Pictures and videos first, then sounds, then files, each in the message's order. */
export function splitMedia<T extends MediaEntry>(entries: readonly T[]): SplitMedia<T> {
  const split: SplitMedia<T> = { visual: [], audio: [], files: [] };
  for (const entry of entries) {
    const kind = mediaKind(entry.type);
    (kind === "image" || kind === "video" ? split.visual : kind === "audio" ? split.audio : split.files).push(entry);
  }
  return split;
}
