// An icon drawn many times over in one view (a few on each of a board's
// tiles) costs, at each mount, a React element and its attributes for every
// shape inside it. A repeated icon is drawn once, when its module loads, and
// each copy is then one element whose shapes the browser parses from that
// drawing's markup: the elements in the page are the same as the icon's own.
import type { LucideIcon } from "lucide-react";
import { createElement, type ComponentType } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

// the svg element's attribute names as React props: stroke-width as strokeWidth; aria-* stay as they are
const propName = (name: string) =>
  name === "class" ? "className" : name.startsWith("aria-") || name.startsWith("data-") ? name : name.replace(/-([a-z])/g, (_, letter: string) => letter.toUpperCase());

/** The icon as it draws with this class, hidden from assistive technology, as one element per copy. */
export function repeatedIcon(icon: LucideIcon, className: string): ComponentType {
  // where there is no document (a worker, a test of the data alone) each copy is the icon itself
  if (typeof document === "undefined") return () => createElement(icon, { className, "aria-hidden": "true" });
  const host = document.createElement("div");
  const root = createRoot(host);
  flushSync(() => root.render(createElement(icon, { className, "aria-hidden": "true" })));
  const svg = host.firstElementChild!;
  const attributes = Object.fromEntries([...svg.attributes].map((attribute) => [propName(attribute.name), attribute.value]));
  const shapes = { __html: svg.innerHTML };
  root.unmount();
  function RepeatedIcon() {
    return <svg {...attributes} dangerouslySetInnerHTML={shapes} />;
  }
  RepeatedIcon.displayName = `Repeated(${icon.displayName ?? "Icon"})`;
  return RepeatedIcon;
}
