// "Minhas tarefas" as a calendar: the caller's tasks across the company by due
// date in month, week or day grids under the filters of the bar, their
// recurring tasks drawn ahead, a drop moving a due date (keeping its time of
// day), a task created on a day, and on small screens the chosen day's agenda.
import type { DatesSetArg, DayCellContentArg, EventClickArg, EventContentArg, EventDropArg, SlotLaneContentArg } from "@fullcalendar/core";
import type { DateClickArg } from "@fullcalendar/interaction";
import FullCalendar from "@fullcalendar/react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { addDays, startOfDay } from "date-fns";
import { CalendarDays, Plus } from "lucide-react";
import { useQueryStates } from "nuqs";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import { useAuth } from "../../auth";
import {
  CalendarCreateButton,
  CalendarEventCard,
  CalendarToolbar,
  capPerDay,
  DayNumber,
  expandRecurrence,
  localDayKey,
  MonthAgendaList,
  optimisticEvent,
  slotTime,
  useCalendarGridOptions,
  useMonthAgenda,
  useOpenCalendarEvent,
  useRecurringItems,
  type CalendarEventInput,
  type CalendarEventProps,
  type CalendarViewKey,
} from "../../board";
import { CreateTaskModal, openCreateTaskDialog, priorityOptions, useUpdateDueDateMutation, writeHeld } from "../../cards";
import { useEnterpriseContext, useEnterpriseMembers } from "../../companies";
import { apiClient } from "../../core/api";
import { useIsMobile } from "../../core/sidebar";
import { Button } from "../../core/ui";
import { hasMinRole, useFoldersQuery, type Environment } from "../../environments";
import { buildFilterSections, environmentMultiSelectFilter, FilterSectionBar, toggleOptionsFilter, useEnterpriseCardCreatorsQuery, type FilterSection } from "../../grid";
import { getNavValue, MainContentLayout, setNavValue } from "../../layout";
import { useEnvironmentOptions, useTagOptions } from "../inbox/filter-options";
import { DEFAULT_STATUS, filterWrite, resolveCreator } from "../inbox/inbox-filters";
import { useFilterMemory } from "../inbox/inbox-memory";
import { CALENDAR_NAMES, calendarParsers, storedStart, calendarRequest, calendarResetWrite, calendarStorageKey, hasActiveCalendarFilters, isCalendarParam, type CalendarFilters } from "./calendar-filters";
import { useCalendarVisibility } from "./calendar-visibility";
import { colorOf, droppedDueDate, monthRange, parseGlobalEvents, personalProjections, serverEntries } from "./global-events";

const eventContent = (arg: EventContentArg) => <CalendarEventCard arg={arg} />;
const GLOBAL_FAMILY = ["calendar", "global"] as const;
const SEARCH_DELAY_MS = 300;

const viewKey = (companyId: number, userId: number) => `mytasks_calendar_view_${companyId}_${userId}`;
function readView(key: string): CalendarViewKey {
  try {
    const stored = sessionStorage.getItem(key);
    return stored === "timeGridWeek" || stored === "timeGridDay" ? stored : "dayGridMonth";
  } catch {
    return "dayGridMonth";
  }
}

export default function PersonalCalendarPage() {
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  if (!user || !enterprise) return null;
  return <PersonalCalendar key={`${enterprise.id}:${user.id}`} companyId={enterprise.id} companyUuid={enterprise.uuid} userId={Number(user.id)} />;
}

