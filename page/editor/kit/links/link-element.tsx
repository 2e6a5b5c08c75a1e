import type { TElement } from "platejs";
import type { MouseEvent, ReactNode } from "react";
import { navigateTo } from "../../../core/links";
import { openExternal } from "../../../desktop-bridge";
import { destinationOf } from "./link-address";
import { PersonMention } from "./person-mention";

// Plain element props, so one link serves the editable and the read-only kit.
interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

/** Follows a link: the page's own paths in the page, web, mail and phone addresses outside; anything else goes nowhere. */
export function followLink(event: MouseEvent, url: unknown) {
  event.preventDefault();
  const destination = destinationOf(url);
  if (destination.kind === "app") navigateTo(destination.path);
  if (destination.kind === "web") void openExternal(destination.href);
}

/** A link, or a person mention ("user:" and an id) drawn as "@" and the name. */
export function LinkElement({ attributes, element, children }: ElementProps) {
  const url = typeof element.url === "string" ? element.url : "";
  if (url.startsWith("user:")) {
    return (
      <PersonMention userId={Number(url.slice("user:".length))} attributes={attributes}>
        {children}
      </PersonMention>
    );
  }
  const destination = destinationOf(url);
  const href = destination.kind === "app" ? destination.path : destination.kind === "web" ? destination.href : undefined;
  return (
    <a
      {...attributes}
      href={href}
      rel="noopener noreferrer"
      onMouseDown={(event) => event.preventDefault()}
      onClick={(event) => followLink(event, url)}
      className="font-semibold text-primary underline decoration-1 underline-offset-4"
    >
      {children}
    </a>
  );
}
