import { Check, Copy, ExternalLink } from "lucide-react";
import { useContext, useMemo, useState, type KeyboardEvent, type ReactNode } from "react";
import { useAuth } from "../../auth";
import { useTranslation } from "../../core/translations";
import { ChatContext } from "../chat-context";
import { useOpenDirectChat } from "../common/useOpenDirectChat";
import { copyText } from "./copy-text";
import { parseInline, type InlineNode } from "./inline-markdown";
import { isEmailText, LINK_SOURCE, hasHttpScheme, isBareDomain, safeHref, toLinkHref } from "./link-pattern";
import { messageBlocks } from "./message-blocks";
import { useMentionableUsers } from "../../editor";

export interface MentionUser {
  id: number;
  name: string;
}

const BRACKET_LINK = /\[([^\]]+)\]\(([^)\s]+)\)/g;
const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/** People a message may name: the environment's mentionable users, then the open chat's participants. */
function useUserTable(environmentId: number | string | undefined): Map<string, MentionUser> {
  const mentionable = useMentionableUsers(environmentId);
  const participants = useContext(ChatContext)?.currentChat?.participants;
  return useMemo(() => {
    const table = new Map<string, MentionUser>();
    const add = (user: MentionUser | null | undefined) => {
      if (!user || !user.name) return;
      const key = user.name.toLowerCase();
      if (!table.has(key)) table.set(key, { id: user.id, name: user.name });
    };
    for (const user of mentionable) add(user);
    for (const participant of participants ?? []) add(participant.user ? { id: participant.user.id, name: participant.user.name } : null);
    return table;
  }, [mentionable, participants]);
}

function tokenPattern(names: string[]): RegExp {
  const mentions = [...names, "all", "todos"].sort((a, b) => b.length - a.length).map(escapeRegExp);
  return new RegExp(`@(?:${mentions.join("|")})(?![\\p{L}\\p{N}])|${LINK_SOURCE}`, "giu");
}

export function InlineMarkdown({ text }: { text: string }) {
  return <>{renderInline(parseInline(text))}</>;
}

function renderInline(nodes: InlineNode[]): ReactNode[] {
  return nodes.map((node, index) => {
    switch (node.kind) {
      case "text":
        return node.text;
      case "emoji":
        return (
          <span key={index} className="text-[1.4em] leading-none">
            {node.text}
          </span>
        );
      case "code":
        return (
          <code key={index} className="rounded bg-muted px-1 py-0.5 font-mono text-[0.9em]">
            {node.text}
          </code>
        );
      case "bold":
        return <strong key={index}>{renderInline(node.children)}</strong>;
      case "italic":
        return <em key={index}>{renderInline(node.children)}</em>;
      case "strike":
        return <s key={index}>{renderInline(node.children)}</s>;
      case "underline":
        return <u key={index}>{renderInline(node.children)}</u>;
    }
  });
}

export function MessageLink({ href, label, kind }: { href: string; label: string; kind: "url" | "email" }) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  const web = kind === "url";
  const copy = async () => {
    await copyText(web ? href : label);
    setCopied(true);
    window.setTimeout(() => setCopied(false), 4_000);
  };
  return (
    <span data-slot="message-link" className="inline-flex items-baseline gap-0.5">
      <a href={href} className="text-vorn-600 underline underline-offset-2" {...(web ? { target: "_blank", rel: "noopener noreferrer" } : {})}>
        {label}
      </a>
      {web && href !== "#" && (
        <a
          href={href}
          target="_blank"
          rel="noopener noreferrer"
          aria-label={t("chat_page.message_link.open_new_tab", "Abrir em nova aba")}
          className="text-muted-foreground hover:text-foreground"
        >
          <ExternalLink className="inline size-3" />
        </a>
      )}
      <button
        type="button"
        onClick={() => void copy()}
        aria-label={
          copied
            ? t("chat_page.message_link.copied", "Copiado")
            : web
              ? t("chat_page.message_link.copy_link", "Copiar link")
              : t("chat_page.message_link.copy_email", "Copiar e-mail")
        }
        className="text-muted-foreground hover:text-foreground"
      >
        {copied ? <Check className="inline size-3" /> : <Copy className="inline size-3" />}
      </button>
    </span>
  );
}

/** A mention chip: opens the direct chat with that person (made when there is none). */
export function MentionLinkTrigger({ label, user }: { label: string; user: MentionUser }) {
  const { user: me } = useAuth();
  const { open: openDirect } = useOpenDirectChat();
  const isMe = me !== null && me !== undefined && Number(me.id) === user.id;
  if (isMe) {
    return (
      <span data-slot="mention-chip" data-self="true" className="rounded bg-amber-100 px-1 font-medium text-amber-800">
        {label}
      </span>
    );
  }
  const open = () => openDirect({ id: user.id, name: user.name });
  const onKey = (event: KeyboardEvent) => {
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      void open();
    }
  };
  return (
    <span
      data-slot="mention-chip"
      role="button"
      tabIndex={0}
      onClick={() => void open()}
      onKeyDown={onKey}
      className="cursor-pointer rounded bg-vorn-100 px-1 font-medium text-vorn-700 hover:bg-vorn-200"
    >
      {label}
    </span>
  );
}

