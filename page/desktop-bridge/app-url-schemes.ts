// Web addresses of known outside services, turned into the address of that
// service's desktop program, so a link opens the program instead of a browser.

type Rewrite = (url: URL) => string | null;

const GITHUB_RESERVED_OWNERS = new Set([
  "settings",
  "marketplace",
  "orgs",
  "organizations",
  "notifications",
  "explore",
  "topics",
  "sponsors",
  "new",
  "login",
  "join",
  "pricing",
  "features",
  "about",
  "dashboard",
  "search",
  "apps",
  "codespaces",
  "pulls",
  "issues",
  "stars",
  "watching",
  "account",
  "enterprise",
  "collections",
  "events",
  "trending",
]);

const PHONE_DIGITS = /^\d{6,15}$/;

function segments(url: URL): string[] {
  return url.pathname.split("/").filter((s) => s !== "");
}

function withoutLeadingSlash(path: string): string {
  return path.replace(/^\//, "");
}

function whatsappSend(phone: string, text: string | null): string {
  const base = `whatsapp://send?phone=${phone}`;
  return text !== null ? `${base}&text=${encodeURIComponent(text)}` : base;
}

const spotify: Rewrite = (url) => `spotify:${segments(url).join(":")}`;

const slack: Rewrite = (url) => `slack://${withoutLeadingSlash(url.pathname)}${url.search}`;

const discord: Rewrite = (url) =>
  url.pathname.startsWith("/channels/") ? `discord://discord.com${url.pathname}` : null;

const zoom: Rewrite = (url) => {
  const parts = segments(url);
  const at = parts.findIndex((s, i) => s === "j" && /^\d+$/.test(parts[i + 1] ?? ""));
  if (at < 0) return null;
  const pwd = url.searchParams.get("pwd");
  const base = `zoommtg://zoom.us/join?confno=${parts[at + 1]}`;
  return pwd !== null ? `${base}&pwd=${encodeURIComponent(pwd)}` : base;
};

const github: Rewrite = (url) => {
  const match = /^\/([^/]+)\/([^/]+?)(?:\.git)?\/?$/.exec(url.pathname);
  if (!match) return null;
  const [, owner, repo] = match;
  if (!owner || !repo || GITHUB_RESERVED_OWNERS.has(owner.toLowerCase())) return null;
  return `x-github-client://openRepo/https://github.com/${owner}/${repo}`;
};

/** Keyed by web host (lower case, without "www."), in table order. */
const REWRITES = new Map<string, Rewrite>([
  ["open.spotify.com", spotify],
  ["figma.com", (url) => `figma://${withoutLeadingSlash(url.pathname)}${url.search}`],
  ["notion.so", (url) => `notion://www.notion.so${url.pathname}${url.search}`],
  ["app.slack.com", slack],
  ["discord.com", discord],
  ["t.me", (url) => {
    const first = segments(url)[0];
    return first ? `tg://resolve?domain=${first}` : null;
  }],
  ["zoom.us", zoom],
  ["teams.microsoft.com", (url) => `msteams:/${url.pathname}${url.search}`],
  ["maps.apple.com", (url) => `maps://${url.search}`],
  ["music.apple.com", (url) => `itmss://music.apple.com${url.pathname}${url.search}`],
  ["wa.me", (url) => {
    const phone = segments(url)[0] ?? "";
    return PHONE_DIGITS.test(phone) ? whatsappSend(phone, url.searchParams.get("text")) : null;
  }],
  ["api.whatsapp.com", (url) => {
    if (url.pathname.replace(/\/$/, "") !== "/send") return null;
    const phone = url.searchParams.get("phone") ?? "";
    return PHONE_DIGITS.test(phone) ? whatsappSend(phone, url.searchParams.get("text")) : null;
  }],
  ["signal.me", (url) => (url.hash ? `sgnl://signal.me${url.pathname}${url.hash}` : null)],
  ["github.com", github],
  ["app.asana.com", (url) => `asanadesktop:///app${url.pathname}${url.search}`],
  ["app.clickup.com", (url) => {
    const path = withoutLeadingSlash(url.pathname);
    return path ? `clickup://${path}${url.search}` : null;
  }],
]);

// Bare domains that stand for the web app's own host.
const HOST_ALIASES = new Map([
  ["spotify.com", "open.spotify.com"],
  ["slack.com", "app.slack.com"],
]);

function lookupHost(url: URL): string {
  const host = url.hostname.toLowerCase().replace(/^www\./, "");
  return HOST_ALIASES.get(host) ?? host;
}

/** The desktop program's address for a web address of a known service, or null. */
export function toApplicationUrl(url: URL): string | null {
  if (url.protocol !== "http:" && url.protocol !== "https:") return null;
  const rewrite = REWRITES.get(lookupHost(url));
  if (!rewrite) return null;
  try {
    return rewrite(url);
  } catch {
    return null;
  }
}
