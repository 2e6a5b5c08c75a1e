import { useQueries } from "@tanstack/react-query";
import { Loader2, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Link, useNavigate, useParams, useSearchParams } from "react-router";
import { UserAvatar } from "../../core/components/UserAvatar";
import { Button } from "../../core/ui/button";
import { cn } from "../../core/ui/cn";
import { Input } from "../../core/ui/form-controls";
import { useChatContext } from "../chat-context";
import { searchApi, searchMessageKeys, useSerachMessage } from "./search-api";
import { hitText, type SearchHit } from "./search-records";
import { clientPage, excerptOf, formatMessageTime, highlightParts, searchPageNumbers } from "./search-text";

/** Pages read per chat in the all-chats search; past them the page says more exist. */
const MAX_PAGES_PER_CHAT = 10;

type Row = SearchHit & { chat_id: string; chat_name: string; chat_type: string };

/** Every page of one chat's hits up to the cap, so a chat's count and its rows agree. */
async function allPagesOf(search: string, chatId: string): Promise<SearchHit[]> {
  const hits: SearchHit[] = [];
  for (let page = 1; page <= MAX_PAGES_PER_CHAT; page++) {
    const answer = await searchApi.searchMessage({ search, chat_id: chatId, page });
    hits.push(...answer.data.hits);
    if (page >= (answer.last_page ?? 1)) break;
  }
  return hits;
}

function Excerpt({ text, search }: { text: string; search: string }) {
  return (
    <p data-slot="search-excerpt" className="text-sm break-words whitespace-pre-wrap">
      {highlightParts(excerptOf(text, search), search).map((part, index) =>
        part.match ? (
          <mark key={index} className="rounded bg-yellow-200 px-0.5 text-foreground">
            {part.text}
          </mark>
        ) : (
          <span key={index}>{part.text}</span>
        ),
      )}
    </p>
  );
}

