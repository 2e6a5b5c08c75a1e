// The calendar view of an environment: its cards on their due dates in a
// month, week or day grid, the coming runs of its recurring cards drawn ahead
// (not draggable), a due date changed by a drop, a card created on a day or
// hour.
import type { DatesSetArg, DayCellContentArg, DayHeaderContentArg, EventClickArg, EventContentArg, EventDropArg, SlotLaneContentArg } from "@fullcalendar/core";
import ptBrLocale from "@fullcalendar/core/locales/pt-br";
import dayGridPlugin from "@fullcalendar/daygrid";
import interactionPlugin, { type DateClickArg } from "@fullcalendar/interaction";
import FullCalendar from "@fullcalendar/react";
import timeGridPlugin from "@fullcalendar/timegrid";
import { addDays, isSameMonth, startOfDay } from "date-fns";
import { Check, ChevronLeft, ChevronRight, ChevronDown, Plus } from "lucide-react";
import { useCallback, useContext, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { CreateTaskModal, formatDueDate, parseFlexibleDate, toServerDateTime, type RecurrenceInfo } from "../../cards";
import { useEnterpriseContext } from "../../companies";
import { PageLoadingSkeleton } from "../../core/routes/skeletons";
import { useIsMobile } from "../../core/sidebar";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import { EnvironmentContext, useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { EnvironmentViewFrame, renderEnvironmentChat, useEnvironmentMembers } from "../header";
import { ViewToolbarActions } from "../toolbar";
import { CalendarAgenda, type AgendaColors } from "./CalendarAgenda";
import { CalendarEventCard } from "./CalendarEventCard";
import { CalendarTitleNavigator } from "./CalendarTitleNavigator";
import { capPerDay, dueDateEvents, optimisticEvent, projectedEvents, type CalendarEventInput, type RecurringItem } from "./calendar-events";
import { localDayKey, toDateKey } from "./date-key";
import { expandRecurrence } from "./expand-recurrence";
import { useOpenCalendarEvent } from "./open-event";
import { useRecurringItems } from "./recurring-items";
import { readCalendarView, storeCalendarView, type CalendarViewKey } from "./view-memory";
import { useCardsPerDay, useMoveDueDate } from "./use-calendar-data";
import { useCalendarEnvironmentFilter } from "./calendar-env-filter";
import { useCalendarFilterSection } from "./calendar-filter-section";
import { perDayParams, useCalendarView } from "./calendar-view";
import { FilterSectionBar } from "../../grid";

// Options given to the grid keep their identity between renders: a new one makes it redraw everything.
const eventContent = (arg: EventContentArg) => <CalendarEventCard arg={arg} />;
const PLUGINS = [dayGridPlugin, timeGridPlugin, interactionPlugin];
const NO_DAYS: ReadonlyMap<string, unknown> = new Map();
const NO_MEMBERS: never[] = [];
const EVENT_ORDER = "moreLast,start,-duration,allDay,title";
const HOURS_FORMAT = { hour: "2-digit", minute: "2-digit", hour12: false } as const;

function viewOptions(small: boolean) {
  const weekday = small ? "short" : "long";
  return {
    dayGridMonth: { dayMaxEvents: small ? 2 : 4, dayHeaderFormat: { weekday } },
    timeGridWeek: { dayMaxEvents: false, dayHeaderFormat: { weekday, day: "numeric" } },
    timeGridDay: { dayMaxEvents: false, dayHeaderFormat: { weekday: "long", day: "numeric", month: "long" } },
  } as const;
}

const VIEWS: Array<{ key: CalendarViewKey; labelKey: string; label: string }> = [
  { key: "timeGridDay", labelKey: "day_text", label: "Dia" },
  { key: "timeGridWeek", labelKey: "week_text", label: "Semana" },
  { key: "dayGridMonth", labelKey: "month_text", label: "Mês" },
];

export default function EnvironmentViewCalendar() {
  const context = useContext(EnvironmentContext);
  const environment = context?.environment;
  if (!context || !environment || context.isRouteEnvironmentResolving) return <PageLoadingSkeleton />;
  return <EnvironmentCalendar key={environment.id} />;
}

function EnvironmentCalendar() {
  const { t, i18n } = useTranslation();
  const { environment } = useEnvironmentContext();
  const env = environment!;
  const { enterprise } = useEnterpriseContext();
  const { hasMinPermission } = useEnvironmentPermission();
  const canEdit = hasMinPermission("edit");
  const isMobile = useIsMobile();
  const calendar = useRef<FullCalendar>(null);
  const untitled = t("untitled_task", "Tarefa sem título");
  const allDayText = t("all_day_text", "Dia todo");
  const language = i18n.language || "pt-BR";
  const locale = language.startsWith("pt") ? "pt-BR" : "en";

  const [view, setView] = useState<CalendarViewKey>(() => readCalendarView(env.uuid));
  const [range, setRange] = useState<{ from: string; to: string } | null>(null);
  const [title, setTitle] = useState("");
  const [currentStart, setCurrentStart] = useState(() => new Date());
  const [today, setToday] = useState(() => startOfDay(new Date()));
  const [selectedDay, setSelectedDay] = useState(() => startOfDay(new Date()));
  const filterView = useCalendarView(env.uuid);
  const { search } = filterView;
  const members = useEnvironmentMembers(env.id).data;
  const envFilter = useCalendarEnvironmentFilter({ environmentId: env.id, filters: filterView.filters, members: members ?? NO_MEMBERS, restore: filterView.restore, clear: filterView.clear });
  const query = useMemo(() => perDayParams(envFilter.apiFilters, range), [envFilter.apiFilters, range]);
  const perDay = useCardsPerDay({ companyUuid: enterprise?.uuid, environmentUuid: env.uuid, search, query });
  const filterSection = useCalendarFilterSection({
    calendar: filterView,
    members: members ?? NO_MEMBERS,
    creators: envFilter.creators,
    tags: envFilter.tags,
    month: currentStart,
    panel: envFilter.panel,
    saveAsEnvDefault: envFilter.saveAsEnvDefault,
  });
  const recurring = useRecurringItems(canEdit);
  const [creating, setCreating] = useState<CalendarEventInput[]>([]);
  const [createAt, setCreateAt] = useState<Date | null>(null);
  const moveDueDate = useMoveDueDate();
  const open = useOpenCalendarEvent();

  const events = useMemo(() => {
    const own = dueDateEvents(perDay.data ?? [], untitled);
    const projected =
      range && canEdit
        ? projectedEvents<RecurrenceInfo>({
            items: recurring as RecurringItem<RecurrenceInfo>[],
            environment: env,
            // the range's end is the day after the grid's last day
            range: { start: startOfDay(new Date(`${range.from}T00:00`)), end: addDays(new Date(`${range.to}T00:00`), -1) },
            search,
            untitled,
            expand: expandRecurrence,
          })
        : [];
    return [...own, ...projected, ...creating];
  }, [perDay.data, recurring, creating, range, canEdit, env, search, untitled]);

  const monthAgenda = isMobile && view === "dayGridMonth";
  const byDay = useMemo(() => {
    const map = new Map<string, CalendarEventInput[]>();
    for (const event of events) {
      const key = toDateKey(event.start);
      if (key) map.set(key, [...(map.get(key) ?? []), event]);
    }
    return map;
  }, [events]);

  const api = () => calendar.current?.getApi();
  const onDatesSet = useCallback(
    (arg: DatesSetArg) => {
      setRange({ from: localDayKey(arg.start), to: localDayKey(arg.end) });
      setTitle(arg.view.title.replace(/ de /gi, " "));
      setCurrentStart(arg.view.currentStart);
      setToday(startOfDay(new Date()));
      const shown = arg.view.type as CalendarViewKey;
      setView(shown);
      storeCalendarView(env.uuid, shown);
      const now = new Date();
      setSelectedDay(isSameMonth(now, arg.view.currentStart) ? startOfDay(now) : startOfDay(arg.view.currentStart));
    },
    [env.uuid],
  );

  const onEventDrop = useCallback(
    (arg: EventDropArg) => {
      const props = arg.event.extendedProps as CalendarEventInput["extendedProps"];
      const start = arg.event.start;
      if (!start || !props.card?.id || props.isRecurrent) {
        arg.revert();
        return;
      }
      moveDueDate(props.card.id, toServerDateTime(arg.event.allDay ? startOfDay(start) : start)).catch((error: unknown) => {
        console.error("Error updating calendar due date", error);
        arg.revert();
      });
    },
    [moveDueDate],
  );

  const onEventClick = useCallback(
    (arg: EventClickArg) => {
      arg.jsEvent.preventDefault();
      const props = arg.event.extendedProps as CalendarEventInput["extendedProps"];
      // a day's "+N" opens that day
      if (props.moreCount !== undefined) {
        calendar.current?.getApi().changeView("timeGridDay", props.calendarDate);
        return;
      }
      void open({ title: arg.event.title, extendedProps: arg.event.extendedProps as CalendarEventInput["extendedProps"] });
    },
    [open],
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

  const agendaColors = useCallback(
    (event: CalendarEventInput): AgendaColors => {
      if (env.color) return { accent: env.color, bg: `${env.color}15`, title: env.color };
      const due = parseFlexibleDate(event.extendedProps.card.due_date ?? event.extendedProps.calendarDate);
      const label = due ? formatDueDate(due, t) : null;
      if (label?.color === "green") return { accent: "#22c55e", title: "#15803d", bg: "#dcfce780" };
      if (label?.color === "red") return { accent: "#ef4444", title: "#ef4444", bg: "#fee2e280" };
      return { accent: "#3f3f46", title: "#3f3f46", bg: "#f4f4f580" };
    },
    [env.color, t],
  );

  // only the agenda marks days: elsewhere the cells keep one renderer, so new cards do not redraw every cell
  const markedDays = monthAgenda ? byDay : NO_DAYS;
  const dayCell = useCallback(
    (arg: DayCellContentArg) => {
      const marked = markedDays.has(localDayKey(arg.date));
      return (
        <div className="flex w-full items-center justify-between gap-1">
          {canEdit && arg.view.type === "dayGridMonth" && !arg.isOther && !monthAgenda ? (
            <CreateButton label={t("create_new_task", "Criar nova tarefa")} onClick={() => setCreateAt(startOfDay(arg.date))} />
          ) : (
            <span />
          )}
          <span className="flex items-center gap-1">
            {marked ? <span data-slot="day-mark" className="size-1.5 rounded-full bg-vorn" /> : null}
            {arg.dayNumberText}
          </span>
        </div>
      );
    },
    [canEdit, monthAgenda, markedDays, t],
  );

  const slotLane = useCallback(
    (arg: SlotLaneContentArg) => {
      if (!canEdit || arg.view.type !== "timeGridDay" || !arg.time) return null;
      const at = new Date(arg.view.currentStart);
      at.setHours(Math.floor(arg.time.milliseconds / 3_600_000), Math.floor((arg.time.milliseconds % 3_600_000) / 60_000), 0, 0);
      return <CreateButton label={t("create_new_task", "Criar nova tarefa")} onClick={() => setCreateAt(at)} />;
    },
    [canEdit, t],
  );

  const views = useMemo(() => viewOptions(isMobile), [isMobile]);
  const moreTitle = useCallback((count: number) => t("more_events", "+{{count}} mais", { count }), [t]);
  const gridEvents = useMemo(() => {
    if (monthAgenda) return [];
    return view === "dayGridMonth" ? capPerDay(events, isMobile ? 2 : 4, moreTitle) : events;
  }, [monthAgenda, events, view, isMobile, moreTitle]);
  const onDateClick = useCallback(
    (arg: DateClickArg) => {
      if (monthAgenda) setSelectedDay(startOfDay(arg.date));
    },
    [monthAgenda],
  );

  const todayShown = range !== null && localDayKey(today) >= range.from && localDayKey(today) < range.to;

  return (
    <EnvironmentViewFrame
      documentTitle={t("Calendar", "Calendário")}
      renderChatPanel={renderEnvironmentChat}
      filterSection={
        <FilterSectionBar
          className="px-3 pt-2"
          section={{ ...filterSection, trailingActions: <ViewToolbarActions onCreateBlank={() => setCreateAt(startOfDay(new Date()))} /> }}
        />
      }
    >
      <div data-slot="environment-calendar" className="flex min-h-0 flex-1 flex-col overflow-auto px-3 pb-3">
        <div className="sticky top-0 z-10 flex flex-wrap items-center gap-2 bg-white py-2 dark:bg-(--d2)">
          <CalendarTitleNavigator
            title={title}
            currentDate={currentStart}
            pickerMode={view === "dayGridMonth" ? "month" : "day"}
            onDateChange={(date) => api()?.gotoDate(date)}
          />
          <div className="ml-auto flex items-center gap-1">
            <button
              type="button"
              data-muted={!todayShown || undefined}
              onClick={() => {
                api()?.today();
                api()?.changeView("timeGridDay");
              }}
              className={cn("h-8 rounded-lg border border-gray-200 px-3 text-sm", !todayShown && "text-gray-400")}
            >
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
            editable={canEdit}
            eventBackgroundColor="transparent"
            eventBorderColor="transparent"
            eventDurationEditable={false}
            fixedWeekCount
            aspectRatio={1.25}
            height="auto"
            allDayText={allDayText}
            slotMinTime="06:00:00"
            slotMaxTime="24:00:00"
            slotDuration="01:00:00"
            slotLabelFormat={HOURS_FORMAT}
            eventTimeFormat={HOURS_FORMAT}
            scrollTime="07:00:00"
            nowIndicator
            expandRows
            stickyHeaderDates
            views={views}
            eventOrder={EVENT_ORDER}
            dayHeaderClassNames={todayHeader}
            dayCellContent={dayCell}
            slotLaneContent={slotLane}
            eventContent={eventContent}
            datesSet={onDatesSet}
            eventDrop={onEventDrop}
            eventClick={onEventClick}
            dateClick={onDateClick}
          />
        {monthAgenda ? (
          <CalendarAgenda
            selectedDay={selectedDay}
            events={(byDay.get(localDayKey(selectedDay)) ?? []).map((e) => ({ ...e, event: e, start: new Date(e.allDay ? `${e.start}T00:00` : e.start) }))}
            locale={locale}
            resolveColors={(e) => agendaColors(e.event)}
            onEventClick={(e) => void open({ title: e.title, extendedProps: e.extendedProps })}
          />
        ) : null}
      </div>
      {canEdit ? (
        <CreateTaskModal
          isOpen={createAt !== null}
          onClose={() => setCreateAt(null)}
          mode="calendarEnvironment"
          lockedDate={createAt}
          onOptimisticCreate={onOptimisticCreate}
          onOptimisticSettle={onOptimisticSettle}
        />
      ) : null}
    </EnvironmentViewFrame>
  );
}

const todayHeader = (arg: DayHeaderContentArg) => (arg.isToday ? ["text-vorn"] : []);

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
