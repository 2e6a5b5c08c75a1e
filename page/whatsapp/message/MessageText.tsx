import { Fragment, type ReactNode } from "react";
import { linkifyPattern, safeHref } from "../../chat";
import { splitBold } from "./bold-runs";

/** Links of a piece of text as elements; the address is checked, and a click stays off the bubble. */
function withLinks(text: string, keyPrefix: string): ReactNode[] {
  const nodes: ReactNode[] = [];
  let at = 0;
  for (const match of text.matchAll(linkifyPattern())) {
    if (match.index > at) nodes.push(text.slice(at, match.index));
    const href = safeHref(match[0]);
    nodes.push(
      href === "#" ? (
        match[0]
      ) : (
        <a
          key={`${keyPrefix}-${match.index}`}
          href={href}
          target="_blank"
          rel="noopener noreferrer"
          className="text-sky-700 underline dark:text-sky-300"
          onClick={(event) => event.stopPropagation()}
        >
          {match[0]}
        </a>
      ),
    );
    at = match.index + match[0].length;
  }
  if (at < text.length) nodes.push(text.slice(at));
  return nodes;
}

/** A WhatsApp text: single-asterisk bold, links, line breaks as typed; everything else stays text. */
export function MessageText({ text }: { text: string }) {
  return (
    <span className="whitespace-pre-wrap break-words" data-slot="wp-message-text">
      {splitBold(text).map((part, index) =>
        part.bold ? <strong key={index}>{withLinks(part.text, `b${index}`)}</strong> : <Fragment key={index}>{withLinks(part.text, `p${index}`)}</Fragment>,
      )}
    </span>
  );
}
