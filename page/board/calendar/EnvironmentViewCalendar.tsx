// The calendar view of an environment: its cards on their due dates in a
// month, week or day grid, the coming runs of its recurring cards drawn ahead
// (not draggable), a due date changed by a drop, a card created on a day or
// hour.
import type { DatesSetArg, DayCellContentArg, DayHeaderContentArg, EventClickArg, EventContentArg, EventDropArg, SlotLaneContentArg } from "@fullcalendar/core";
import type { DateClickArg } from "@fullcalendar/interaction";
import FullCalendar from "@fullcalendar/react";
import { addDays, startOfDay } from "date-fns";
import { useCallback, useContext, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { CreateTaskModal, formatDueDate, parseFlexibleDate, toServerDateTime, type RecurrenceInfo } from "../../cards";
import { useEnterpriseContext } from "../../companies";
import { PageLoadingSkeleton } from "../../core/routes/skeletons";
import { useIsMobile } from "../../core/sidebar";
import { EnvironmentContext, useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { EnvironmentViewFrame, renderEnvironmentChat, useEnvironmentMembers } from "../header";
import { ViewToolbarActions } from "../toolbar";
import type { AgendaColors } from "./CalendarAgenda";
import { CalendarCreateButton, CalendarToolbar, DayNumber, MonthAgendaList, slotTime, useCalendarGridOptions, useMonthAgenda } from "./CalendarControls";
import { CalendarEventCard } from "./CalendarEventCard";
import { capPerDay, dueDateEvents, optimisticEvent, projectedEvents, type CalendarEventInput, type RecurringItem } from "./calendar-events";
import { localDayKey } from "./date-key";
import { expandRecurrence } from "./expand-recurrence";
import { useOpenCalendarEvent } from "./open-event";
import { useRecurringItems } from "./recurring-items";
import { readCalendarView, storeCalendarView, type CalendarViewKey } from "./view-memory";
import { useCardsPerDay, useMoveDueDate } from "./use-calendar-data";
import { useCalendarEnvironmentFilter } from "./calendar-env-filter";
import { useCalendarFilterSection } from "./calendar-filter-section";
import { perDayParams, useCalendarView } from "./calendar-view";
import { FilterSectionBar } from "../../grid";

const eventContent = (arg: EventContentArg) => <CalendarEventCard arg={arg} />;
const NO_MEMBERS: never[] = [];
const EVENT_ORDER = "moreLast,start,-duration,allDay,title";

export default function EnvironmentViewCalendar() {
  const context = useContext(EnvironmentContext);
  const environment = context?.environment;
  if (!context || !environment || context.isRouteEnvironmentResolving) return <PageLoadingSkeleton />;
  return <EnvironmentCalendar key={environment.id} />;
}

function EnvironmentCalendar() {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const env = environment!;
  const { enterprise } = useEnterpriseContext();
  const { hasMinPermission } = useEnvironmentPermission();
  const canEdit = hasMinPermission("edit");
  const isMobile = useIsMobile();
  const calendar = useRef<FullCalendar>(null);
  const untitled = t("untitled_task", "Tarefa sem título");
  const gridOptions = useCalendarGridOptions(isMobile);

  const [view, setView] = useState<CalendarViewKey>(() => readCalendarView(env.uuid));
  const [range, setRange] = useState<{ from: string; to: string } | null>(null);
  const [title, setTitle] = useState("");
  const [currentStart, setCurrentStart] = useState(() => new Date());
  const [today, setToday] = useState(() => startOfDay(new Date()));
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

  const agenda = useMonthAgenda(events, isMobile && view === "dayGridMonth");
  const monthAgenda = agenda.active;
  const { followMonth } = agenda;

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
      followMonth(arg.view.currentStart);
    },
    [env.uuid, followMonth],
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
  const markedDays = agenda.markedDays;
  const dayCell = useCallback(
    (arg: DayCellContentArg) => (
      <div className="flex w-full items-center justify-between gap-1">
        {canEdit && arg.view.type === "dayGridMonth" && !arg.isOther && !monthAgenda ? (
          <CalendarCreateButton label={t("create_new_task", "Criar nova tarefa")} onClick={() => setCreateAt(startOfDay(arg.date))} />
        ) : (
          <span />
        )}
        <DayNumber date={arg.date} text={arg.dayNumberText} marked={markedDays} />
      </div>
    ),
    [canEdit, monthAgenda, markedDays, t],
  );

  const slotLane = useCallback(
    (arg: SlotLaneContentArg) => {
      if (!canEdit || arg.view.type !== "timeGridDay" || !arg.time) return null;
      const at = slotTime(arg.view.currentStart, arg.time.milliseconds);
      return <CalendarCreateButton label={t("create_new_task", "Criar nova tarefa")} onClick={() => setCreateAt(at)} />;
    },
    [canEdit, t],
  );

  const moreTitle = useCallback((count: number) => t("more_events", "+{{count}} mais", { count }), [t]);
  const gridEvents = useMemo(() => {
    if (monthAgenda) return [];
    return view === "dayGridMonth" ? capPerDay(events, isMobile ? 2 : 4, moreTitle) : events;
  }, [monthAgenda, events, view, isMobile, moreTitle]);
  const { choose } = agenda;
  const onDateClick = useCallback((arg: DateClickArg) => choose(arg.date), [choose]);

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
        <CalendarToolbar calendar={calendar} title={title} currentStart={currentStart} view={view} todayShown={todayShown} onToday={() => api()?.changeView("timeGridDay")} />
          <FullCalendar
            ref={calendar}
            {...gridOptions}
            initialView={view}
            events={gridEvents}
            editable={canEdit}
            eventBackgroundColor="transparent"
            aspectRatio={1.25}
            expandRows
            stickyHeaderDates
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
        <MonthAgendaList agenda={agenda} resolveColors={agendaColors} onOpen={(e) => void open({ title: e.title, extendedProps: e.extendedProps })} />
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
