// "Minhas tarefas": the caller's tasks across the company's environments,
// filtered, searched and sorted from the address, with links into the details.
import { CheckSquare, Plus } from "lucide-react";
import { useQueryStates } from "nuqs";
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useParams, useSearchParams } from "react-router";
import { useAuth } from "../../auth";
import { openCreateTaskDialog, openMoveCard, priorityOptions, TaskTemplatesSplitButton, useEnvironmentTaskTemplates, useTaskDetails } from "../../cards";
import { useEnterpriseContext, useEnterpriseMembers } from "../../companies";
import { Button } from "../../core/ui";
import { useEnvironmentContext, useFoldersQuery } from "../../environments";
import {
  buildFilterSections,
  DATE_FILTER_COLORS,
  environmentMultiSelectFilter,
  FilterSectionBar,
  toggleOptionsFilter,
  useEnterpriseCardCreatorsQuery,
  type ColumnSummaryType,
  type FilterSection,
} from "../../grid";
import { MainContentLayout } from "../../layout";
import { DEFAULT_STATUS, filterWrite, hasActiveInboxFilters, inboxParsers, inboxRequest, inboxSignature, isInboxParam, resetWrite, resolveCreator, storageKey, type InboxState } from "./inbox-filters";
import { useEnvironmentOptions, useTagOptions } from "./filter-options";
import { HIDEABLE_COLUMNS } from "./inbox-columns";
import { useFilterMemory } from "./inbox-memory";
import { inboxRows } from "./inbox-rows";
import { InboxGrid } from "./InboxGrid";
import type { InboxRow } from "./inbox-rows";
import { useInboxQuery } from "./use-inbox-query";

export default function MyTasksListPage() {
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  if (!user || !enterprise) return null;
  return <InboxView key={`${enterprise.id}:${user.id}`} companyId={enterprise.id} companyUuid={enterprise.uuid} userId={Number(user.id)} />;
}

const SEARCH_DELAY_MS = 300;
const INBOX_NAMES = Object.keys(inboxParsers);
const COLUMN_LABELS: Record<(typeof HIDEABLE_COLUMNS)[number], [key: string, label: string]> = {
  due_date: ["date_textth", "Data"],
  priority: ["priority_text", "Prioridade"],
  responsable: ["responsible_text", "Responsáveis"],
  path: ["environment_word", "Ambiente"],
};

interface Ids {
  companyId: number;
  companyUuid: string;
  userId: number;
}

