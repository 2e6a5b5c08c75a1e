export interface RegisterOptions {
  immediate?: boolean;
  onNeedRefresh?: () => void;
  onRegisteredSW?: (url: string, registration: ServiceWorkerRegistration | undefined) => void;
}

export const SW_URL = "/sw.js";

/**
 * Registers the page's worker and reports a waiting new version. Where the
 * browser or web view has no service workers, or refuses the registration
 * (the shell's custom scheme), nothing happens and the page runs without it.
 * Returns the function that switches to the waiting version.
 */
export function registerServiceWorker(options: RegisterOptions = {}): () => Promise<void> {
  if (typeof navigator === "undefined" || !("serviceWorker" in navigator)) return async () => undefined;
  const ready = import("workbox-window")
    .then(async ({ Workbox }) => {
      const wb = new Workbox(SW_URL, { scope: "/", type: "classic" });
      const showPrompt = () => {
        // Once the new worker takes over as an update, the page reloads into it.
        wb.addEventListener("controlling", (event) => {
          if (event.isUpdate) window.location.reload();
        });
        options.onNeedRefresh?.();
      };
      wb.addEventListener("installed", (event) => {
        // Reported by another tab's registration: neither an update nor a first installation.
        if (typeof event.isUpdate === "undefined" && event.isExternal) showPrompt();
      });
      wb.addEventListener("waiting", showPrompt);
      try {
        const registration = await wb.register({ immediate: options.immediate ?? true });
        options.onRegisteredSW?.(SW_URL, registration);
      } catch {
        // Refused (unsupported scheme, missing worker): the page works without it.
      }
      return wb;
    })
    .catch(() => null);
  return async () => {
    const wb = await ready;
    wb?.messageSkipWaiting();
  };
}
