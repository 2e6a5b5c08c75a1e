import { navigateTo, toInAppPath } from "../core/links";
import { toast } from "../core/ui/toast";
import { toApplicationUrl } from "./app-url-schemes";
import { isDesktop } from "./desktop-bridge";
import { invokeNative } from "./native-commands";
import { isOpenableUrl } from "./openable-url";
import { shellOpen } from "./shell-files";
import { text } from "./texts";

function parse(raw: string): URL | null {
  try {
    return new URL(raw, window.location.href);
  } catch {
    return null;
  }
}

/** The text handed on: as written when it is absolute, else the resolved address. */
function outgoingText(raw: string, url: URL): string {
  return raw.toLowerCase().startsWith(url.protocol) ? raw : url.href;
}

async function openInShell(raw: string, url: URL): Promise<void> {
  const appUrl = toApplicationUrl(url);
  if (appUrl !== null) {
    const opened = await invokeNative("open_native_url", { url: appUrl }).catch(() => false);
    if (opened === true) return;
  }
  const target = outgoingText(raw, url);
  try {
    await shellOpen(target);
  } catch (error) {
    console.error("[openExternal] falhou ao abrir:", target, error);
    toast.error(text("open_external_failed", "Não foi possível abrir este link"), {
      description: target,
    });
  }
}

/**
 * Opens a link outside the page: in-app addresses route inside, the desktop
 * hands the rest to the system (a known service's own program first), the web
 * opens a new tab. Never rejects.
 */
export async function openExternal(rawUrl: string): Promise<void> {
  const raw = rawUrl.trim();
  const url = parse(raw);
  if (url) {
    const path = toInAppPath(url);
    if (path !== null) {
      navigateTo(path);
      return;
    }
  }
  if (!url || !isOpenableUrl(url)) {
    console.warn("[openExternal] endereço recusado:", raw);
    return;
  }
  if (isDesktop()) {
    await openInShell(raw, url);
    return;
  }
  window.open(outgoingText(raw, url), "_blank", "noopener,noreferrer");
}
