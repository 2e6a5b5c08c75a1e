import { FileText, Search, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Link, useNavigate, useParams } from "react-router";
import { UserAvatar } from "../../core/components/UserAvatar";
import { useDebounce } from "../../core/hooks";
import { cn } from "../../core/ui/cn";
import type { ChatSummary } from "../api/chat-records";
import { useChatContext } from "../chat-context";
import { ChatIcon } from "../common/ChatIcon";
import { useSerachMessage } from "./search-api";
import { hitText } from "./search-records";
import { formatMessageTime } from "./search-text";

/** Chats whose lower-cased name contains the text after "@", trimmed and lower-cased. */
export const chatsNamed = (chats: Readonly<Record<string, ChatSummary>>, typed: string) => {
  const needle = typed.slice(1).trim().toLowerCase();
  return Object.values(chats).filter((chat) => (chat.name ?? "").toLowerCase().includes(needle));
};

const TYPE_LABELS: Record<string, [string, string]> = {
  direct: ["chat_page.search.type_direct", "Usuário"],
  channel: ["chat_page.search.type_channel", "Canal"],
};

/** The header's search: messages of the chats (or of one), and chats by name after "@". */
export function ChatSearchBox() {
  const { t, i18n } = useTranslation();
  const { enterprise_id: companyUuid = "", chat_id: routeChat } = useParams();
  const navigate = useNavigate();
  const { chats, currentChat } = useChatContext();
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState("");
  const [scope, setScope] = useState<string | null>(null);
  const field = useRef<HTMLInputElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const searched = useDebounce(typed, 400);
  const byName = searched.startsWith("@");
  const messages = useSerachMessage({ search: searched, ...(scope ? { chat_id: scope } : {}) }, { enabled: open && !byName && searched.trim().length >= 1 });

  const openBox = () => {
    setScope(routeChat ?? null);
    setOpen(true);
    setTimeout(() => field.current?.focus(), 50);
  };
  const closeBox = () => {
    setOpen(false);
    setScope(null);
  };
  const latest = useRef({ open, openBox, closeBox });
  useEffect(() => {
    latest.current = { open, openBox, closeBox };
  });
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "f") {
        event.preventDefault();
        if (latest.current.open) latest.current.closeBox();
        else latest.current.openBox();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  if (!open) {
    return (
      <button type="button" data-slot="chat-search-open" aria-label={t("chat_page.search.open", "Buscar")} onClick={openBox} className="rounded-md p-2 text-muted-foreground hover:bg-accent">
        <Search className="size-4" aria-hidden="true" />
      </button>
    );
  }

  const scoped = scope ? (currentChat && String(currentChat.id) === scope ? currentChat : chats[scope]) : null;
  const target = scope ?? routeChat ?? (currentChat ? String(currentChat.id) : null);
  const go = (path: string) => navigate(`/c/${companyUuid}/chat/${path}`);
  const showResults = searched.trim() !== "";
  const groups = messages.data?.data.groups ?? [];
  const hits = messages.data?.data.hits ?? [];
  const chatMatches = byName ? chatsNamed(chats, searched) : [];
  const timeOf = (value: string | null | undefined) => formatMessageTime(value, i18n.language ?? "pt-BR", (time) => t("chat_page.date.yesterday_at_time", { time, defaultValue: "Ontem às {{time}}" }));

  return (
    <div ref={box} data-slot="chat-search" className="relative w-80">
      <div className="flex h-9 items-center gap-1 rounded-md border bg-background px-2">
        <Search className="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />
        {scoped && (
          <span data-slot="search-scope" className="inline-flex max-w-32 shrink-0 items-center gap-1 rounded-full bg-muted px-1.5 py-0.5 text-xs">
            <ChatIcon chat={scoped} className="size-4" />
            <span className="truncate">{scoped.name}</span>
            <button type="button" aria-label={t("chat_page.search.remove_scope", "Remover filtro")} onClick={() => setScope(null)}>
              <X className="size-3" aria-hidden="true" />
            </button>
          </span>
        )}
        <input
          ref={field}
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
          placeholder={scope ? t("chat_page.search.placeholder_in_chat", "Buscar na conversa...") : t("chat_page.search.placeholder_global", "Buscar mensagens e conversas...")}
          aria-label={t("chat_page.search.label", "Buscar mensagens")}
          className="min-w-0 flex-1 bg-transparent text-sm outline-none"
          onKeyDown={(event) => {
            if (event.key === "Backspace" && typed === "" && scope) setScope(null);
            if (event.key === "Escape") closeBox();
            if (event.key === "Enter" && typed.trim() !== "" && target) {
              go(`${encodeURIComponent(target)}/search?q=${encodeURIComponent(typed)}${scope ? "" : "&global=true"}`);
              closeBox();
            }
          }}
          onBlur={(event) => {
            if (typed === "" && !(event.relatedTarget instanceof Node && box.current?.contains(event.relatedTarget)) && !(event.relatedTarget instanceof HTMLButtonElement)) closeBox();
          }}
        />
      </div>
      {showResults && (
        <div data-slot="chat-search-results" className="absolute top-10 right-0 z-50 max-h-96 w-96 overflow-y-auto rounded-md border bg-popover p-1 text-sm shadow-lg">
          {byName ? (
            chatMatches.length === 0 ? (
              <p className="p-3 text-muted-foreground">{t("chat_page.search.no_chats", "Nenhuma conversa encontrada")}</p>
            ) : (
              chatMatches.map((chat) => {
                const [key, label] = TYPE_LABELS[chat.kind ?? ""] ?? ["chat_page.search.type_environment", "Ambiente"];
                return (
                  <Link key={chat.id} to={`/c/${companyUuid}/chat/${encodeURIComponent(chat.id)}`} onClick={() => (closeBox(), setTyped(""))} className="flex items-center gap-2 rounded px-2 py-1.5 hover:bg-accent">
                    <ChatIcon chat={chat} />
                    <span className="min-w-0 flex-1 truncate">{chat.name}</span>
                    <span className="text-xs text-muted-foreground">{t(key, label)}</span>
                  </Link>
                );
              })
            )
          ) : messages.isLoading ? (
            <p className="p-3 text-muted-foreground">{t("chat_page.search.searching", "Buscando...")}</p>
          ) : groups.length === 0 && hits.length === 0 ? (
            <p className="p-3 text-muted-foreground">{t("chat_page.search.no_results", "Nenhum resultado encontrado.")}</p>
          ) : (
            <>
              {groups.map((group) => {
                const chat = chats[group.chat_id];
                return (
                  <Link
                    key={group.chat_id}
                    data-slot="search-group"
                    to={`/c/${companyUuid}/chat/${encodeURIComponent(group.chat_id)}/search?q=${encodeURIComponent(searched)}`}
                    onClick={() => (closeBox(), setTyped(""))}
                    className="flex items-center gap-2 rounded px-2 py-1.5 hover:bg-accent"
                  >
                    {chat && <ChatIcon chat={chat} />}
                    <span className="min-w-0 flex-1 truncate">{group.chat_name}</span>
                    <span className="text-xs text-muted-foreground">
                      {t("chat_page.search.messages_found", { count: group.messages_count, defaultValue: group.messages_count === 1 ? "{{count}} mensagem encontrada" : "{{count}} mensagens encontradas" })}
                    </span>
                  </Link>
                );
              })}
              {hits.map((hit) => (
                <Link
                  key={hit.id}
                  data-slot="search-hit"
                  to={`/c/${companyUuid}/chat/${encodeURIComponent(scope ?? routeChat ?? "")}/messages?jumpTo=${encodeURIComponent(hit.id)}`}
                  onClick={closeBox}
                  className="flex flex-col gap-0.5 rounded px-2 py-1.5 hover:bg-accent"
                >
                  <span className="flex items-center gap-2 text-xs text-muted-foreground">
                    {hit.sender?.photo && <UserAvatar user={{ name: hit.sender.name, profile_picture: hit.sender.photo }} size="xs" disableTooltip skipIdentityLookup />}
                    <span className="font-medium text-foreground">{hit.sender?.name}</span>
                    {timeOf(hit.created_at ?? hit.sender?.last_message_at)}
                  </span>
                  {hit.medias && hit.medias.length > 0 ? (
                    <span className="flex flex-wrap gap-1">
                      {hit.medias.map((media, index) => (
                        <span key={index} className={cn("inline-flex items-center gap-1 rounded bg-muted px-1.5 py-0.5 text-xs")}>
                          <FileText className="size-3" aria-hidden="true" />
                          {media.name}
                        </span>
                      ))}
                    </span>
                  ) : (
                    <span className="line-clamp-2">{hitText(hit)}</span>
                  )}
                </Link>
              ))}
            </>
          )}
        </div>
      )}
    </div>
  );
}
