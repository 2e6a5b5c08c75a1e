import { navigateTo, toInAppPath } from "../core/links";
import { hasShellBridge } from "./desktop-bridge";
import { isOpenableUrl } from "./openable-url";
import { shellOpen } from "./shell-files";

let installed = false;

/**
 * Inside the shell a new web view has nowhere to go, so `window.open` of a web
 * address routes in-app addresses inside the page and hands the rest to the
 * system opener. Other calls keep the browser's own behaviour.
 */
export function installWindowOpenReplacement(): void {
  if (installed || typeof window === "undefined" || !hasShellBridge()) return;
  installed = true;
  const browserOpen = window.open.bind(window);
  window.open = (...args: Parameters<Window["open"]>): WindowProxy | null => {
    const [target] = args;
    const raw = target === undefined ? "" : String(target);
    if (!raw.startsWith("http")) return browserOpen(...args);
    let url: URL | null = null;
    try {
      url = new URL(raw, window.location.href);
    } catch {
      url = null;
    }
    const path = url ? toInAppPath(url) : null;
    if (path !== null) navigateTo(path);
    else if (url && isOpenableUrl(url)) shellOpen(raw).catch(() => undefined);
    return null;
  };
}