function PersonalCalendar({ companyId, companyUuid, userId }: { companyId: number; companyUuid: string; userId: number }) {
  const { t } = useTranslation();
  const params = useParams();
  const routeCompany = params.enterprise_id ?? companyUuid;
  const base = `/c/${routeCompany}/my-tasks`;
  const isMobile = useIsMobile();
  const calendar = useRef<FullCalendar>(null);
  const client = useQueryClient();
  const untitled = t("untitled_task", "Tarefa sem título");
  const [state, setState] = useQueryStates(calendarParsers, { history: "replace" });
  const filters = state as CalendarFilters;
  const search = filters.cal_search;
  const storedView = viewKey(companyId, userId);
  const dateKey = `caldate:${routeCompany}`;
  const [view, setView] = useState<CalendarViewKey>(() => readView(storedView));
  const [initialDate] = useState(() => storedStart(getNavValue(dateKey)));
  const [range, setRange] = useState(() => monthRange(initialDate ?? new Date()));
  const [rangeDates, setRangeDates] = useState<{ start: Date; end: Date } | null>(null);
  const [title, setTitle] = useState("");
  const [currentStart, setCurrentStart] = useState(() => initialDate ?? new Date());
  const [createAt, setCreateAt] = useState<Date | null>(null);
  const [creating, setCreating] = useState<CalendarEventInput[]>([]);
  const visibility = useCalendarVisibility(companyId);
  const folders = useFoldersQuery(companyId, userId).data;
  const environments = useMemo<Environment[]>(() => (folders ? [...folders.environments, ...folders.folders.flatMap((f) => f.environments)] : []), [folders]);
  const recurring = useRecurringItems(true);
  const updateDue = useUpdateDueDateMutation();
  const open = useOpenCalendarEvent();
  const gridOptions = useCalendarGridOptions(isMobile);

  // Coming back with a clean address puts the last filters back, once per visit.
  const memory = useFilterMemory({ key: calendarStorageKey(companyId, userId), names: CALENDAR_NAMES, isParam: isCalendarParam, state: filters, apply: (stored) => void setState(filterWrite(stored) as never) });
  const write = (next: Partial<CalendarFilters>) => void setState(filterWrite(next) as never);

  const creators = useEnterpriseCardCreatorsQuery(companyUuid).data ?? [];
  const members = useEnterpriseMembers(companyId).data ?? [];
  const createdBy = resolveCreator(filters.cal_created_by, creators, members.map((member) => ({ id: Number(member.user.id), uuid: typeof member.user.uuid === "string" ? member.user.uuid : undefined })));
  const request = useMemo(() => calendarRequest(filters, { userId, createdBy }, range), [filters, userId, createdBy, range]);
  const query = useQuery({
    queryKey: [...GLOBAL_FAMILY, request],
    queryFn: async () => parseGlobalEvents((await apiClient.get("/card/calendar/global", { params: request })).data),
    enabled: Boolean(request.start_date && request.end_date),
  });

  const events = useMemo(() => {
    const own = serverEntries(query.data ?? [], visibility.value, search, untitled);
    const projected = rangeDates
      ? personalProjections({
          items: recurring,
          visibility: visibility.value,
          chosen: filters.cal_environment,
          search,
          untitled,
          range: rangeDates,
          environmentOf: (id) => environments.find((e) => e.id === id),
          expand: expandRecurrence,
        })
      : [];
    return [...own, ...projected, ...creating];
  }, [query.data, visibility.value, search, untitled, rangeDates, recurring, filters.cal_environment, environments, creating]);

  const agenda = useMonthAgenda(events, isMobile && view === "dayGridMonth");
  const { followMonth, choose, markedDays } = agenda;
  const monthAgenda = agenda.active;
  const moreTitle = useCallback((count: number) => t("more_events", "+{{count}} mais", { count }), [t]);
  const gridEvents = useMemo(() => {
    if (monthAgenda) return [];
    return view === "dayGridMonth" ? capPerDay(events, isMobile ? 2 : 4, moreTitle) : events;
  }, [monthAgenda, events, view, isMobile, moreTitle]);

  const onDatesSet = useCallback(
    (arg: DatesSetArg) => {
      setRange({ start_date: localDayKey(arg.start), end_date: localDayKey(arg.end) });
      setRangeDates({ start: startOfDay(arg.start), end: addDays(startOfDay(arg.end), -1) });
      setTitle(arg.view.title.replace(/ de /gi, " "));
      setCurrentStart(arg.view.currentStart);
      // the period's own first day: a month grid's first cell may lie in the month before
      setNavValue(dateKey, localDayKey(arg.view.currentStart));
      followMonth(arg.view.currentStart);
      const shown = arg.view.type as CalendarViewKey;
      setView(shown);
      try {
        sessionStorage.setItem(storedView, shown);
      } catch {
        // the view is still shown
      }
    },
    [storedView, dateKey, followMonth],
  );

  const mayEdit = useCallback(
    (props: CalendarEventProps) => {
      if (props.card.private) return true;
      const id = props.card.environemnt?.id;
      if (id === null || id === undefined) return true;
      const role = environments.find((e) => e.id === id)?.user_permission?.role_environment;
      return hasMinRole(role ?? "view", "edit");
    },
    [environments],
  );

  const onEventDrop = useCallback(
    (arg: EventDropArg) => {
      const props = arg.event.extendedProps as CalendarEventProps;
      const start = arg.event.start;
      if (!start || !props.card.uuid || props.isRecurrent || !mayEdit(props)) {
        arg.revert();
        return;
      }
      const cardId = Number(props.card.id);
      const dueDate = droppedDueDate(start, arg.event.allDay);
      writeHeld(client, {
        changes: [
          [
            [...GLOBAL_FAMILY],
            (list: unknown) => (Array.isArray(list) ? (list as { id: number }[]).map((e) => (e.id === cardId ? { ...e, due_date: dueDate, date: dueDate.slice(0, 10) } : e)) : list),
          ],
        ],
        send: () => updateDue.mutateAsync({ cardId, dueDate }),
      }).catch((error: unknown) => {
        console.error("Error updating calendar due date", error);
        arg.revert();
      });
    },
    [client, mayEdit, updateDue],
  );

  const onEventClick = useCallback(
    (arg: EventClickArg) => {
      arg.jsEvent.preventDefault();
      const props = arg.event.extendedProps as CalendarEventProps;
      if (props.moreCount !== undefined) {
        calendar.current?.getApi().changeView("timeGridDay", props.calendarDate);
        return;
      }
      void open({ title: arg.event.title, extendedProps: props });
    },
    [open],
  );

  const dayCell = useCallback(
    (arg: DayCellContentArg) => (
      <div className="flex w-full items-center justify-between gap-1">
        {arg.view.type === "dayGridMonth" && !arg.isOther && !monthAgenda ? <CalendarCreateButton label={t("create_new_task", "Criar nova tarefa")} onClick={() => setCreateAt(startOfDay(arg.date))} /> : <span />}
        <DayNumber date={arg.date} text={arg.dayNumberText} marked={markedDays} />
      </div>
    ),
    [t, monthAgenda, markedDays],
  );
  const slotLane = useCallback(
    (arg: SlotLaneContentArg) => {
      if (arg.view.type !== "timeGridDay" || !arg.time) return null;
      const at = slotTime(arg.view.currentStart, arg.time.milliseconds);
      return <CalendarCreateButton label={t("create_new_task", "Criar nova tarefa")} onClick={() => setCreateAt(at)} />;
    },
    [t],
  );
  const onDateClick = useCallback((arg: DateClickArg) => choose(arg.date), [choose]);

  const onOptimisticCreate = useCallback(
    (draft: { title: string; date: Date | null }) => {
      const event = optimisticEvent(draft.title, draft.date, untitled);
      setCreating((list) => [...list, event]);
      return event.id;
    },
    [untitled],
  );
  const onOptimisticSettle = useCallback((token: unknown) => setCreating((list) => list.filter((e) => e.id !== token)), []);

  // The search reaches the address a moment after the last keystroke.
  const searchTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(searchTimer.current), []);
  const environmentOptions = useEnvironmentOptions(folders);
  const tagOptions = useTagOptions("mytasks-calendar", filters.cal_environment);
  const section: FilterSection = {
    variant: "tabs",
    search: {
      committedValue: search,
      onChange: (text) => {
        clearTimeout(searchTimer.current);
        searchTimer.current = setTimeout(() => void setState({ cal_search: text.trim() === "" ? null : text }), SEARCH_DELAY_MS);
      },
      onClear: () => {
        clearTimeout(searchTimer.current);
        void setState({ cal_search: null });
      },
    },
    hasActiveFilters: hasActiveCalendarFilters(filters),
    onResetFilters: () => {
      clearTimeout(searchTimer.current);
      memory.forget();
      void setState(calendarResetWrite() as never);
    },
    trailingActions: (
      <Button type="button" size="sm" onClick={() => openCreateTaskDialog()}>
        <Plus />
        {t("new_task", "Nova tarefa")}
      </Button>
    ),
    filters: buildFilterSections((key, fallback) => t(key, fallback), {
      before: [
        environmentMultiSelectFilter(
          "environment",
          t("my_tasks.calendar.filters.environments.label", "Ambientes"),
          t("my_tasks.calendar.filters.environments.all", "Todos os ambientes"),
          environmentOptions,
          filters.cal_environment,
          (value) => {
            if (value.join(",") !== filters.cal_environment.join(",")) write({ cal_environment: value });
          },
        ),
      ],
      status: {
        value: filters.cal_status,
        // the all entry, like an emptied list, shows pending and in progress again
        onChange: (value) => write({ cal_status: value.length === 0 ? DEFAULT_STATUS : value }),
        label: t("my_tasks.calendar.filters.status.label", "Status"),
        allLabel: t("my_tasks.calendar.filters.status.all", "Todos"),
      },
      createdBy: {
        creators,
        value: filters.cal_created_by || null,
        onChange: ((value: string | null) => write({ cal_created_by: value ?? "" })) as never,
        label: t("my_tasks.calendar.filters.created_by.label", "Criado por"),
        allLabel: t("my_tasks.calendar.filters.created_by.all", "Todos"),
      },
      priority: {
        options: priorityOptions.map((o) => ({ name: o.value, key: o.key, color: o.color })),
        value: filters.cal_priority,
        onChange: (value) => write({ cal_priority: value }),
        label: t("my_tasks.calendar.filters.priority.label", "Prioridade"),
        allLabel: t("my_tasks.calendar.filters.priority.all", "Todas"),
      },
      tags: { options: tagOptions, value: filters.cal_tags, onChange: (value) => write({ cal_tags: value }) },
      after: [
        toggleOptionsFilter("expired", t("my_tasks.calendar.filters.expired.label", "Vencidas"), [
          { value: "all", label: t("all_text", "Todas") },
          { value: "yes", label: t("yes_text", "Sim") },
          { value: "no", label: t("no_text", "Não") },
        ], filters.cal_expired, (value) => write({ cal_expired: value })),
        toggleOptionsFilter("private", t("my_tasks.calendar.filters.private.label", "Visibilidade"), [
          { value: "all", label: t("all_text", "Todas") },
          { value: "public", label: t("public", "Públicas") },
          { value: "private", label: t("private", "Privadas") },
        ], filters.cal_private, (value) => write({ cal_private: value })),
      ],
    }),
  };

  const today = new Date();
  const todayShown = localDayKey(today) >= range.start_date && localDayKey(today) < range.end_date;
  const tabs = [
    { href: `${base}/list`, label: t("List", "Lista") },
    { href: `${base}/calendar`, label: t("Calendar", "Calendário") },
    { href: `${base}/recurring`, label: t("recurring_tab", "Recorrentes") },
  ];
  const agendaColors = useCallback((event: CalendarEventInput) => {
    const card = (event.extendedProps as CalendarEventProps).card;
    const color = colorOf(Boolean(card.private), card.environemnt?.color);
    return { accent: color, bg: `${color}15`, title: color };
  }, []);

  return (
    <MainContentLayout
      documentTitle={t("my_tasks_text", "Minhas tarefas")}
      headerTitle={
        <span className="flex items-center gap-2">
          <CalendarDays className="size-5" />
          {t("my_tasks_text", "Minhas tarefas")}
        </span>
      }
      tabs={tabs}
      filterSection={<FilterSectionBar section={section} />}
    >
      <div data-slot="personal-calendar" className="flex min-h-0 flex-1 flex-col overflow-auto px-3 pb-3">
        <CalendarToolbar calendar={calendar} title={title} currentStart={currentStart} view={view} todayShown={todayShown} />
        <FullCalendar
          ref={calendar}
          {...gridOptions}
          initialView={view}
          {...(initialDate ? { initialDate } : {})}
          events={gridEvents}
          editable
          dayCellContent={dayCell}
          slotLaneContent={slotLane}
          eventContent={eventContent}
          datesSet={onDatesSet}
          eventDrop={onEventDrop}
          eventClick={onEventClick}
          dateClick={onDateClick}
        />
        <MonthAgendaList agenda={agenda} resolveColors={agendaColors} onOpen={(e) => void open({ title: e.title, extendedProps: e.extendedProps as CalendarEventProps })} />
      </div>
      <CreateTaskModal isOpen={createAt !== null} onClose={() => setCreateAt(null)} lockedDate={createAt} onOptimisticCreate={onOptimisticCreate} onOptimisticSettle={onOptimisticSettle} />
    </MainContentLayout>
  );
}
