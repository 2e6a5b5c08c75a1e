// "Minhas tarefas" as a calendar: the caller's tasks across the company by due
// date in month, week or day grids, their recurring tasks drawn ahead, a drop
// moving a due date (keeping its time of day) and a task created on a day.
import type { DatesSetArg, DayCellContentArg, EventClickArg, EventContentArg, EventDropArg, SlotLaneContentArg } from "@fullcalendar/core";
import ptBrLocale from "@fullcalendar/core/locales/pt-br";
import dayGridPlugin from "@fullcalendar/daygrid";
import interactionPlugin from "@fullcalendar/interaction";
import FullCalendar from "@fullcalendar/react";
import timeGridPlugin from "@fullcalendar/timegrid";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { addDays, startOfDay } from "date-fns";
import { CalendarDays, Check, ChevronDown, ChevronLeft, ChevronRight, Plus } from "lucide-react";
import { parseAsString, useQueryStates } from "nuqs";
import { useCallback, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import { useAuth } from "../../auth";
import { CalendarEventCard, CalendarTitleNavigator, capPerDay, expandRecurrence, localDayKey, optimisticEvent, useOpenCalendarEvent, useRecurringItems, type CalendarEventInput, type CalendarEventProps } from "../../board";
import { CreateTaskModal, openCreateTaskDialog, useUpdateDueDateMutation, writeHeld } from "../../cards";
import { useEnterpriseContext } from "../../companies";
import { apiClient } from "../../core/api";
import { useIsMobile } from "../../core/sidebar";
import { Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import { hasMinRole, useFoldersQuery, type Environment } from "../../environments";
import { FilterSectionBar, highlightTerm, type FilterSection } from "../../grid";
import { MainContentLayout } from "../../layout";
import { useCalendarVisibility } from "./calendar-visibility";
import { droppedDueDate, monthRange, parseGlobalEvents, personalProjections, serverEntries } from "./global-events";

const PLUGINS = [dayGridPlugin, timeGridPlugin, interactionPlugin];
const HOURS_FORMAT = { hour: "2-digit", minute: "2-digit", hour12: false } as const;
const eventContent = (arg: EventContentArg) => <CalendarEventCard arg={arg} />;
type ViewKey = "dayGridMonth" | "timeGridWeek" | "timeGridDay";
const VIEWS: { key: ViewKey; labelKey: string; label: string }[] = [
  { key: "timeGridDay", labelKey: "day_text", label: "Dia" },
  { key: "timeGridWeek", labelKey: "week_text", label: "Semana" },
  { key: "dayGridMonth", labelKey: "month_text", label: "Mês" },
];
const GLOBAL_FAMILY = ["calendar", "global"] as const;

function viewOptions(small: boolean) {
  const weekday = small ? "short" : "long";
  return {
    dayGridMonth: { dayMaxEvents: small ? 2 : 4, dayHeaderFormat: { weekday } },
    timeGridWeek: { dayMaxEvents: false, dayHeaderFormat: { weekday, day: "numeric" } },
    timeGridDay: { dayMaxEvents: false, dayHeaderFormat: { weekday: "long", day: "numeric", month: "long" } },
  } as const;
}

const viewKey = (companyId: number, userId: number) => `mytasks_calendar_view_${companyId}_${userId}`;
function readView(key: string): ViewKey {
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
  const { t, i18n } = useTranslation();
  const params = useParams();
  const base = `/c/${params.enterprise_id ?? companyUuid}/my-tasks`;
  const isMobile = useIsMobile();
  const calendar = useRef<FullCalendar>(null);
  const client = useQueryClient();
  const untitled = t("untitled_task", "Tarefa sem título");
  const language = i18n.language || "pt-BR";
  const [address, setAddress] = useQueryStates({ cal_search: parseAsString.withDefault("") }, { history: "replace" });
  const search = address.cal_search;
  const storedView = viewKey(companyId, userId);
  const [view, setView] = useState<ViewKey>(() => readView(storedView));
  const [range, setRange] = useState(() => monthRange(new Date()));
  const [rangeDates, setRangeDates] = useState<{ start: Date; end: Date } | null>(null);
  const [title, setTitle] = useState("");
  const [currentStart, setCurrentStart] = useState(() => new Date());
  const [createAt, setCreateAt] = useState<Date | null>(null);
  const [creating, setCreating] = useState<CalendarEventInput[]>([]);
  const visibility = useCalendarVisibility(companyId);
  const folders = useFoldersQuery(companyId, userId).data;
  const environments = useMemo<Environment[]>(() => (folders ? [...folders.environments, ...folders.folders.flatMap((f) => f.environments)] : []), [folders]);
  const recurring = useRecurringItems(true);
  const updateDue = useUpdateDueDateMutation();
  const open = useOpenCalendarEvent();

  const request = useMemo(() => ({ ...range, responsible: userId, search: highlightTerm(search), status: "pending,in_progress" }), [range, userId, search]);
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
          chosen: [],
          search,
          untitled,
          range: rangeDates,
          environmentOf: (id) => environments.find((e) => e.id === id),
          expand: expandRecurrence,
        })
      : [];
    return [...own, ...projected, ...creating];
  }, [query.data, visibility.value, search, untitled, rangeDates, recurring, environments, creating]);

  const moreTitle = useCallback((count: number) => t("more_events", "+{{count}} mais", { count }), [t]);
  const gridEvents = useMemo(() => (view === "dayGridMonth" ? capPerDay(events, isMobile ? 2 : 4, moreTitle) : events), [events, view, isMobile, moreTitle]);

  const onDatesSet = useCallback(
    (arg: DatesSetArg) => {
      setRange({ start_date: localDayKey(arg.start), end_date: localDayKey(arg.end) });
      setRangeDates({ start: startOfDay(arg.start), end: addDays(startOfDay(arg.end), -1) });
      setTitle(arg.view.title.replace(/ de /gi, " "));
      setCurrentStart(arg.view.currentStart);
      const shown = arg.view.type as ViewKey;
      setView(shown);
      try {
        sessionStorage.setItem(storedView, shown);
      } catch {
        // the view is still shown
      }
    },
    [storedView],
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
        {arg.view.type === "dayGridMonth" && !arg.isOther ? <CreateButton label={t("create_new_task", "Criar nova tarefa")} onClick={() => setCreateAt(startOfDay(arg.date))} /> : <span />}
        <span>{arg.dayNumberText}</span>
      </div>
    ),
    [t],
  );
  const slotLane = useCallback(
    (arg: SlotLaneContentArg) => {
      if (arg.view.type !== "timeGridDay" || !arg.time) return null;
      const at = new Date(arg.view.currentStart);
      at.setHours(Math.floor(arg.time.milliseconds / 3_600_000), 0, 0, 0);
      return <CreateButton label={t("create_new_task", "Criar nova tarefa")} onClick={() => setCreateAt(at)} />;
    },
    [t],
  );

  const onOptimisticCreate = useCallback(
    (draft: { title: string; date: Date | null }) => {
      const event = optimisticEvent(draft.title, draft.date, untitled);
      setCreating((list) => [...list, event]);
      return event.id;
    },
    [untitled],
  );
  const onOptimisticSettle = useCallback((token: unknown) => setCreating((list) => list.filter((e) => e.id !== token)), []);

  const searchTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const section: FilterSection = {
    search: {
      committedValue: search,
      onChange: (text) => {
        clearTimeout(searchTimer.current);
        searchTimer.current = setTimeout(() => void setAddress({ cal_search: text.trim() === "" ? null : text }), 300);
      },
      onClear: () => {
        clearTimeout(searchTimer.current);
        void setAddress({ cal_search: null });
      },
    },
    hasActiveFilters: search !== "",
    onResetFilters: () => void setAddress({ cal_search: null }),
    trailingActions: (
      <Button type="button" size="sm" onClick={() => openCreateTaskDialog()}>
        <Plus />
        {t("new_task", "Nova tarefa")}
      </Button>
    ),
    filters: [],
  };

  const api = () => calendar.current?.getApi();
  const today = new Date();
  const todayShown = localDayKey(today) >= range.start_date && localDayKey(today) < range.end_date;
  const views = useMemo(() => viewOptions(isMobile), [isMobile]);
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
          <CalendarDays className="size-5" />
          {t("my_tasks_text", "Minhas tarefas")}
        </span>
      }
      tabs={tabs}
      filterSection={<FilterSectionBar section={section} />}
    >
      <div data-slot="personal-calendar" className="flex min-h-0 flex-1 flex-col overflow-auto px-3 pb-3">
        <div className="sticky top-0 z-10 flex flex-wrap items-center gap-2 bg-white py-2 dark:bg-(--d2)">
          <CalendarTitleNavigator title={title} currentDate={currentStart} pickerMode={view === "dayGridMonth" ? "month" : "day"} onDateChange={(date) => api()?.gotoDate(date)} />
          <div className="ml-auto flex items-center gap-1">
            <button type="button" data-muted={!todayShown || undefined} onClick={() => api()?.today()} className={cn("h-8 rounded-lg border border-gray-200 px-3 text-sm", !todayShown && "text-gray-400")}>
              {t("today_text", "Hoje")}
            </button>
            <DropdownMenu>
              <DropdownMenuTrigger asChild>
                <button type="button" data-slot="calendar-view-menu" className="flex h-8 items-center gap-1 rounded-lg border border-gray-200 px-3 text-sm">
                  {t(VIEWS.find((v) => v.key === view)!.labelKey, VIEWS.find((v) => v.key === view)!.label)}
                  <ChevronDown className="size-3.5" aria-hidden="true" />
                </button>
              </DropdownMenuTrigger>
              <DropdownMenuContent align="end">
                {VIEWS.map((v) => (
                  <DropdownMenuItem key={v.key} onSelect={() => api()?.changeView(v.key)}>
                    <Check className={cn("size-4", v.key !== view && "invisible")} aria-hidden="true" />
                    {t(v.labelKey, v.label)}
                  </DropdownMenuItem>
                ))}
              </DropdownMenuContent>
            </DropdownMenu>
            <button type="button" aria-label={t("previous", "Anterior")} onClick={() => api()?.prev()} className="grid size-8 place-items-center rounded-lg border border-gray-200">
              <ChevronLeft className="size-4" aria-hidden="true" />
            </button>
            <button type="button" aria-label={t("next", "Próximo")} onClick={() => api()?.next()} className="grid size-8 place-items-center rounded-lg border border-gray-200">
              <ChevronRight className="size-4" aria-hidden="true" />
            </button>
          </div>
        </div>
        <FullCalendar
          ref={calendar}
          plugins={PLUGINS}
          initialView={view}
          headerToolbar={false}
          locale={language.startsWith("pt") ? ptBrLocale : "en"}
          events={gridEvents}
          editable
          eventBorderColor="transparent"
          eventDurationEditable={false}
          fixedWeekCount
          height="auto"
          allDayText={t("all_day_text", "Dia todo")}
          slotMinTime="06:00:00"
          slotMaxTime="24:00:00"
          slotDuration="01:00:00"
          slotLabelFormat={HOURS_FORMAT}
          eventTimeFormat={HOURS_FORMAT}
          scrollTime="07:00:00"
          nowIndicator
          views={views}
          dayCellContent={dayCell}
          slotLaneContent={slotLane}
          eventContent={eventContent}
          datesSet={onDatesSet}
          eventDrop={onEventDrop}
          eventClick={onEventClick}
        />
      </div>
      <CreateTaskModal isOpen={createAt !== null} onClose={() => setCreateAt(null)} lockedDate={createAt} onOptimisticCreate={onOptimisticCreate} onOptimisticSettle={onOptimisticSettle} />
    </MainContentLayout>
  );
}

function CreateButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      data-slot="calendar-create"
      aria-label={label}
      title={label}
      onClick={(event) => {
        event.stopPropagation();
        onClick();
      }}
      className="grid size-5 place-items-center rounded text-gray-400 opacity-60 hover:bg-gray-100 hover:text-gray-700 hover:opacity-100"
    >
      <Plus className="size-3.5" aria-hidden="true" />
    </button>
  );
}
