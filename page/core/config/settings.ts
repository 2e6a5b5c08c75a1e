// Page settings fixed at build time through Vite env. Defaults point at the
// stand-in service on loopback; outside scripts stay off while empty.

function envText(value: string | undefined, fallback: string): string {
  const text = value?.trim();
  return text ? text : fallback;
}

function envFlag(value: string | undefined, fallback: boolean): boolean {
  const text = value?.trim().toLowerCase();
  if (!text) return fallback;
  return text === "1" || text === "true" || text === "yes";
}

function envPort(value: string | undefined, fallback: number): number {
  const port = Number(value);
  return Number.isInteger(port) && port > 0 && port < 65536 ? port : fallback;
}

const env = import.meta.env;

const COMPILED_ORIGIN = "http://127.0.0.1:8787";

/**
 * The stand-in serves the built page itself, on whatever port it was started
 * with: a built page in a browser calls the origin that served it. The shell's
 * page (app://localhost) and the Vite dev server keep the compiled-in address.
 */
function serviceOrigin(): URL {
  if (!env.DEV && typeof window !== "undefined") {
    const { protocol, origin } = window.location;
    if (protocol === "http:" || protocol === "https:") return new URL(origin);
  }
  return new URL(COMPILED_ORIGIN);
}

const service = serviceOrigin();
const origin = service.origin;
const servicePort = Number(service.port) || (service.protocol === "https:" ? 443 : 80);

export interface SupportWidgetSettings {
  /** Origin of the chat service: https, or plain http on loopback; empty when off. */
  host: string;
  widgetId: string;
  /** Name of the global object whose `context` the widget reads. */
  globalName: string;
  /** Subresource-integrity hash of its embed script ("sha384-…"); empty when off. */
  integrity: string;
}

const LOOPBACK_HOSTS = new Set(["127.0.0.1", "localhost", "[::1]"]);

/** An origin downloaded code may come from: https anywhere, plain http only on loopback. */
export function scriptOrigin(value: string): string {
  try {
    const url = new URL(value);
    if (url.protocol === "https:" || (url.protocol === "http:" && LOOPBACK_HOSTS.has(url.hostname))) return url.origin;
  } catch {
    // not an address: off
  }
  return "";
}

const INTEGRITY = /^sha(?:256|384|512)-[A-Za-z0-9+/]+={0,2}$/;

/**
 * The support chat's settings. By default it is the stand-in's fake of the
 * chat, on the loopback name the page is not served from (a second origin),
 * pinned to the hash of the fake's script in the repository.
 */
function supportWidgetSettings(): SupportWidgetSettings {
  const fake = LOOPBACK_HOSTS.has(service.hostname) && service.protocol === "http:" ? `http://localhost:${servicePort}` : "";
  const host = scriptOrigin(envText(env.VITE_SUPPORT_WIDGET_HOST, fake));
  const integrity = envText(env.VITE_SUPPORT_WIDGET_INTEGRITY, typeof __SUPPORT_WIDGET_FAKE_INTEGRITY__ === "string" ? __SUPPORT_WIDGET_FAKE_INTEGRITY__ : "");
  const globalName = envText(env.VITE_SUPPORT_WIDGET_GLOBAL, "VornSupportChat");
  const on = host !== "" && INTEGRITY.test(integrity) && /^[A-Za-z_$][\w$]*$/.test(globalName);
  return {
    host: on ? host : "",
    widgetId: envText(env.VITE_SUPPORT_WIDGET_ID, "vorn-local-widget"),
    globalName,
    integrity: on ? integrity : "",
  };
}

export interface PageSettings {
  /** The service API's base address, ending in /api. */
  apiBaseUrl: string;
  pushKey: string;
  pushHost: string;
  pushPort: number;
  /** Forces wss://; off on loopback where the stand-in speaks plain ws://. */
  pushTls: boolean;
  /** Origin used in share links and universal links. */
  publicOrigin: string;
  /** Origin of the public forms (`/f/{uuid}`): https in production, the stand-in on loopback. */
  formsOrigin: string;
  googleClientId: string;
  googleDesktopClientId: string;
  /** Google's OAuth 2.0 authorisation endpoint (PKCE). */
  googleAuthEndpoint: string;
  termsUrl: string;
  privacyUrl: string;
  /** The support channels of the help page. */
  supportEmail: string;
  helpCenterUrl: string;
  /** The outside support chat; off unless both its host and its script's hash are set. */
  supportWidget: SupportWidgetSettings;
  /** Tag-manager container id; empty keeps it off. */
  tagManagerId: string;
  /** The GIF search's base address and key (64 letters and digits); the default is the stand-in's copy of it. */
  gifApiBase: string;
  gifApiKey: string;
  appVersion: string;
  /** The public site's page that offers the desktop application. */
  desktopDownloadUrl: string;
}

export const settings: PageSettings = Object.freeze({
  apiBaseUrl: envText(env.VITE_API_BASE_URL, `${origin}/api`).replace(/\/+$/, ""),
  pushKey: envText(env.VITE_PUSH_KEY, "vorn-local-key"),
  pushHost: envText(env.VITE_PUSH_HOST, service.hostname),
  pushPort: envPort(env.VITE_PUSH_PORT, servicePort),
  pushTls: envFlag(env.VITE_PUSH_TLS, service.protocol === "https:"),
  publicOrigin: envText(env.VITE_PUBLIC_ORIGIN, origin).replace(/\/+$/, ""),
  formsOrigin: envText(env.VITE_FORMS_ORIGIN, origin).replace(/\/+$/, ""),
  // Defaults: the stand-in's identity provider and its development client ids.
  googleClientId: envText(env.VITE_GOOGLE_CLIENT_ID, "1000000000001-vornlocalwebclient0000000000000000.apps.googleusercontent.com"),
  googleDesktopClientId: envText(
    env.VITE_GOOGLE_DESKTOP_CLIENT_ID,
    "1000000000002-vornlocaldesktopclient000000000000.apps.googleusercontent.com",
  ),
  googleAuthEndpoint: envText(env.VITE_GOOGLE_AUTH_ENDPOINT, `${origin}/o/oauth2/v2/auth`),
  termsUrl: envText(env.VITE_TERMS_URL, `${origin}/terms`),
  privacyUrl: envText(env.VITE_PRIVACY_URL, `${origin}/privacy`),
  supportEmail: envText(env.VITE_SUPPORT_EMAIL, "suporte@vorn.test"),
  helpCenterUrl: envText(env.VITE_HELP_CENTER_URL, "https://ajuda.vorn.test"),
  supportWidget: Object.freeze(supportWidgetSettings()),
  tagManagerId: envText(env.VITE_TAG_MANAGER_ID, ""),
  gifApiBase: envText(env.VITE_GIF_API_BASE, `${origin}/gif-api`).replace(/\/+$/, ""),
  gifApiKey: envText(env.VITE_GIF_API_KEY, "vornlocalgifkey0000000000000000000000000000000000000000000000000"),
  appVersion: "1.0.47",
  desktopDownloadUrl: envText(env.VITE_DESKTOP_DOWNLOAD_URL, `${origin}/download`),
});

/** Outside scripts load only when their setting is filled in. */
export const outsideScripts = Object.freeze({
  supportWidget: settings.supportWidget.host !== "",
  tagManager: settings.tagManagerId !== "",
});
