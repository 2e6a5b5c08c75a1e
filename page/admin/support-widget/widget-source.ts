import type { PageSettings } from "../../core/config";

/** Where the outside support chat comes from, once its settings are complete and safe to use. */
export interface WidgetSource {
  /** The widget's origin. */
  origin: string;
  globalName: string;
  integrity: string;
  /** The embed script: `/widget/embed.js` with the account's `widget-id`. */
  embedUrl: string;
  /** The document that hosts the widget in a frame of its own (inside the desktop shell). */
  frameUrl: string;
}

type WidgetSettings = Pick<PageSettings, "supportWidgetHost" | "supportWidgetId" | "supportWidgetGlobal" | "supportWidgetIntegrity">;

const LOOPBACK = new Set(["localhost", "127.0.0.1", "[::1]"]);
const INTEGRITY = /^sha(256|384|512)-[A-Za-z0-9+/]+={0,2}$/;

function widgetOrigin(host: string): string | null {
  let url: URL;
  try {
    url = new URL(host);
  } catch {
    return null;
  }
  // Plain http only for the stand-in's fake on this machine.
  const allowed = url.protocol === "https:" || (url.protocol === "http:" && LOOPBACK.has(url.hostname));
  return allowed && url.username === "" && url.password === "" ? url.origin : null;
}

/** The widget's source, or null when the host, the id, the global name or the hash is missing or unusable. */
export function widgetSource(settings: WidgetSettings): WidgetSource | null {
  const origin = widgetOrigin(settings.supportWidgetHost);
  const { supportWidgetId: widgetId, supportWidgetGlobal: globalName, supportWidgetIntegrity: integrity } = settings;
  if (!origin || !widgetId || !globalName || !INTEGRITY.test(integrity)) return null;
  const embed = new URL("/widget/embed.js", origin);
  embed.searchParams.set("widget-id", widgetId);
  const frame = new URL("/widget/frame.html", origin);
  frame.hash = new URLSearchParams({ "widget-id": widgetId, global: globalName, integrity }).toString();
  return { origin, globalName, integrity, embedUrl: embed.href, frameUrl: frame.href };
}
