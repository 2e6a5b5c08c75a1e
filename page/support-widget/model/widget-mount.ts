// Puts the outside support chat into the document, in one of two ways.
// In a browser: its embed script, pinned by its integrity hash, so a changed
// script does not run. Inside the desktop shell the page's own document holds
// the bridge to the shell, so the chat runs in a sandboxed frame of its own
// origin instead and gets the context by message.
import type { SupportWidgetSettings } from "../../core/config/settings";
import type { SupportWidgetContext } from "./support-context";

export interface WidgetMount {
  update: (context: SupportWidgetContext) => void;
  remove: () => void;
}

export const embedScriptUrl = (widget: SupportWidgetSettings) => `${widget.host}/widget/embed.js?widget-id=${encodeURIComponent(widget.widgetId)}`;
export const widgetFrameUrl = (widget: SupportWidgetSettings) => `${widget.host}/widget/frame.html?widget-id=${encodeURIComponent(widget.widgetId)}`;

/** The context under the global name, then the script at the end of the body. */
function mountScript(widget: SupportWidgetSettings, context: SupportWidgetContext): WidgetMount {
  const holder = window as unknown as Record<string, unknown>;
  const store = (next: SupportWidgetContext) => {
    holder[widget.globalName] = { context: next };
  };
  store(context);
  const script = document.createElement("script");
  script.src = embedScriptUrl(widget);
  script.async = true;
  script.integrity = widget.integrity;
  script.crossOrigin = "anonymous";
  script.dataset.slot = "support-widget-script";
  document.body.appendChild(script);
  return { update: store, remove: () => script.remove() };
}

/**
 * The chat's frame: scripts only, no storage or cookies of the page's origin,
 * no navigating the window. Its document has an opaque origin, so messages
 * go to its window by reference; the shell keeps the frame on the chat's
 * origin.
 */
function mountFrame(widget: SupportWidgetSettings, context: SupportWidgetContext): WidgetMount {
  let latest = context;
  const frame = document.createElement("iframe");
  frame.src = widgetFrameUrl(widget);
  frame.setAttribute("sandbox", "allow-scripts");
  frame.referrerPolicy = "no-referrer";
  frame.title = "Chat de suporte";
  frame.dataset.slot = "support-widget-frame";
  frame.style.cssText = "position:fixed;right:0;bottom:0;width:360px;height:200px;border:0;background:transparent;color-scheme:normal;z-index:2147483000";
  // hidden and inert until the chat's document says it is there: a frame that never loads covers nothing
  frame.style.visibility = "hidden";
  frame.style.pointerEvents = "none";
  const send = () => frame.contentWindow?.postMessage({ type: "vorn-support-context", context: latest }, "*");
  const onMessage = (event: MessageEvent) => {
    if (event.source !== frame.contentWindow || (event.data as { type?: unknown } | null)?.type !== "vorn-support-ready") return;
    frame.style.visibility = "";
    frame.style.pointerEvents = "";
    send();
  };
  window.addEventListener("message", onMessage);
  document.body.appendChild(frame);
  return {
    update: (next) => {
      latest = next;
      send();
    },
    remove: () => {
      window.removeEventListener("message", onMessage);
      frame.remove();
    },
  };
}

export function mountSupportWidget(widget: SupportWidgetSettings, inShell: boolean, context: SupportWidgetContext): WidgetMount {
  return inShell ? mountFrame(widget, context) : mountScript(widget, context);
}
