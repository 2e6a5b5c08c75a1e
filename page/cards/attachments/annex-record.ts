// A file attached to a card ("annex" on the wire), its image variants and the
// card cover drawn from the first image.
import { z } from "zod";
import { generateUuid } from "../../core/db";

export const ANNEX_VARIANTS = ["250", "750", "1500", "original"] as const;
export type AnnexVariant = (typeof ANNEX_VARIANTS)[number];

const urlsSchema = z.looseObject({
  "250": z.string().nullish(),
  "750": z.string().nullish(),
  "1500": z.string().nullish(),
  original: z.string().nullish(),
});

export const annexSchema = z.looseObject({
  id: z.number(),
  uuid: z.string(),
  card_id: z.number(),
  name: z.string(),
  extension: z.string().catch(""),
  size: z.number().catch(0),
  path: z.string().catch(""),
  is_image: z.boolean().nullish(),
  uploaded_by: z.looseObject({}).nullish(),
  created_at: z.string().catch(""),
  urls: urlsSchema.nullish(),
});

/** Page-only fields of an entry drawn before the service has the file. */
export interface AnnexUploadState {
  _uploading?: boolean;
  _queued?: boolean;
  _progress?: number;
  _localBlobUrl?: string;
}

export type Annex = z.infer<typeof annexSchema> & AnnexUploadState;

export interface AnnexCover {
  id: number;
  uuid: string;
  name: string;
  extension: string;
  url: string;
}

/** The annexes of an answer; entries that are not annexes are left out. */
export function parseAnnexList(value: unknown): Annex[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((item) => {
    const parsed = annexSchema.safeParse(item);
    return parsed.success ? [{ ...(item as object), ...parsed.data } as Annex] : [];
  });
}

export const parseAnnex = (value: unknown): Annex | null => {
  const parsed = annexSchema.safeParse(value);
  return parsed.success ? ({ ...(value as object), ...parsed.data } as Annex) : null;
};

const IMAGE_EXTENSIONS = new Set(["png", "jpg", "jpeg", "gif", "webp", "svg", "bmp", "avif", "heic", "heif", "dng"]);
const VIDEO_EXTENSIONS = new Set(["mp4", "webm", "ogv", "ogg", "m4v", "mov"]);

const extensionOf = (annex: Pick<Annex, "extension">) => (annex.extension ?? "").toLowerCase();

export function isImageAnnex(annex: Pick<Annex, "extension" | "is_image">): boolean {
  if (annex.is_image === true || annex.is_image === false) return annex.is_image;
  return IMAGE_EXTENSIONS.has(extensionOf(annex));
}

export const isVideoAnnex = (annex: Pick<Annex, "extension">): boolean => VIDEO_EXTENSIONS.has(extensionOf(annex));

const PREFERENCE: Record<string, AnnexVariant[]> = {
  original: ["original", "1500", "750", "250"],
  "1500": ["1500", "750", "250", "original"],
  "750": ["750", "1500", "250", "original"],
  "250": ["250", "750", "1500", "original"],
};

/** The address of the wanted size, else the nearest one present; a GIF always its original, so it stays animated. */
export function annexVariantUrl(annex: Pick<Annex, "urls" | "extension">, wanted: AnnexVariant = "750"): string | undefined {
  const urls = annex.urls;
  if (!urls) return undefined;
  const order: AnnexVariant[] = extensionOf(annex) === "gif" ? ["original", "1500", "750", "250"] : (PREFERENCE[wanted] ?? PREFERENCE["250"]!);
  for (const variant of order) {
    const url = urls[variant];
    if (url) return url;
  }
  return undefined;
}

export const annexOriginalUrl = (annex: Pick<Annex, "urls" | "extension">): string | undefined => annexVariantUrl(annex, "original");

export function toAnnexCover(annex: Pick<Annex, "id" | "uuid" | "name" | "extension" | "urls">): AnnexCover | null {
  const url = annex.urls?.["250"] || annex.urls?.["750"];
  return url ? { id: annex.id, uuid: annex.uuid, name: annex.name, extension: annex.extension, url } : null;
}

/** The cover of the first image of the list, or null. */
export function firstImageUrl(list: readonly Annex[]): AnnexCover | null {
  const image = list.find(isImageAnnex);
  return image ? toAnnexCover(image) : null;
}

/** A cover as the service sent it: null stays null, an object with an address is kept, anything else falls back to the list. */
export function normalizeAnnex(value: unknown, list: readonly Annex[]): AnnexCover | null {
  if (value === null) return null;
  if (value !== null && typeof value === "object") {
    const cover = value as Record<string, unknown>;
    if (typeof cover.url === "string" && cover.url !== "") {
      return {
        id: Number(cover.id),
        uuid: String(cover.uuid ?? ""),
        name: String(cover.name ?? ""),
        extension: String(cover.extension ?? ""),
        url: cover.url,
      };
    }
  }
  return firstImageUrl(list);
}

export const OPTIMISTIC_PREFIX = "optimistic-";
export const isPlaceholder = (annex: Pick<Annex, "uuid">): boolean => annex.uuid.startsWith(OPTIMISTIC_PREFIX);

/** The entry drawn for a picked file until the service answers. */
export function makeAnnexPlaceholder(file: File, localUrl: string, queued: boolean): Annex {
  const dot = file.name.lastIndexOf(".");
  return {
    id: -1,
    uuid: `${OPTIMISTIC_PREFIX}${generateUuid()}`,
    card_id: 0,
    name: file.name,
    extension: (dot >= 0 ? file.name.slice(dot + 1) : file.name).toLowerCase(),
    size: file.size,
    path: "",
    is_image: file.type.startsWith("image/"),
    uploaded_by: null,
    created_at: new Date().toISOString(),
    urls: { "250": localUrl, "750": localUrl, "1500": localUrl, original: localUrl },
    _uploading: true,
    _queued: queued,
    _progress: 0,
    _localBlobUrl: localUrl,
  };
}