function CodeBlock({ text }: { text: string }) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  return (
    <div data-slot="message-code-block" className="relative my-1 rounded-md bg-muted">
      <button
        type="button"
        className="absolute top-1 right-1 rounded px-1.5 text-xs text-muted-foreground hover:bg-background"
        onClick={() => {
          void copyText(text).then(() => {
            setCopied(true);
            window.setTimeout(() => setCopied(false), 2_000);
          });
        }}
      >
        {copied ? t("chat_page.code_block.copied", "Copiado") : t("chat_page.code_block.copy", "Copiar")}
      </button>
      <pre className="overflow-x-auto p-2 pr-16 font-mono text-sm whitespace-pre">{text}</pre>
    </div>
  );
}

function InlineText({ text, users, pattern }: { text: string; users: Map<string, MentionUser>; pattern: RegExp }) {
  const parts: ReactNode[] = [];
  let last = 0;
  const pushTokens = (piece: string, keyBase: number) => {
    let from = 0;
    for (const match of piece.matchAll(pattern)) {
      const token = match[0];
      if (match.index > from) parts.push(<InlineMarkdown key={`${keyBase}-${from}`} text={piece.slice(from, match.index)} />);
      const key = `${keyBase}-t${match.index}`;
      if (token.startsWith("@")) {
        const name = token.slice(1).toLowerCase();
        const user = users.get(name);
        if (name === "all" || name === "todos") {
          parts.push(
            <span key={key} data-slot="mention-broadcast" className="rounded bg-amber-100 px-1 font-semibold text-amber-800">
              {token}
            </span>,
          );
        } else if (user) parts.push(<MentionLinkTrigger key={key} label={token} user={user} />);
        else parts.push(token);
      } else if (isEmailText(token)) {
        parts.push(<MessageLink key={key} href={safeHref(token)} label={token} kind="email" />);
      } else if (hasHttpScheme(token) || isBareDomain(token)) {
        parts.push(<MessageLink key={key} href={safeHref(toLinkHref(token))} label={token} kind="url" />);
      } else parts.push(<InlineMarkdown key={key} text={token} />);
      from = match.index + token.length;
    }
    if (from < piece.length) parts.push(<InlineMarkdown key={`${keyBase}-${from}`} text={piece.slice(from)} />);
  };
  for (const match of text.matchAll(BRACKET_LINK)) {
    if (match.index > last) pushTokens(text.slice(last, match.index), last);
    const [, label = "", address = ""] = match;
    parts.push(<MessageLink key={`l${match.index}`} href={safeHref(address)} label={label} kind={isEmailText(address) ? "email" : "url"} />);
    last = match.index + match[0].length;
  }
  if (last < text.length) pushTokens(text.slice(last), last);
  return <>{parts}</>;
}

export interface ChatMessageTextProps {
  text: string;
  /** The environment whose people may be mentioned (the tab's, or the environment chat's). */
  environmentId?: number | string;
}

/** A message's text in the chat's markdown dialect, with mentions as chips and only safe links. */
export function ChatMessageText({ text, environmentId }: ChatMessageTextProps) {
  const users = useUserTable(environmentId);
  const pattern = useMemo(() => tokenPattern([...users.values()].map((user) => user.name)), [users]);
  const blocks = useMemo(() => messageBlocks(text), [text]);
  return (
    <div data-slot="chat-message-text" className="break-words whitespace-pre-wrap">
      {blocks.map((block, index) => {
        switch (block.kind) {
          case "code":
            return <CodeBlock key={index} text={block.text} />;
          case "table":
            return (
              <table key={index} data-slot="message-table" className="my-1 border-collapse text-sm">
                <thead>
                  <tr>
                    {block.header.map((cell, c) => (
                      <th key={c} className="border px-2 py-1 text-left font-semibold">
                        <InlineText text={cell} users={users} pattern={pattern} />
                      </th>
                    ))}
                  </tr>
                </thead>
                <tbody>
                  {block.rows.map((row, r) => (
                    <tr key={r}>
                      {row.map((cell, c) => (
                        <td key={c} className="border px-2 py-1">
                          <InlineText text={cell} users={users} pattern={pattern} />
                        </td>
                      ))}
                    </tr>
                  ))}
                </tbody>
              </table>
            );
          case "quote":
            return (
              <blockquote key={index} className="border-l-2 border-muted-foreground/40 pl-2 text-muted-foreground">
                <InlineText text={block.text} users={users} pattern={pattern} />
              </blockquote>
            );
          case "bullet":
            return (
              <div key={index} className="pl-2">
                {"• "}
                <InlineText text={block.text} users={users} pattern={pattern} />
              </div>
            );
          case "numbered":
            return (
              <div key={index} className="pl-2">
                {`${block.number}. `}
                <InlineText text={block.text} users={users} pattern={pattern} />
              </div>
            );
          case "line":
            return (
              <span key={index}>
                {block.breakBefore && <br />}
                <InlineText text={block.text} users={users} pattern={pattern} />
              </span>
            );
        }
      })}
    </div>
  );
}
