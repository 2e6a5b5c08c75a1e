import { useQuery } from "@tanstack/react-query";
import { Search, X } from "lucide-react";
import { useVirtualizer } from "@tanstack/react-virtual";
import { useEffect, useMemo, useRef, useState, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { environmentMembersKey, getEnvironmentMembers, useTaskDetails } from "../../cards";
import { useDebounce } from "../../core/hooks";
import { Avatar, AvatarFallback, AvatarGroup, AvatarImage, Badge, Button, cn, Input, LineTabs, LineTabsList, LineTabsTrigger, Spinner } from "../../core/ui";
import { TableBody, TableCell, TableContainer, TableHead, TableHeader, TableRow } from "../../core/ui";
import { usePipelinesList } from "../../environments";
import type { WpLead } from "../api/wp-admin-records";
import { wpErrorText } from "../api/wp-error-text";
import { useWpLeads } from "../api/wp-queries";
import { wpInitials } from "../api/wp-records";
import { formatPhone } from "../phone/format-phone";
import { LeadFiltersPopover } from "./LeadFiltersPopover";
import { LEAD_STATUSES } from "./lead-statuses";
import { activeLeadFilters, defaultLeadFilters, leadStamp, leadWireFilters, type LeadFilterState, type LeadTab } from "./lead-filters";

type Id = string | number;
const PER_PAGE = 30;
const TABS: ReadonlyArray<[LeadTab, string, string, "all" | "active" | "deleted"]> = [
  ["all", "all_text", "Todos", "all"],
  ["active", "wpp_leads_tab_active", "Ativos", "active"],
  ["deleted", "wpp_leads_tab_deleted", "Excluídos", "deleted"],
];

/** A lead row's height before it is measured. */
const ROW_ESTIMATE_PX = 53;

/** Calls `onVisible` when the returned element comes within 200 px of the scroll box's view. */
function useSentinel(box: RefObject<HTMLDivElement | null>, onVisible: () => void) {
  const ref = useRef<HTMLDivElement | null>(null);
  const latest = useRef(onVisible);
  useEffect(() => {
    latest.current = onVisible;
  });
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const observer = new IntersectionObserver((entries) => entries.some((entry) => entry.isIntersecting) && latest.current(), { root: box.current, rootMargin: "200px" });
    observer.observe(element);
    return () => observer.disconnect();
  }, [box]);
  return ref;
}

