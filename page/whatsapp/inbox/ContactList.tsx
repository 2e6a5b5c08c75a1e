import { AlertCircle, Check, CheckCheck, Clock, Filter } from "lucide-react";
import { memo, useEffect, useRef } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { i18n } from "../../core/translations";
import { cn, ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuTrigger, DropdownMenu, DropdownMenuCheckboxItem, DropdownMenuContent, DropdownMenuTrigger } from "../../core/ui";
import { useConversationStatusControl } from "../lead/useConversationStatusControl";
import { WpCardStatusPill } from "../lead/WpCardStatusPill";
import { WpColumnChip } from "../lead/WpColumnChip";
import { WpResponsiblePicker, type WpPerson } from "../lead/WpResponsiblePicker";
import { wpInitials, type WpContact } from "../api/wp-records";
import { prefetchWpContactMessages } from "../api/wp-queries";
import type { WpRowData } from "./contact-rows";

export type ContactFilter = "all" | "open" | "resolved";

const FILTERS: Array<[ContactFilter, string]> = [
  ["all", "Todos"],
  ["open", "Abertos"],
  ["resolved", "Fechados"],
];

interface ContactListProps {
  rows: Array<{ row: WpContact; data: WpRowData; environmentId: string | null }>;
  selectedId: string | null;
  loading: boolean;
  filter: ContactFilter;
  onFilter: (filter: ContactFilter) => void;
  search: string;
  onSearch: (search: string) => void;
  onSelect: (id: string) => void;
  hasMore: boolean;
  onMore: () => void;
  actions: RowActions;
}

function RowMark({ mark }: { mark: WpRowData["mark"] }) {
  switch (mark) {
    case "failed":
      return <AlertCircle className="size-3.5 text-destructive" aria-label="Falha" />;
    case "pending":
      return <Clock className="size-3.5" aria-label="Enviando" />;
    case "sent":
      return <Check className="size-3.5" aria-label="Enviada" />;
    case "delivered":
      return <CheckCheck className="size-3.5" aria-label="Entregue" />;
    case "read":
      return <CheckCheck className="size-3.5 text-sky-500" aria-label="Lida" />;
    default:
      return null;
  }
}

/** What the list needs of the page to act on a row. */
export interface RowActions {
  /** The caller's role in the row's environment reaches comment / edit. */
  roleOf: (environmentId: string | null) => { comment: boolean; edit: boolean };
  environmentName: (environmentId: string | null) => string;
  onOpenDetails: (row: WpContact) => void;
  onOpenCard: (row: WpContact) => void;
}

const responsiblePeople = (row: WpContact): WpPerson[] => {
  const lists = [row.responsibles, row.responsable].filter(Array.isArray) as Array<Array<Record<string, unknown>>>;
  const seen = new Set<number>();
  return (lists[0] ?? []).flatMap((entry) => {
    const id = Number(entry.user_id ?? entry.id);
    if (!id || seen.has(id)) return [];
    seen.add(id);
    return [{ id, name: String(entry.name ?? ""), icon_color: (entry.icon_color as string | null | undefined) ?? null }];
  });
};