function InboxView({ companyId, companyUuid, userId }: Ids) {
  const { t } = useTranslation();
  const params = useParams();
  const base = `/c/${params.enterprise_id ?? companyUuid}/my-tasks`;
  const [state, setState] = useQueryStates(inboxParsers, { history: "replace" });
  const filters = state as InboxState;
  const memoryKey = storageKey(companyId, userId);

  // Coming back with a clean address puts the last filters back, once per visit.
  const memory = useFilterMemory({ key: memoryKey, names: INBOX_NAMES, isParam: isInboxParam, state: filters, apply: (stored) => void setState(filterWrite(stored) as never) });

  // The search reaches the address a moment after the last keystroke.
  const searchTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(searchTimer.current), []);
  const onSearch = useCallback(
    (text: string) => {
      clearTimeout(searchTimer.current);
      searchTimer.current = setTimeout(() => void setState({ inbox_search: text.trim() === "" ? null : text }), SEARCH_DELAY_MS);
    },
    [setState],
  );
  const clearSearch = useCallback(() => {
    clearTimeout(searchTimer.current);
    void setState({ inbox_search: null });
  }, [setState]);

  const creators = useEnterpriseCardCreatorsQuery(companyUuid).data ?? [];
  const members = useEnterpriseMembers(companyId).data ?? [];
  const createdBy = resolveCreator(filters.inbox_created_by, creators, members.map((member) => ({ id: Number(member.user.id), uuid: typeof member.user.uuid === "string" ? member.user.uuid : undefined })));
  const request = useMemo(() => {
    const { page: _page, ...rest } = inboxRequest(filters, { userId, companyId, createdBy }, 1);
    return rest;
  }, [filters, userId, companyId, createdBy]);
  const query = useInboxQuery(request);
  const pages = useMemo(() => query.data?.pages ?? [], [query.data]);
  const rows = useMemo(() => inboxRows(pages, filters.inbox_search), [pages, filters.inbox_search]);

  const signature = inboxSignature(filters, createdBy);
  const [settled, setSettled] = useState<string | null>(null);
  if (!query.isFetching && query.data && settled !== signature) setSettled(signature);
  const showPlaceholder = query.isLoading || (query.isFetching && !query.isFetchingNextPage && settled !== signature);

  // which columns show and what each one's summary counts: the page's, so a new grid after a filter change keeps them
  const [columnVisibility, setColumnVisibility] = useState<Record<string, boolean>>({});
  const [columnSummaries, setColumnSummaries] = useState<Record<string, ColumnSummaryType>>({});
  const toggleColumn = useCallback((id: string, visible: boolean) => setColumnVisibility((now) => ({ ...now, [id]: visible })), []);
  const chooseSummary = useCallback((id: string, type: ColumnSummaryType) => setColumnSummaries((now) => ({ ...now, [id]: type })), []);

  const write = (next: Partial<InboxState>) => void setState(filterWrite(next) as never);
  const reset = () => {
    clearTimeout(searchTimer.current);
    memory.forget();
    void setState(resetWrite() as never);
  };

  const folders = useFoldersQuery(companyId, userId).data;
  const environmentOptions = useEnvironmentOptions(folders);
  const tagOptions = useTagOptions("mytasks", filters.inbox_environment);
  const [address] = useSearchParams();
  const openTask = address.get("open_task");
  const environmentUuidOf = useCallback(
    (row: InboxRow) => {
      const pivots = (row.card.card_pivots as { environment?: { uuid?: string } }[] | undefined) ?? [];
      const fromPivot = pivots.find((pivot) => pivot.environment?.uuid)?.environment?.uuid;
      if (fromPivot) return fromPivot;
      const all = folders ? [...folders.environments, ...folders.folders.flatMap((folder) => folder.environments)] : [];
      return all.find((environment) => environment.id === row.defaultEnvironmentId)?.uuid ?? null;
    },
    [folders],
  );

  const sortOptions = [
    { key: "priority_asc", label: `${t("priority_text", "Prioridade")} ↑`, order: "asc" as const, sortBy: "priority" },
    { key: "priority_desc", label: `${t("priority_text", "Prioridade")} ↓`, order: "desc" as const, sortBy: "priority" },
    { key: "due_date_asc", label: `${t("due_date", "Vencimento")} ↑`, order: "asc" as const, sortBy: "due_date" },
    { key: "due_date_desc", label: `${t("due_date", "Vencimento")} ↓`, order: "desc" as const, sortBy: "due_date" },
  ];

  const section: FilterSection = {
    search: { committedValue: filters.inbox_search, onChange: onSearch, onClear: clearSearch },
    sort: {
      options: sortOptions,
      order: filters.inbox_orderby,
      sortBy: filters.inbox_order,
      setOrder: (order) => void setState({ inbox_orderby: order || null }),
      setSortBy: (column) => void setState({ inbox_order: column || null }),
      hasActiveSort: filters.inbox_orderby !== "" || filters.inbox_order !== "",
    },
    hasActiveFilters: hasActiveInboxFilters(filters),
    onResetFilters: reset,
    columnVisibility: {
      label: t("columns_text", "Colunas"),
      columns: HIDEABLE_COLUMNS.map((id) => ({ id, label: t(COLUMN_LABELS[id][0], COLUMN_LABELS[id][1]) })),
      visibility: columnVisibility,
      onToggle: toggleColumn,
    },
    trailingActions: <InboxNewTask />,
    filters: buildFilterSections((key, fallback) => t(key, fallback), {
      before: [
        environmentMultiSelectFilter(
          "environment",
          t("my_tasks.list.filters.environments.label", "Ambientes"),
          t("my_tasks.list.filters.environments.all", "Todos os ambientes"),
          environmentOptions,
          filters.inbox_environment,
          (value) => {
            if (value.join(",") !== filters.inbox_environment.join(",")) write({ inbox_environment: value });
          },
        ),
      ],
      createdBy: {
        creators,
        value: filters.inbox_created_by || null,
        onChange: ((value: string | null) => write({ inbox_created_by: value ?? "" })) as never,
        label: t("my_tasks.list.filters.created_by.label", "Criado por"),
        allLabel: t("my_tasks.list.filters.created_by.all", "Todos"),
      },
      priority: {
        options: priorityOptions.map((o) => ({ name: o.value, key: o.key, color: o.color })),
        value: filters.inbox_priority,
        onChange: (value) => write({ inbox_priority: value }),
        label: t("my_tasks.list.filters.priority.label", "Prioridade"),
        allLabel: t("my_tasks.list.filters.priority.all", "Todas"),
      },
      dates: {
        items: [
          { key: "due", label: t("my_tasks.list.filters.due_date.label", "Vencimento"), color: DATE_FILTER_COLORS.due, from: filters.due_date_from, to: filters.due_date_to, onChange: (from, to) => write({ due_date_from: from, due_date_to: to }) },
          { key: "created", label: t("my_tasks.list.filters.created_date.label", "Criação"), color: DATE_FILTER_COLORS.created, from: filters.inbox_created_from, to: filters.inbox_created_to, onChange: (from, to) => write({ inbox_created_from: from, inbox_created_to: to }) },
          { key: "conclusion", label: t("my_tasks.list.filters.conclusion_date.label", "Conclusão"), color: DATE_FILTER_COLORS.conclusion, from: filters.inbox_conclusion_from, to: filters.inbox_conclusion_to, onChange: (from, to) => write({ inbox_conclusion_from: from, inbox_conclusion_to: to }) },
        ],
      },
      tags: { options: tagOptions, value: filters.inbox_tags, onChange: (value) => write({ inbox_tags: value }) },
      status: {
        value: filters.inbox_status,
        // the all entry, like an emptied list, shows pending and in progress again
        onChange: (value) => write({ inbox_status: value.length === 0 ? DEFAULT_STATUS : value }),
        label: t("my_tasks.list.filters.status.label", "Status"),
        allLabel: t("my_tasks.list.filters.status.all", "Todos"),
      },
      after: [
        toggleOptionsFilter("upcoming", t("my_tasks.list.filters.near_due.label", "Próximas do vencimento"), [
          { value: "", label: t("default_text", "Padrão") },
          { value: "yes", label: t("upcoming_text", "A vencer") },
          { value: "no", label: t("without_due_date", "Sem vencimento") },
        ], filters.upcoming, (value) => write({ upcoming: value })),
        toggleOptionsFilter("expired", t("my_tasks.list.filters.expired.label", "Vencidas"), [
          { value: "all", label: t("all_text", "Todas") },
          { value: "yes", label: t("yes_text", "Sim") },
          { value: "no", label: t("no_text", "Não") },
        ], filters.expired, (value) => write({ expired: value })),
        toggleOptionsFilter("view", t("my_tasks.list.filters.private.label", "Visibilidade"), [
          { value: "all", label: t("all_text", "Todas") },
          { value: "public", label: t("public", "Públicas") },
          { value: "private", label: t("private", "Privadas") },
        ], filters.inbox_private, (value) => write({ inbox_private: value })),
      ],
    }),
  };

  const tabs = [
    { href: `${base}/list`, label: t("List", "Lista") },
    { href: `${base}/calendar`, label: t("Calendar", "Calendário") },
    { href: `${base}/recurring`, label: t("recurring_tab", "Recorrentes") },
  ];

  return (
    <MainContentLayout
      documentTitle={t("my_tasks_text", "Minhas tarefas")}
      headerTitle={
        <span className="flex items-center gap-2">
          <CheckSquare className="size-5" />
          {t("my_tasks_text", "Minhas tarefas")}
        </span>
      }
      tabs={tabs}
      filterSection={<FilterSectionBar section={section} />}
    >
      <InboxTaskLinks rows={rows}>
        {(open) => (
          <InboxGrid
            key={signature}
            rows={rows}
            placeholder={showPlaceholder}
            hasNextPage={Boolean(query.hasNextPage)}
            loadingNext={query.isFetchingNextPage}
            failed={query.isError}
            companyUuid={companyUuid}
            activeCardUuid={openTask}
            scope={{ userId, enterpriseId: companyId, searchTerm: filters.inbox_search, request, totalCount: rows.length }}
            environmentUuidOf={environmentUuidOf}
            onNext={() => void query.fetchNextPage()}
            onRetry={() => void (pages.length === 0 ? query.refetch() : query.fetchNextPage())}
            onOpen={open}
            columnVisibility={columnVisibility}
            onColumnVisibilityChange={toggleColumn}
            columnSummaries={columnSummaries}
            onColumnSummaryChange={chooseSummary}
            onMoveRow={(row) => openMoveCard({ task: row.card, parentCardId: typeof row.card.parent_card_id === "number" ? row.card.parent_card_id : null })}
          />
        )}
      </InboxTaskLinks>
    </MainContentLayout>
  );
}