/** The leads that came in through the number, in its environment, filtered, searched and paged as the list scrolls. */
export function WpLeadsTab({ numberId, environmentId, environmentUuid }: { numberId: Id; environmentId: number | null; environmentUuid: string | null }) {
  const { t } = useTranslation();
  const [today] = useState(() => new Date());
  const [state, setState] = useState<LeadFilterState>(() => defaultLeadFilters(today));
  const search = useDebounce(state.search, 400);
  const filters = useMemo(() => leadWireFilters({ ...state, search }), [state, search]);
  const leads = useWpLeads(numberId, filters, PER_PAGE, environmentUuid);
  const columns = usePipelinesList(environmentId);
  const members = useQuery({ queryKey: environmentMembersKey(environmentId ?? undefined), queryFn: () => getEnvironmentMembers(environmentId!), enabled: environmentId !== null });
  const box = useRef<HTMLDivElement | null>(null);
  const sentinel = useSentinel(box, () => {
    if (leads.hasNextPage && !leads.isFetchingNextPage && !leads.isFetching) void leads.fetchNextPage();
  });

  const pages = leads.data?.pages ?? [];
  const rows = useMemo(() => (leads.data?.pages ?? []).flatMap((page) => page.data.leads), [leads.data]);
  // thousands of leads stay cheap to scroll: only the rows near the view are drawn
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({ count: rows.length, getScrollElement: () => box.current, estimateSize: () => ROW_ESTIMATE_PX, overscan: 12 });
  const shown = virtualizer.getVirtualItems();
  const above = shown[0]?.start ?? 0;
  const below = shown.length > 0 ? virtualizer.getTotalSize() - shown[shown.length - 1]!.end : 0;
  const counts = pages[0]?.data.counts;
  const filtered = activeLeadFilters(state, today) > 0 || state.search.trim() !== "";

  let body;
  if (leads.isPending) body = <Spinner className="mx-auto size-6" />;
  else if (leads.isError) body = <p className="text-sm text-destructive">{wpErrorText(leads.error) ?? t("something_went_wrong", "Algo deu errado. Tente novamente mais tarde.")}</p>;
  else if (rows.length === 0)
    body = (
      <p className="rounded-lg border p-8 text-center text-sm text-muted-foreground">
        {filtered ? t("wpp_leads_no_results", "Nenhum lead encontrado com esses filtros.") : t("wpp_leads_empty", "Nenhum lead captado no período.")}
      </p>
    );
  else
    body = (
      // only some rows are drawn: the row count tells assistive technology (and tests) how many there are
      <TableContainer data-testid="wp-leads-table" aria-rowcount={rows.length + 1}>
        <TableHeader>
          <TableRow>
            <TableHead>{t("wpp_leads_col_lead", "Lead")}</TableHead>
            <TableHead>{t("wpp_leads_col_contact", "Contato")}</TableHead>
            <TableHead>{t("wpp_leads_col_column", "Coluna")}</TableHead>
            <TableHead>{t("wpp_leads_col_status", "Status")}</TableHead>
            <TableHead>{t("responsible_text", "Responsáveis")}</TableHead>
            <TableHead>{t("wpp_leads_col_created", "Criação")}</TableHead>
            <TableHead>{t("wpp_leads_col_last_message", "Última mensagem")}</TableHead>
          </TableRow>
        </TableHeader>
        <TableBody>
          {above > 0 && <tr aria-hidden style={{ height: above }} />}
          {shown.map((item) => {
            const lead = rows[item.index]!;
            return <LeadRow key={`${lead.phone}-${lead.card?.id ?? item.index}`} lead={lead} index={item.index} measure={virtualizer.measureElement} />;
          })}
          {below > 0 && <tr aria-hidden style={{ height: below }} />}
        </TableBody>
      </TableContainer>
    );

  return (
    <section className="flex flex-col gap-4" data-testid="wp-leads-tab">
      <div>
        <h2 className="text-lg font-semibold">{t("wpp_leads_title", "Captados pelo WhatsApp")}</h2>
        <p className="text-sm text-muted-foreground">{t("wpp_leads_subtitle", "Leads que entraram por este número.")}</p>
      </div>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <LineTabs value={state.tab} onValueChange={(tab) => setState({ ...state, tab: tab as LeadTab })}>
          <LineTabsList>
            {TABS.map(([tab, key, text, count]) => (
              <LineTabsTrigger key={tab} value={tab}>
                {t(key, text)}
                {counts && <span className="ml-1 text-xs text-muted-foreground">{counts[count]}</span>}
              </LineTabsTrigger>
            ))}
          </LineTabsList>
        </LineTabs>
        <div className="flex items-center gap-2">
          <LeadSearch value={state.search} onChange={(value) => setState((current) => ({ ...current, search: value }))} />
          <LeadFiltersPopover state={state} today={today} options={{ columns: columns.data ?? [], members: members.data ?? [] }} onChange={setState} />
        </div>
      </div>
      <div ref={box} data-slot="wp-leads-scroll" className="max-h-[calc(100vh-18rem)] min-h-48 overflow-y-auto">
        {body}
        <div ref={sentinel} aria-hidden className="h-px" />
        {leads.isFetchingNextPage && <p className="text-center text-sm text-muted-foreground">{t("wpp_leads_loading_more", "Carregando mais...")}</p>}
      </div>
    </section>
  );
}