const ContactRow = memo(function ContactRow({
  row,
  data,
  environmentId,
  selected,
  onSelect,
  onHover,
  actions,
}: {
  row: WpContact;
  data: WpRowData;
  environmentId: string | null;
  selected: boolean;
  onSelect: (id: string) => void;
  onHover: (row: WpContact) => void;
  actions: RowActions;
}) {
  const column = row.column;
  const role = actions.roleOf(environmentId);
  const conversation = row.active_conversation;
  const status = useConversationStatusControl({
    numberId: conversation?.wp_number_id,
    conversationId: conversation?.id,
    cardId: row.card_id as string | number | undefined,
    environmentId,
    contactId: row.id,
  });
  const resolved = conversation?.status === "resolved";
  const cardId = row.card_id as string | number | null | undefined;
  const hasLeadChips = Boolean(column?.name) && !row.card_deleted;
  return (
    <ContextMenu>
      <ContextMenuTrigger asChild>
        <div className={cn("border-b hover:bg-muted", selected && "bg-muted")} data-contact-row={row.id}>
          <button
            type="button"
            data-contact-id={row.id}
            onClick={() => onSelect(row.id)}
            onMouseEnter={() => onHover(row)}
            aria-current={selected ? "true" : undefined}
            className="flex w-full items-center gap-3 px-3 pt-2 pb-1 text-left"
          >
            <span className="flex size-9 shrink-0 items-center justify-center rounded-full bg-emerald-600 text-xs font-semibold text-white">{wpInitials(row.name)}</span>
            <span className="min-w-0 flex-1">
              {row.card_deleted ? <span className="mb-0.5 inline-block rounded bg-destructive/10 px-1.5 text-[10px] text-destructive">Excluído</span> : null}
              <span className="flex items-center gap-2">
                <span className="flex-1 truncate font-medium">{row.name || "Sem Nome"}</span>
                <span className="shrink-0 text-[11px] text-muted-foreground">{data.time}</span>
              </span>
              <span className="flex items-center gap-1 text-xs text-muted-foreground">
                <RowMark mark={data.mark} />
                <span className={cn("flex-1 truncate", data.isSystemPreview && "italic")}>{data.preview}</span>
                {row.unreadcount > 0 && (
                  <span className="rounded-full bg-emerald-600 px-1.5 text-xs text-white" aria-label={i18n.t("wp_unread", { count: row.unreadcount, defaultValue_one: "{{count}} não lida", defaultValue_other: "{{count}} não lidas" })} data-testid="wp-unread">
                    {row.unreadcount}
                  </span>
                )}
              </span>
            </span>
          </button>
          {hasLeadChips && (
            <div className="flex items-center gap-1.5 pb-2 pl-15 text-[11px] text-muted-foreground">
              <WpResponsiblePicker contactId={(row.card_uuid as string | undefined) ?? row.id} responsableUsers={responsiblePeople(row)} environmentId={environmentId} disabled={!role.comment} />
              <WpCardStatusPill status={row.card_status} contactId={cardId ?? row.id} disabled={!role.comment} />
              <WpColumnChip
                cardId={Number(cardId) || null}
                environmentId={Number(environmentId) || null}
                environmentName={actions.environmentName(environmentId)}
                column={column}
                deleted={row.card_deleted}
                canMove={role.edit}
                selected={selected}
              />
            </div>
          )}
        </div>
      </ContextMenuTrigger>
      <ContextMenuContent>
        <ContextMenuItem onSelect={() => actions.onOpenDetails(row)}>Abrir detalhes</ContextMenuItem>
        {row.card_uuid ? <ContextMenuItem onSelect={() => actions.onOpenCard(row)}>Abrir card completo</ContextMenuItem> : null}
        <ContextMenuItem disabled={!conversation?.id || !role.comment || status.isPending} onSelect={resolved ? status.handleReopen : status.handleEnd}>
          {resolved ? "Reabrir conversa" : "Encerrar conversa"}
        </ContextMenuItem>
      </ContextMenuContent>
    </ContextMenu>
  );
});

/** The conversation list: filter, search, rows, and the next page when its end comes into view. */
export function ContactList(props: ContactListProps) {
  const client = useQueryClient();
  const sentinel = useRef<HTMLDivElement>(null);
  const { hasMore, onMore } = props;
  useEffect(() => {
    const target = sentinel.current;
    if (!target || !hasMore) return;
    const observer = new IntersectionObserver((entries) => entries.some((entry) => entry.isIntersecting) && onMore(), { threshold: 0.1 });
    observer.observe(target);
    return () => observer.disconnect();
  }, [hasMore, onMore]);
  const environmentOf = new Map(props.rows.map(({ row, environmentId }) => [row.id, environmentId]));
  const hover = (row: WpContact) => prefetchWpContactMessages(client, environmentOf.get(row.id), row.id);

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="flex items-center gap-2 border-b p-2">
        <input
          type="search"
          className="flex-1 rounded-md border bg-background px-3 py-1.5 text-sm"
          placeholder="Buscar conversa ou ambiente"
          aria-label="Buscar conversa ou ambiente"
          value={props.search}
          onChange={(event) => props.onSearch(event.target.value)}
        />
        <DropdownMenu>
          <DropdownMenuTrigger
            aria-label="Filtrar conversas"
            className={cn("rounded-md p-1.5 hover:bg-muted", props.filter !== "open" && "bg-emerald-100 text-emerald-700 dark:bg-emerald-900")}
          >
            <Filter className="size-4" />
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            {FILTERS.map(([value, label]) => (
              <DropdownMenuCheckboxItem key={value} checked={props.filter === value} onCheckedChange={() => props.onFilter(value)}>
                {label}
              </DropdownMenuCheckboxItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
      <nav className="min-h-0 flex-1 overflow-y-auto" aria-label="Conversas">
        {props.loading && props.rows.length === 0 ? (
          <p className="p-4 text-sm text-muted-foreground">Carregando conversas...</p>
        ) : props.rows.length === 0 ? (
          <p className="p-4 text-sm text-muted-foreground">Nenhuma conversa encontrada.</p>
        ) : (
          props.rows.map(({ row, data, environmentId }) => (
            <ContactRow key={row.id} row={row} data={data} environmentId={environmentId} selected={row.id === props.selectedId} onSelect={props.onSelect} onHover={hover} actions={props.actions} />
          ))
        )}
        <div ref={sentinel} className="h-1" aria-hidden />
      </nav>
    </div>
  );
}
