import urlParser from "js-video-url-parser";

/** What an embed address is, once a provider parser recognised it. */
export type Embed =
  | { kind: "youtube"; id: string }
  | { kind: "frame"; provider: string; src: string; ratio: number }
  | { kind: "post"; url: string };

// Frame addresses built from the parsed id only, with each provider's height as a share of the width.
const FRAMES: Record<string, { src: (id: string) => string; ratio: number }> = {
  vimeo: { src: (id) => `https://player.vimeo.com/video/${encodeURIComponent(id)}`, ratio: 75 },
  youku: { src: (id) => `https://player.youku.com/embed/${encodeURIComponent(id)}`, ratio: 56.25 },
  dailymotion: { src: (id) => `https://www.dailymotion.com/embed/video/${encodeURIComponent(id)}`, ratio: 56.0417 },
  coub: { src: (id) => `https://coub.com/embed/${encodeURIComponent(id)}`, ratio: 51.25 },
};

const POST = /^https:\/\/(?:www\.)?(?:twitter|x)\.com\/[A-Za-z0-9_]{1,15}\/status\/(\d{1,25})(?:[/?#].*)?$/;

/** The embed an address gives, or undefined when no known provider recognises it. */
export function embedOf(url: string): Embed | undefined {
  const post = POST.exec(url.trim());
  if (post) return { kind: "post", url: url.trim() };
  let parsed: ReturnType<typeof urlParser.parse>;
  try {
    parsed = urlParser.parse(url.trim());
  } catch {
    return undefined;
  }
  if (!parsed?.id || !/^[\w-]{1,64}$/.test(parsed.id)) return undefined;
  if (parsed.provider === "youtube") return { kind: "youtube", id: parsed.id };
  const frame = parsed.provider ? FRAMES[parsed.provider] : undefined;
  return frame ? { kind: "frame", provider: parsed.provider!, src: frame.src(parsed.id), ratio: frame.ratio } : undefined;
}