/**
 * The rows as the details' siblings for next and previous. The details follow
 * the address themselves: `?open_task=` becomes the open card, closing clears it.
 */
function InboxTaskLinks({ rows, children }: { rows: ReturnType<typeof inboxRows>; children: (open: (uuid: string, title: string) => void) => ReactNode }) {
  const { registerTaskSiblings, openTask } = useTaskDetails();
  const uuids = useMemo(() => rows.map((row) => row.uuid).filter(Boolean), [rows]);
  useEffect(() => registerTaskSiblings(uuids), [registerTaskSiblings, uuids]);
  useEffect(() => () => registerTaskSiblings([]), [registerTaskSiblings]);
  return <>{children(openTask)}</>;
}

/** The new-task button; with an environment current, its arrow offers that environment's task templates. */
function InboxNewTask() {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const openBlank = useCallback(() => openCreateTaskDialog(), []);
  const { templates, onMainClick } = useEnvironmentTaskTemplates({ environmentId: environment?.id, environmentName: environment?.name, openBlank });
  if (templates) return <TaskTemplatesSplitButton label={t("new_task", "Nova tarefa")} onClick={onMainClick} templates={templates} />;
  return (
    <Button type="button" size="sm" onClick={openBlank}>
      <Plus />
      {t("new_task", "Nova tarefa")}
    </Button>
  );
}
