import { lookup as dnsLookup, type LookupAddress } from "node:dns";
import http from "node:http";
import https from "node:https";
import { isIP, type LookupFunction } from "node:net";
import { isPublicAddress } from "./address-guard.js";

export class PreviewRefused extends Error {}
export class PreviewUnavailable extends Error {}

export interface FetchLimits {
  /** The whole fetch, redirects included. */
  timeoutMs: number;
  /** Bytes of the page read at most; the head of a page is what a preview needs. */
  maxBytes: number;
  maxRedirects: number;
  /** Which resolved addresses may be reached; public ones only unless a test says otherwise. */
  isAllowedAddress: (address: string) => boolean;
}

export const DEFAULT_LIMITS: FetchLimits = {
  timeoutMs: 5_000,
  maxBytes: 512 * 1024,
  maxRedirects: 3,
  isAllowedAddress: isPublicAddress,
};

export interface FetchedPage {
  url: URL;
  html: string;
}

/** An http or https address with no credentials in it, or a refusal. */
export function checkedUrl(text: string, base?: URL): URL {
  let url: URL;
  try {
    url = new URL(text, base);
  } catch {
    throw new PreviewRefused("Endereço inválido.");
  }
  if (url.protocol !== "http:" && url.protocol !== "https:") throw new PreviewRefused("Só endereços http e https têm prévia.");
  if (url.username || url.password) throw new PreviewRefused("Endereço inválido.");
  return url;
}

/**
 * The connection's own name lookup, so the address checked is the address
 * connected to (no second lookup a rebinding name server could answer
 * differently). Every address of the name must be allowed.
 */
function guardedLookup(limits: FetchLimits): LookupFunction {
  return (hostname, options, callback) => {
    dnsLookup(hostname, { ...options, all: true }, (error, addresses) => {
      if (error) return callback(error, "", 0);
      const list = addresses as LookupAddress[];
      const refused = list.length === 0 || list.some((entry) => !limits.isAllowedAddress(entry.address));
      if (refused) return callback(new PreviewRefused("Endereço não permitido."), "", 0);
      if (options.all) return callback(null, list as unknown as string, 0);
      callback(null, list[0]!.address, list[0]!.family);
    });
  };
}

const literalHost = (url: URL) => url.hostname.replace(/^\[|\]$/g, "");

const charsetOf = (contentType: string) => /charset=["']?([\w-]+)/i.exec(contentType)?.[1] ?? "utf-8";

function decode(bytes: Buffer, contentType: string): string {
  try {
    return new TextDecoder(charsetOf(contentType)).decode(bytes);
  } catch {
    return new TextDecoder("utf-8").decode(bytes);
  }
}

type Step = { kind: "page"; page: FetchedPage } | { kind: "redirect"; to: URL };

function requestOnce(url: URL, limits: FetchLimits, signal: AbortSignal): Promise<Step> {
  const host = literalHost(url);
  // A literal address skips the name lookup, so it is checked here.
  if (isIP(host) && !limits.isAllowedAddress(host)) return Promise.reject(new PreviewRefused("Endereço não permitido."));
  const client = url.protocol === "https:" ? https : http;
  return new Promise<Step>((resolve, reject) => {
    const request = client.get(
      url,
      {
        lookup: guardedLookup(limits),
        signal,
        agent: false,
        headers: { "User-Agent": "VornLinkPreview/1.0", Accept: "text/html,application/xhtml+xml;q=0.9,*/*;q=0.1" },
      },
      (response) => {
        const status = response.statusCode ?? 0;
        if (status >= 300 && status < 400 && response.headers.location) {
          response.resume();
          try {
            resolve({ kind: "redirect", to: checkedUrl(response.headers.location, url) });
          } catch (error) {
            reject(error);
          }
          return;
        }
        const contentType = String(response.headers["content-type"] ?? "");
        if (status < 200 || status >= 300 || !/text\/html|application\/xhtml\+xml/i.test(contentType)) {
          response.resume();
          reject(new PreviewUnavailable("A página não tem prévia."));
          return;
        }
        const chunks: Buffer[] = [];
        let size = 0;
        const finish = () => resolve({ kind: "page", page: { url, html: decode(Buffer.concat(chunks), contentType) } });
        response.on("data", (chunk: Buffer) => {
          const room = limits.maxBytes - size;
          chunks.push(chunk.subarray(0, room));
          size += Math.min(chunk.length, room);
          if (size >= limits.maxBytes) {
            // enough of the page: stop reading the rest
            response.destroy();
            finish();
          }
        });
        response.on("end", finish);
        response.on("error", (error) => reject(new PreviewUnavailable(error.message)));
      },
    );
    request.on("error", (error) => reject(error instanceof PreviewRefused ? error : new PreviewUnavailable(error.message)));
  });
}

/** The page at an address, following a few redirects, each one checked like the first. */
export async function fetchPage(address: string, limits: FetchLimits = DEFAULT_LIMITS): Promise<FetchedPage> {
  let url = checkedUrl(address);
  const signal = AbortSignal.timeout(limits.timeoutMs);
  for (let hop = 0; hop <= limits.maxRedirects; hop++) {
    const step = await requestOnce(url, limits, signal).catch((error: unknown) => {
      if (signal.aborted) throw new PreviewUnavailable("A página demorou demais para responder.");
      throw error;
    });
    if (step.kind === "page") return step.page;
    url = step.to;
  }
  throw new PreviewUnavailable("Redirecionamentos demais.");
}
