import { useCallback, useDeferredValue, useEffect, useMemo, useState } from "react";
import { Settings } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Link, useNavigate } from "react-router";
import { useAuth } from "../../auth";
import { EnvironmentViewTabs } from "../../board";
import { useTaskDetails } from "../../cards";
import { useEnterpriseContext, useEnterpriseRole } from "../../companies";
import { ApiError } from "../../core/api";
import { useDebounce } from "../../core/hooks";
import { cn } from "../../core/ui";
import { hasMinRole, isOnlyMember, useEnvironmentContext, useEnvironmentsQuery, type Environment } from "../../environments";
import { MainContentLayout } from "../../layout";
import { normalizeWpContact, type WpContact } from "../api/wp-records";
import { useWhatsAppNumbers, useWpContactMessages, useWpContacts } from "../api/wp-queries";
import type { LocalSentMessages, SentQuote } from "../thread/thread-merge";
import { ContactList, type ContactFilter, type RowActions } from "./ContactList";
import { isResponsible, rankContacts, rowEnvironmentId, wpContactRowData } from "./contact-rows";
import { useWpInboxRoute } from "./useWpInboxRoute";
import { NoNumberConnected, WpDetailsPanel, WpProfilePanel, type SidePanel } from "./WpSidePanels";
import { WpThread } from "./WpThread";

const SEARCH_DEBOUNCE_MS = 400;

/** The contact of a thread the list does not hold, from the thread's first page. */
function useContactFromThread(contactId: string | null, environmentId: string | null, onUnavailable: () => void): WpContact | null {
  const thread = useWpContactMessages(contactId ? environmentId : null, contactId);
  const refused = thread.error instanceof ApiError && (thread.error.status === 403 || thread.error.status === 404);
  useEffect(() => {
    if (contactId && refused) onUnavailable();
  }, [contactId, refused, onUnavailable]);
  const data = thread.data?.pages[0]?.data;
  if (!contactId || !data?.contact) return null;
  return normalizeWpContact({
    id: data.contact.id,
    name: data.contact.name,
    phone: data.contact.phone,
    profile_picture: data.contact.profile_picture,
    card_id: data.card?.id,
    card_uuid: data.card?.uuid,
    card_deleted_at: data.card?.deleted_at,
    pipeline: data.card?.pipeline ?? null,
    environment: environmentId ? { id: environmentId } : null,
    active_conversation: data.conversation_id ? { id: String(data.conversation_id), wp_number_id: String(data.number_id ?? "") } : null,
  });
}

const roleOf = (environment: Environment | undefined) => environment?.user_permission?.role_environment ?? environment?.role_environment;

