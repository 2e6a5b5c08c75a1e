import { createHash } from "node:crypto";

/** The hashes of a page's inline scripts, as a content-security policy names them. */
export function inlineScriptHashes(html: string): string[] {
  const hashes: string[] = [];
  for (const match of html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/gi)) {
    if (/\bsrc\s*=/i.test(match[1] ?? "")) continue;
    hashes.push(`'sha256-${createHash("sha256").update(match[2] ?? "", "utf8").digest("base64")}'`);
  }
  return hashes;
}

/** Where the desktop app answers when it runs on this computer (a fixed port). */
const PRESENCE_PROBE_ORIGIN = "http://127.0.0.1:49200";

/**
 * The policy the desktop shell gives the page, for a browser: scripts from the
 * page itself and its inline hashes, plus the support chat's origin, so no
 * other outside script runs and what the chat loads in turn stays bounded.
 * Connections go to the page's own origin and to the desktop app's presence
 * port on this computer, which the web's "Vorn Desktop" banner asks first.
 */
export function pageContentSecurityPolicy(html: string, widgetOrigin: string): string {
  const scripts = ["'self'", "'wasm-unsafe-eval'", ...inlineScriptHashes(html), ...(widgetOrigin ? [widgetOrigin] : [])];
  return `script-src ${scripts.join(" ")}; object-src 'none'; base-uri 'self'; frame-src 'self'; connect-src 'self' blob: data: ${PRESENCE_PROBE_ORIGIN}`;
}