/** A button that opens the search field; Escape, a press outside while empty, or the clear button close it. */
function LeadSearch({ value, onChange }: { value: string; onChange: (value: string) => void }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(value !== "");
  const box = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    if (!open) return;
    const away = (event: PointerEvent) => {
      if (value === "" && box.current && !box.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", away);
    return () => document.removeEventListener("pointerdown", away);
  }, [open, value]);
  if (!open)
    return (
      <Button variant="outline" size="icon-sm" aria-label={t("wpp_leads_search_placeholder", "Buscar por nome ou telefone")} onClick={() => setOpen(true)}>
        <Search className="size-4" />
      </Button>
    );
  return (
    <div ref={box} className="flex items-center gap-1">
      <Input
        autoFocus
        className="h-8 w-56"
        value={value}
        placeholder={t("wpp_leads_search_placeholder", "Buscar por nome ou telefone")}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={(event) => event.key === "Escape" && setOpen(false)}
      />
      <Button
        variant="ghost"
        size="icon-sm"
        aria-label={t("clear_text", "Limpar")}
        onClick={() => {
          onChange("");
          setOpen(false);
        }}
      >
        <X className="size-4" />
      </Button>
    </div>
  );
}

function LeadRow({ lead, index, measure }: { lead: WpLead; index: number; measure: (element: Element | null) => void }) {
  const { t } = useTranslation();
  const { openTask } = useTaskDetails();
  const card = lead.card;
  const deleted = Boolean(card?.deleted_at);
  const status = LEAD_STATUSES.find(([value]) => value === card?.status);
  const people = card?.responsable ?? [];
  return (
    <TableRow ref={measure} data-index={index} aria-rowindex={index + 2} className={cn(deleted && "opacity-60")} data-lead-phone={lead.phone}>
      <TableCell>
        <div className="flex items-center gap-2">
          <Avatar className="size-8">
            {lead.photo && <AvatarImage src={lead.photo} alt="" />}
            <AvatarFallback>{wpInitials(lead.name)}</AvatarFallback>
          </Avatar>
          {card?.uuid ? (
            <button
              type="button"
              className="font-medium hover:underline"
              title={deleted ? t("deleted_text", "Excluído") : t("wpp_leads_open_card", "Abrir card")}
              onClick={() => openTask(card.uuid, card.name || lead.name)}
            >
              {lead.name}
            </button>
          ) : (
            <span className="font-medium">{lead.name}</span>
          )}
          {deleted && <Badge variant="secondary">{t("deleted_text", "Excluído")}</Badge>}
        </div>
      </TableCell>
      <TableCell>{formatPhone(lead.phone) || "—"}</TableCell>
      <TableCell>
        {card?.pipeline ? (
          <span className="flex items-center gap-2">
            <span className="size-2.5 rounded-full" style={{ backgroundColor: card.pipeline.color ?? "#a1a1aa" }} />
            {card.pipeline.name}
          </span>
        ) : (
          t("wpp_leads_no_pipeline", "Sem coluna")
        )}
      </TableCell>
      <TableCell>
        {status ? (
          <Badge style={{ backgroundColor: status[3] }} className="text-white">
            {t(status[1], status[2])}
          </Badge>
        ) : (
          "—"
        )}
      </TableCell>
      <TableCell>
        {people.length === 0 ? (
          "—"
        ) : (
          <span className="flex items-center gap-2">
            <AvatarGroup>
              {people.map((person) => (
                <Avatar key={person.id} className="size-6">
                  {person.profile_photo_path && <AvatarImage src={person.profile_photo_path} alt="" />}
                  <AvatarFallback style={person.color ? { backgroundColor: person.color } : undefined}>{person.letter || wpInitials(person.name)}</AvatarFallback>
                </Avatar>
              ))}
            </AvatarGroup>
            {people.length === 1 && <span>{people[0]!.name}</span>}
          </span>
        )}
      </TableCell>
      <TableCell>{leadStamp(lead.created_at ?? card?.created_at) ?? "—"}</TableCell>
      <TableCell>{leadStamp(lead.last_message_at) ?? "—"}</TableCell>
    </TableRow>
  );
}