/** The WhatsApp inbox of the company or of one environment: contacts, the selected thread and its side panels. */
function Inbox() {
  const { enterprise } = useEnterpriseContext();
  const { environment: routeEnvironment } = useEnvironmentContext();
  const { user } = useAuth();
  const { isMember } = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const navigate = useNavigate();
  const environments = useEnvironmentsQuery(enterprise?.id);
  const route = useWpInboxRoute({ companyUuid: enterprise?.uuid, environments: environments.data ?? undefined });
  const onEnvironmentRoute = Boolean(route.environmentUuid);
  const currentEnvironment = onEnvironmentRoute && routeEnvironment?.uuid === route.environmentUuid ? routeEnvironment : null;
  const taskDetails = useTaskDetails();

  const [filter, setFilter] = useState<ContactFilter>("open");
  const [search, setSearch] = useState("");
  const serverSearch = useDebounce(search, SEARCH_DEBOUNCE_MS);
  const numbers = useWhatsAppNumbers();
  const contacts = useWpContacts(filter, serverSearch);
  // The open panel belongs to the contact it was opened for; another selection closes it.
  const [panelOf, setPanelOf] = useState<{ contactId: string | null; panel: SidePanel }>({ contactId: null, panel: null });
  const [localSent, setLocalSent] = useState<LocalSentMessages>({});
  const [sentQuotes] = useState(() => ({ current: new Map<string, SentQuote>() }));

  const environmentsById = useMemo(() => new Map((environments.data ?? []).map((env) => [String(env.id), env])), [environments.data]);
  const defaultNumber = useMemo(() => numbers.data?.find((number) => number.status === "connected") ?? numbers.data?.[0], [numbers.data]);
  const numberEnvironment = useCallback(
    (row: WpContact | undefined) => {
      const number = numbers.data?.find((candidate) => String(candidate.id) === String(row?.active_conversation?.wp_number_id ?? "")) ?? defaultNumber;
      return number ? String(number.environment_id) : null;
    },
    [numbers.data, defaultNumber],
  );
  const environmentOfRow = useCallback((row: WpContact) => rowEnvironmentId(row) ?? numberEnvironment(row), [numberEnvironment]);

  const userId = Number(user?.id ?? 0);
  const deferredSearch = useDeferredValue(search);
  const rows = useMemo(() => {
    const all = contacts.data?.pages.flatMap((page) => page.data) ?? [];
    const scoped = all.filter((row) => {
      const environmentId = environmentOfRow(row);
      if (currentEnvironment && environmentId !== String(currentEnvironment.id)) return false;
      // In an environment open to its members only, a company member sees the leads that name him responsible.
      const environment = environmentId ? environmentsById.get(environmentId) : undefined;
      return !(isMember && environment && isOnlyMember({ only_member: environment.only_member }) && !isResponsible(row, userId));
    });
    return rankContacts(scoped, deferredSearch, (row) => String(environmentsById.get(environmentOfRow(row) ?? "")?.name ?? "")).map((row) => ({
      row,
      environmentId: currentEnvironment ? String(currentEnvironment.id) : environmentOfRow(row),
      data: wpContactRowData(row, localSent[row.id]),
    }));
  }, [contacts.data, environmentOfRow, currentEnvironment, environmentsById, isMember, userId, deferredSearch, localSent]);

  // The selection stays on screen when a search or filter leaves it out of the list: the last row seen of it,
  // else a contact made from its thread page.
  const listed = rows.find((entry) => entry.row.id === route.contactId);
  const [seenRows] = useState(() => new Map<string, { row: WpContact; environmentId: string | null }>());
  if (listed) seenRows.set(listed.row.id, listed);
  const guessEnvironment = currentEnvironment ? String(currentEnvironment.id) : numberEnvironment(undefined);
  const fromThread = useContactFromThread(
    listed || !route.contactId || seenRows.has(route.contactId) || contacts.isLoading ? null : route.contactId,
    guessEnvironment,
    route.unavailable,
  );
  const kept = route.contactId ? seenRows.get(route.contactId) : undefined;
  const selected = listed ?? kept ?? (fromThread ? { row: fromThread, environmentId: guessEnvironment } : undefined);
  const selectedEnvironmentId = selected?.environmentId ?? null;
  const checkEnvironment = currentEnvironment ? String(currentEnvironment.id) : (selectedEnvironmentId ?? numberEnvironment(selected?.row));
  const available = (numbers.data ?? []).some((number) => number.status === "connected" && String(number.environment_id) === checkEnvironment);
  const threadNumber = numbers.data?.find((number) => String(number.id) === String(selected?.row.active_conversation?.wp_number_id ?? defaultNumber?.id ?? ""));
  const attendantName = threadNumber?.send_attendant_name ? (user?.name?.trim() ?? null) : null;
  const threadEnvironment = selectedEnvironmentId ? environmentsById.get(selectedEnvironmentId) : undefined;
  const canComment = hasMinRole(roleOf(currentEnvironment ?? threadEnvironment), "comment");

  const panel = panelOf.contactId === route.contactId ? panelOf.panel : null;
  const setPanel = (next: SidePanel) => setPanelOf({ contactId: route.contactId, panel: next });

  const cardUuid = typeof selected?.row.card_uuid === "string" ? selected.row.card_uuid : null;
  const openCard = cardUuid ? () => taskDetails.openTask(cardUuid, selected?.row.name, undefined, selected?.row.card_deleted) : undefined;
  const closePanel = useCallback(() => setPanelOf({ contactId: null, panel: null }), []);

  const rowActions: RowActions = useMemo(
    () => ({
      roleOf: (environmentId) => {
        const role = roleOf(environmentId ? environmentsById.get(environmentId) : undefined);
        return { comment: hasMinRole(role, "comment"), edit: hasMinRole(role, "edit") };
      },
      environmentName: (environmentId) => String(environmentId ? (environmentsById.get(environmentId)?.name ?? "") : ""),
      onOpenDetails: (row) => {
        route.select(row.id);
        setPanelOf({ contactId: row.id, panel: "details" });
      },
      onOpenCard: (row) => {
        if (typeof row.card_uuid === "string") taskDetails.openTask(row.card_uuid, row.name, undefined, row.card_deleted);
      },
    }),
    [environmentsById, route, taskDetails],
  );

  const loading = numbers.isLoading || (contacts.isLoading && !contacts.data);
  let pane;
  if (loading) pane = <p className="m-auto text-sm text-muted-foreground">Carregando...</p>;
  else if (!available)
    pane = <NoNumberConnected isMember={isMember} onConnect={() => void navigate(`/c/${enterprise?.uuid ?? ""}/settings/whatsapp`)} />;
  else
    pane = (
      <div className="relative flex min-h-0 flex-1">
        <div className={cn("flex w-80 shrink-0 flex-col border-r max-md:w-full", selected && "max-md:hidden")}>
          <ContactList
            rows={rows}
            selectedId={route.contactId}
            loading={contacts.isLoading}
            filter={filter}
            onFilter={setFilter}
            search={search}
            onSearch={setSearch}
            onSelect={route.select}
            hasMore={Boolean(contacts.hasNextPage)}
            onMore={() => void contacts.fetchNextPage()}
            actions={rowActions}
          />
        </div>
        {selected && enterprise ? (
          <div className="flex min-h-0 flex-1 flex-col">
            <button type="button" className="border-b p-2 text-left text-sm md:hidden" onClick={route.clearSelection}>
              ← Voltar para conversas
            </button>
            <WpThread
              key={selected.row.id}
              enterpriseId={enterprise.id}
              contact={selected.row}
              environmentId={selected.environmentId}
              fallbackNumberId={defaultNumber?.id ?? null}
              attendantName={attendantName}
              canComment={canComment}
              canReact={threadNumber?.provider === "waha" && threadNumber.status === "connected"}
              localSent={localSent}
              setLocalSent={setLocalSent}
              sentQuotes={sentQuotes}
              pendingJump={route.pendingJump}
              onJumped={route.messageJumped}
              onUnavailable={route.unavailable}
              onOpenProfile={() => setPanel("profile")}
              onToggleDetails={() => setPanel(panel === "details" ? null : "details")}
            />
          </div>
        ) : (
          <p className="m-auto text-sm text-muted-foreground max-md:hidden">Selecione uma conversa para começar</p>
        )}
        {selected && panel === "details" && <WpDetailsPanel cardUuid={cardUuid} readOnly={selected.row.card_deleted} onClose={closePanel} onOpenCard={openCard} />}
        {selected && panel === "profile" && <WpProfilePanel contact={selected.row} onClose={closePanel} onOpenCard={openCard} />}
      </div>
    );

  return pane;
}