/** The search results of one chat or of all chats, with pages, highlights and the jump to a hit. */
export default function MessageSearchPage() {
  const { t, i18n } = useTranslation();
  const { enterprise_id: companyUuid = "", chat_id: routeChat = "" } = useParams();
  const [params, setParams] = useSearchParams();
  const navigate = useNavigate();
  const { chats, currentChat } = useChatContext();
  const global = params.get("global") === "true";
  const q = params.get("q") ?? "";
  const urlPage = Number(params.get("page") ?? "1") || 1;
  const [field, setField] = useState(q);
  const [searched, setSearched] = useState(q);
  const fieldRef = useRef<HTMLInputElement>(null);
  const results = useRef<HTMLDivElement>(null);
  // The field and the searched text both follow the address's text.
  const [seenQ, setSeenQ] = useState(q);
  if (seenQ !== q) {
    setSeenQ(q);
    setField(q);
    setSearched(q);
  }
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "f") {
        event.preventDefault();
        fieldRef.current?.focus();
        fieldRef.current?.select();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  const main = useSerachMessage({ search: searched, ...(global ? {} : { chat_id: routeChat, page: urlPage }) });
  const groups = global ? (main.data?.data.groups ?? []) : [];
  const perChat = useQueries({
    queries: groups.map((group) => ({
      queryKey: [...searchMessageKeys.list({ search: searched, chat_id: group.chat_id }), "all"],
      queryFn: () => allPagesOf(searched, group.chat_id),
    })),
  });

  const nameOf = (chatId: string, fallback?: string | null) => chats[chatId]?.name ?? (currentChat && String(currentChat.id) === chatId ? currentChat.name : undefined) ?? fallback ?? t("chat_page.search.conversation", "Conversa");
  const rows: Row[] = (() => {
    const kept = (hit: SearchHit) => hitText(hit).trim() !== "";
    if (!global) {
      return (main.data?.data.hits ?? []).filter(kept).map((hit) => ({ ...hit, chat_id: routeChat, chat_name: nameOf(routeChat), chat_type: chats[routeChat]?.kind ?? currentChat?.kind ?? "direct" }));
    }
    return groups
      .flatMap((group, index) =>
        (perChat[index]?.data ?? []).filter(kept).map((hit) => ({ ...hit, chat_id: group.chat_id, chat_name: chats[group.chat_id]?.name ?? group.chat_name ?? t("chat_page.search.conversation", "Conversa"), chat_type: chats[group.chat_id]?.kind ?? group.chat_type ?? "direct" })),
      )
      // newest first; messages of the same second by their id, which grows with each message
      .sort((a, b) => (b.created_at ?? "").localeCompare(a.created_at ?? "") || Number(b.id) - Number(a.id));
  })();

  const loading = main.isLoading || (global && perChat.some((query) => query.isLoading));
  const shown = global ? clientPage(rows, urlPage) : { page: main.data?.current_page ?? 1, last: main.data?.last_page ?? 1, rows };
  const total = global ? rows.length : main.data?.total || rows.length;
  const more = global && groups.some((group, index) => perChat[index]?.data && group.messages_count > perChat[index]!.data!.length);
  const timeOf = (value: string | null | undefined) => formatMessageTime(value, i18n.language ?? "pt-BR", (time) => t("chat_page.date.yesterday_at_time", { time, defaultValue: "Ontem às {{time}}" }));

  const setPage = (page: number) => {
    const next = new URLSearchParams(params);
    if (page === 1) next.delete("page");
    else next.set("page", String(page));
    setParams(next);
    results.current?.scrollTo({ top: 0, behavior: "smooth" });
  };
  const submit = () => {
    const text = field.trim();
    if (text === "") return;
    setParams(global ? { q: field, global: "true" } : { q: field }, { replace: true });
  };
  // The timeline finds the message (loading older pages when needed), centres and highlights it.
  const openHit = (row: Row) => navigate(`/c/${companyUuid}/chat/${encodeURIComponent(row.chat_id)}/messages?jumpTo=${encodeURIComponent(row.id)}`);
  const chatLabel = (row: Row) => (row.chat_type === "channel" ? `# ${row.chat_name}` : row.chat_type === "environment" ? row.chat_name : t("direct_message_label", "Mensagem direta"));

  return (
    <div data-slot="message-search" className="flex min-h-0 flex-1 flex-col">
      <div className="flex flex-col gap-3 border-b px-4 py-3 lg:px-6">
        <h2 className="flex items-center gap-1 text-lg font-semibold">
          {t("result_in_search", "Resultados da busca em")}{" "}
          {global ? (
            t("all_conversations", "todas as conversas")
          ) : (
            <>
              #{nameOf(routeChat)}
              <button type="button" aria-label={t("chat_page.search.remove_chat_filter", "Remover filtro de conversa")} onClick={() => setParams({ q, global: "true" })} className="rounded p-1 hover:bg-accent">
                <X className="size-3.5" aria-hidden="true" />
              </button>
            </>
          )}
        </h2>
        <form
          className="flex items-center gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            submit();
          }}
        >
          <Input
            ref={fieldRef}
            value={field}
            onChange={(event) => setField(event.target.value)}
            placeholder={global ? t("chat_page.search.all_placeholder", "Buscar em todas as conversas...") : t("chat_page.search.chat_placeholder", "Buscar mensagens...")}
            aria-label={t("search_button", "Buscar")}
          />
          <Button type="submit">{t("search_button", "Buscar")}</Button>
          {!global && (
            <Link to={`/c/${companyUuid}/chat/${encodeURIComponent(routeChat)}/messages`} className="text-sm whitespace-nowrap text-primary hover:underline">
              {t("go_chat", "Ver conversa")}
            </Link>
          )}
        </form>
        <p data-slot="search-status" className="text-xs text-muted-foreground">
          {loading ? t("searching_results", "Buscando resultados...") : `${total} ${t("results_text", "resultados")}`}
        </p>
      </div>
      <div ref={results} className="min-h-0 flex-1 overflow-y-auto px-4 py-3 lg:px-6">
        {loading ? (
          <p className="flex items-center gap-2 text-sm text-muted-foreground">
            <Loader2 className="size-4 animate-spin" aria-hidden="true" />
            {t("searching_messages_related", "Buscando mensagens referentes...")}
          </p>
        ) : shown.rows.length === 0 ? (
          <p className="text-sm text-muted-foreground">
            {t("no_messages_found", "Nenhum resultado encontrado para: ")}&quot;{searched}&quot;
          </p>
        ) : (
          <ul className="flex flex-col gap-1">
            {shown.rows.map((row) => (
              <li key={`${row.chat_id}-${row.id}`}>
                <button type="button" data-slot="search-result" data-message-hit={row.id} onClick={() => openHit(row)} className="flex w-full gap-3 rounded-md p-2 text-left hover:bg-accent">
                  <UserAvatar user={{ name: row.sender?.name ?? "", profile_picture: row.sender?.photo }} size="md" disableTooltip skipIdentityLookup />
                  <span className="flex min-w-0 flex-1 flex-col gap-0.5">
                    <span className="flex flex-wrap items-center gap-2 text-xs text-muted-foreground">
                      <span className="font-medium text-foreground">{row.sender?.name || t("unknown_sender", "Desconhecido")}</span>
                      <span>{chatLabel(row)}</span>
                      <span>{timeOf(row.created_at)}</span>
                    </span>
                    <Excerpt text={hitText(row)} search={searched} />
                  </span>
                </button>
              </li>
            ))}
          </ul>
        )}
        {more && <p className="mt-3 text-xs text-muted-foreground">{t("chat_page.search.more_exist", "Há mais resultados do que os mostrados; refine a busca.")}</p>}
        {shown.last > 1 && (
          <nav data-slot="search-pages" aria-label={t("chat_page.search.pages", "Páginas")} className="mt-4 flex items-center justify-center gap-1">
            {searchPageNumbers(shown.page, shown.last).map((entry, index) =>
              entry === "gap" ? (
                <span key={`gap-${index}`} className="px-2 text-muted-foreground">
                  …
                </span>
              ) : (
                <button
                  key={entry}
                  type="button"
                  aria-current={entry === shown.page ? "page" : undefined}
                  onClick={() => setPage(entry)}
                  className={cn("min-w-8 rounded-md px-2 py-1 text-sm", entry === shown.page ? "bg-primary text-primary-foreground" : "hover:bg-accent")}
                >
                  {entry}
                </button>
              ),
            )}
          </nav>
        )}
      </div>
    </div>
  );
}
