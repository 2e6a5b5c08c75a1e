import { parse } from "parse5";
import type { DefaultTreeAdapterMap } from "parse5";

type Node = DefaultTreeAdapterMap["node"];
type Element = DefaultTreeAdapterMap["element"];

/** What the page shows of a web page; absent fields are left out. */
export interface LinkPreview {
  title?: string;
  description?: string;
  image?: string;
  siteName?: string;
  favicon?: string;
}

const isElement = (node: Node): node is Element => "tagName" in node;

function* elements(node: Node): Generator<Element> {
  if (isElement(node)) yield node;
  const children = "childNodes" in node ? node.childNodes : [];
  for (const child of children) yield* elements(child);
}

const attr = (element: Element, name: string) => element.attrs.find((a) => a.name === name)?.value;

const textOf = (element: Element): string =>
  element.childNodes.map((child) => ("value" in child && child.nodeName === "#text" ? child.value : "")).join("");

const clean = (text: string | undefined, max: number) => {
  const trimmed = text?.replace(/\s+/g, " ").trim();
  return trimmed ? trimmed.slice(0, max) : undefined;
};

/** An absolute http(s) address for a reference found in the page, or nothing. */
function absolute(reference: string | undefined, base: URL): string | undefined {
  if (!reference?.trim()) return undefined;
  try {
    const url = new URL(reference.trim(), base);
    return url.protocol === "http:" || url.protocol === "https:" ? url.href : undefined;
  } catch {
    return undefined;
  }
}

/** Title, description, picture, site name and icon of a page, from its Open Graph, Twitter and plain tags. */
export function readPreview(html: string, pageUrl: URL): LinkPreview {
  const meta = new Map<string, string>();
  let title: string | undefined;
  let icon: string | undefined;
  for (const element of elements(parse(html))) {
    if (element.tagName === "meta") {
      const key = (attr(element, "property") ?? attr(element, "name"))?.toLowerCase();
      const content = attr(element, "content");
      if (key && content !== undefined && !meta.has(key)) meta.set(key, content);
    } else if (element.tagName === "title" && title === undefined) {
      title = textOf(element);
    } else if (element.tagName === "link" && icon === undefined) {
      const rel = attr(element, "rel")?.toLowerCase().split(/\s+/) ?? [];
      if (rel.includes("icon")) icon = attr(element, "href");
    }
  }
  const preview: LinkPreview = {
    title: clean(meta.get("og:title") ?? meta.get("twitter:title") ?? title, 300),
    description: clean(meta.get("og:description") ?? meta.get("twitter:description") ?? meta.get("description"), 1000),
    image: absolute(meta.get("og:image") ?? meta.get("og:image:url") ?? meta.get("twitter:image"), pageUrl),
    siteName: clean(meta.get("og:site_name"), 200) ?? pageUrl.hostname.replace(/^www\./, ""),
    favicon: absolute(icon ?? "/favicon.ico", pageUrl),
  };
  return Object.fromEntries(Object.entries(preview).filter(([, value]) => value !== undefined)) as LinkPreview;
}
