import type { TElement } from "platejs";
import type { ReactNode } from "react";

// Plain element props, so one link serves the editable and the read-only kit.
interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

const SAFE_ADDRESS = /^(https?:|mailto:|tel:|\/(?!\/))/i;

/** A link, or a person mention ("user:" and an id) drawn as a name chip until the mention menu draws it. */
export function LinkElement({ attributes, element, children }: ElementProps) {
  const url = typeof element.url === "string" ? element.url : "";
  if (url.startsWith("user:")) {
    return (
      <span {...attributes} data-kind="person-mention" className="rounded bg-primary/10 px-0.5 font-medium text-primary">
        {children}
      </span>
    );
  }
  // only addresses that open a page, a mail or a call become live links
  const href = SAFE_ADDRESS.test(url) ? url : undefined;
  const target = typeof element.target === "string" ? element.target : undefined;
  return (
    <a {...attributes} href={href} target={target} rel={target === "_blank" ? "noopener noreferrer" : undefined} className="text-primary underline underline-offset-4">
      {children}
    </a>
  );
}
