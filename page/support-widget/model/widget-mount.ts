// Puts the outside support chat into the document: its embed script, pinned
// by its integrity hash, so a changed script does not run.
import type { SupportWidgetSettings } from "../../core/config/settings";
import type { SupportWidgetContext } from "./support-context";

export interface WidgetMount {
  update: (context: SupportWidgetContext) => void;
  remove: () => void;
}

export const embedScriptUrl = (widget: SupportWidgetSettings) => `${widget.host}/widget/embed.js?widget-id=${encodeURIComponent(widget.widgetId)}`;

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

export function mountSupportWidget(widget: SupportWidgetSettings, context: SupportWidgetContext): WidgetMount {
  return mountScript(widget, context);
}
