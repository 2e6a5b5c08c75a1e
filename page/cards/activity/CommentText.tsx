// A comment's text as built nodes: lines, mentions of known people (with their
// card on hover), "todos"/"all" highlighted, and web addresses as links.
import { Fragment, useMemo } from "react";
import { safeLinkHref } from "../../core/links/safe-url";
import { Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import type { MentionableUser } from "../../editor";
import type { CardComment } from "../comments";
import { isEveryone, tokenizeComment, type CommentToken } from "./comment-tokens";

const HIGHLIGHT = "rounded bg-vorn/10 px-0.5 font-medium text-vorn";

function Token({ token, people }: { token: CommentToken; people: ReadonlyMap<string, MentionableUser> }) {
  if (token.kind === "link") {
    const href = safeLinkHref(token.text);
    return href ? (
      <a href={href} target="_blank" rel="noopener noreferrer" className="text-primary underline underline-offset-2 break-all">
        {token.text}
      </a>
    ) : (
      <>{token.text}</>
    );
  }
  if (token.kind === "mention") {
    const person = people.get(token.name);
    if (person) {
      return (
        <Tooltip>
          <TooltipTrigger asChild>
            <span data-slot="comment-mention" className={HIGHLIGHT}>
              {token.text}
            </span>
          </TooltipTrigger>
          <TooltipContent>
            <p className="font-medium">{person.name}</p>
            {person.email && <p className="text-xs opacity-80">{person.email}</p>}
          </TooltipContent>
        </Tooltip>
      );
    }
    if (isEveryone(token.name)) return <span className={HIGHLIGHT}>{token.text}</span>;
  }
  return <>{token.text}</>;
}

export function CommentText({ comment, people }: { comment: CardComment; people: readonly MentionableUser[] }) {
  const byName = useMemo(() => new Map(people.map((p) => [p.name, p])), [people]);
  // without the environment's people, the comment's own mentions name who is known
  const names = useMemo(
    () => (people.length > 0 ? people.map((p) => p.name) : comment.mentions.flatMap((m) => (m.name ?? m.value ? [(m.name ?? m.value)!] : []))),
    [people, comment.mentions],
  );
  const lines = useMemo(() => tokenizeComment(comment.comment, names), [comment.comment, names]);
  return (
    <div data-slot="comment-text" className="text-sm break-words whitespace-pre-wrap">
      {lines.map((tokens, i) => (
        <Fragment key={i}>
          {i > 0 && "\n"}
          {tokens.map((token, j) => (
            <Token key={j} token={token} people={byName} />
          ))}
        </Fragment>
      ))}
    </div>
  );
}
