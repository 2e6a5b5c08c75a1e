// The outside GIF search, called straight from the page (not through the
// service's client): its base address and key are settings of the build.
import { z } from "zod";
import { settings } from "../../core/config";

export const GIF_PAGE_SIZE = 24;

export interface GifResult {
  id: string;
  description: string;
  /** The small picture the grid shows. */
  preview: string;
  /** The picture the message gets. */
  src: string;
  width: number;
  height: number;
}

export interface GifPage {
  results: GifResult[];
  /** The next page's token, when there is one. */
  next?: string;
}

const variant = z.looseObject({ gif: z.looseObject({ url: z.string(), width: z.number().optional(), height: z.number().optional() }).optional() }).optional();
const itemSchema = z.looseObject({
  id: z.union([z.string(), z.number()]),
  title: z.string().nullish(),
  slug: z.string().nullish(),
  file: z.looseObject({ hd: variant, md: variant, sm: variant, xs: variant }).nullish(),
});
const answerSchema = z.looseObject({
  data: z.looseObject({
    data: z.array(z.unknown()).default([]),
    current_page: z.union([z.number(), z.string()]).optional(),
    has_next: z.boolean().default(false),
  }),
});

type Item = z.infer<typeof itemSchema>;
type Variant = "hd" | "md" | "sm" | "xs";

const firstOf = (item: Item, order: readonly Variant[]) => {
  for (const name of order) {
    const gif = item.file?.[name]?.gif;
    if (gif?.url) return gif;
  }
  return undefined;
};

/** What the grid shows of an item; one without a picture for the message is dropped. */
export function gifResult(raw: unknown): GifResult | null {
  const parsed = itemSchema.safeParse(raw);
  if (!parsed.success) return null;
  const item = parsed.data;
  const main = firstOf(item, ["md", "hd", "sm"]);
  if (!main) return null;
  return {
    id: String(item.id),
    description: item.title || item.slug || "GIF",
    preview: firstOf(item, ["sm", "xs", "md"])?.url ?? "",
    src: main.url,
    width: main.width ?? 0,
    height: main.height ?? 0,
  };
}

export function parseGifPage(body: unknown): GifPage {
  const { data } = answerSchema.parse(body);
  const results = data.data.map(gifResult).filter((result): result is GifResult => result !== null);
  const current = Number(data.current_page);
  return { results, ...(data.has_next && Number.isFinite(current) ? { next: String(current + 1) } : {}) };
}

/** The address of one page: search for a query with letters, else what is trending. */
export function gifPageUrl(query: string, next?: string, base = settings.gifApiBase, key = settings.gifApiKey): string {
  const q = query.trim();
  const kind = q === "" ? "trending" : "search";
  const params = new URLSearchParams({ customer_id: "vorn_app", rating: "pg-13" });
  if (q !== "") params.set("q", q);
  params.set("per_page", String(GIF_PAGE_SIZE));
  params.set("page", next || "1");
  return `${base}/api/v1/${encodeURIComponent(key)}/gifs/${kind}?${params.toString()}`;
}

export async function fetchGifPage(query: string, next?: string): Promise<GifPage> {
  const answer = await fetch(gifPageUrl(query, next));
  if (!answer.ok) throw new Error(`Klipy request failed: ${answer.status}`);
  return parseGifPage(await answer.json());
}

/**
 * The chosen GIF as a file of the message, "gif-" and its id. Only pictures
 * of the GIF service's own origin are fetched: an answer naming any other
 * address is not followed.
 */
export async function downloadGif(gif: GifResult, base = settings.gifApiBase): Promise<File> {
  const source = new URL(gif.src, base);
  if (source.origin !== new URL(base).origin) throw new Error(`GIF fora do serviço de GIFs: ${source.origin}`);
  const answer = await fetch(source.href);
  if (!answer.ok) throw new Error(`Falha ao baixar GIF: ${answer.status}`);
  const blob = await answer.blob();
  return new File([blob], `gif-${gif.id}.gif`, { type: blob.type || "image/gif" });
}