const COMPANY_TABS = ["Oportunidades", "Lista", "Calendário", "WhatsApp"];

/** The inbox in its frame: the company's "Atendimento" pseudo-environment, or the environment's own views. */
export default function WhatsAppWebPage() {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const { enterprise } = useEnterpriseContext();
  const onEnvironment = useWpInboxRoute({ companyUuid: enterprise?.uuid, environments: undefined }).environmentUuid;
  const title = onEnvironment ? `${environment?.name || "Ambiente"} | Vorn` : "WhatsApp | Vorn";
  return (
    <MainContentLayout
      documentTitle={title}
      hideSearch
      disablePaddingX
      contentClassName="flex flex-col overflow-hidden lg:py-0"
      headerRightContent={
        onEnvironment && enterprise ? (
          <Link to={`/c/${enterprise.uuid}/e/${onEnvironment}/settings/whatsapp`} className="rounded-md px-2 py-1 text-sm hover:bg-muted" aria-label="Configurações do WhatsApp">
            <Settings className="size-4" />
          </Link>
        ) : undefined
      }
      headerTitle={
        onEnvironment ? (
          <span className="font-semibold">{environment?.name || "Ambiente"}</span>
        ) : (
          <span className="flex items-center gap-2 font-semibold">
            <span className="size-3 rounded-full" style={{ backgroundColor: "#10b981" }} />
            Atendimento
          </span>
        )
      }
      tabsContent={
        onEnvironment ? (
          <EnvironmentViewTabs />
        ) : (
          <div role="tablist" aria-label={t("view_tabs", "Visualizações")} className="flex gap-1">
            {COMPANY_TABS.map((label) => (
              <span key={label} role="tab" aria-selected={label === "WhatsApp"} className={cn("rounded-md px-3 py-1 text-sm", label === "WhatsApp" ? "bg-muted font-medium" : "text-muted-foreground")}>
                {label}
              </span>
            ))}
          </div>
        )
      }
    >
      <Inbox />
    </MainContentLayout>
  );
}
