import type { SupportWidgetContext } from "./support-widget-context";
import type { WidgetSource } from "./widget-source";

/** A widget placed on the page: it takes each new context and can be taken away again. */
export interface MountedWidget {
  /** In a frame of its own, outside this document. */
  framed: boolean;
  /** True while the outside script may still run, or has run, in this document (and so could read its storage). */
  mayRunInDocument(): boolean;
  update(context: SupportWidgetContext): void;
  remove(): void;
}

type WidgetGlobals = Record<string, { context: SupportWidgetContext } | undefined>;

function storeContext(source: WidgetSource, context: SupportWidgetContext): void {
  (window as unknown as WidgetGlobals)[source.globalName] = { context };
}

/**
 * The embed script at the end of the body, loading asynchronously and only
 * if its bytes match the pinned hash. The context is stored right after the
 * element is added, before the script can run. A failed load stays silent.
 */
export function mountScript(source: WidgetSource, context: SupportWidgetContext): MountedWidget {
  const script = document.createElement("script");
  script.src = source.embedUrl;
  script.async = true;
  script.integrity = source.integrity;
  script.crossOrigin = "anonymous";
  script.referrerPolicy = "no-referrer";
  script.dataset.slot = "support-widget-script";
  let failed = false;
  script.addEventListener("error", () => (failed = true), { once: true });
  document.body.appendChild(script);
  storeContext(source, context);
  return {
    framed: false,
    mayRunInDocument: () => !failed,
    update: (next) => storeContext(source, next),
    remove: () => script.remove(),
  };
}

export const FRAME_READY = "support-widget:ready";
export const FRAME_CONTEXT = "support-widget:context";

/**
 * The widget in a sandboxed frame of its own origin (scripts only: an opaque
 * origin with no storage, no reach into this document, no top navigation).
 * The frame says when it listens; from then on it gets every context by
 * message, and only then is it shown, so a frame that fails to load stays
 * out of sight. Its opaque origin can be named by no target origin, so the
 * message goes to that frame's window alone.
 */
export function mountFrame(source: WidgetSource, context: SupportWidgetContext): MountedWidget {
  let latest = context;
  let ready = false;
  const frame = document.createElement("iframe");
  frame.src = source.frameUrl;
  frame.setAttribute("sandbox", "allow-scripts");
  frame.referrerPolicy = "no-referrer";
  frame.title = "Chat de suporte";
  frame.dataset.slot = "support-widget-frame";
  frame.style.cssText =
    "position:fixed;right:0;bottom:0;width:320px;height:260px;border:0;background:transparent;color-scheme:normal;z-index:2147483000;visibility:hidden;";
  const send = () => frame.contentWindow?.postMessage({ type: FRAME_CONTEXT, context: latest }, "*");
  const onMessage = (event: MessageEvent) => {
    if (event.source !== frame.contentWindow || event.data?.type !== FRAME_READY) return;
    ready = true;
    frame.style.visibility = "visible";
    send();
  };
  window.addEventListener("message", onMessage);
  document.body.appendChild(frame);
  return {
    framed: true,
    mayRunInDocument: () => false,
    update: (next) => {
      latest = next;
      if (ready) send();
    },
    remove: () => {
      window.removeEventListener("message", onMessage);
      frame.remove();
    },
  };
}
