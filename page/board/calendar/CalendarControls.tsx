// What an environment's calendar and the personal calendar draw alike: the
// bar over the grid (title with its picker, "Hoje", the view menu, previous
// and next), the grid's fixed settings, the "+" of a day or an hour, and the
// small-screen agenda of the chosen day under a month that shows no entries.
import type FullCalendar from "@fullcalendar/react";
import ptBrLocale from "@fullcalendar/core/locales/pt-br";
import dayGridPlugin from "@fullcalendar/daygrid";
import interactionPlugin from "@fullcalendar/interaction";
import timeGridPlugin from "@fullcalendar/timegrid";
import { isSameMonth, startOfDay } from "date-fns";
import { Check, ChevronDown, ChevronLeft, ChevronRight, Plus } from "lucide-react";
import { useCallback, useMemo, useState, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import { CalendarAgenda, type AgendaColors } from "./CalendarAgenda";
import { CalendarTitleNavigator } from "./CalendarTitleNavigator";
import type { CalendarEventInput } from "./calendar-events";
import { localDayKey, toDateKey } from "./date-key";
import type { CalendarViewKey } from "./view-memory";

// Options given to the grid keep their identity between renders: a new one makes it redraw everything.
export const CALENDAR_PLUGINS = [dayGridPlugin, timeGridPlugin, interactionPlugin];
const HOURS_FORMAT = { hour: "2-digit", minute: "2-digit", hour12: false } as const;

const VIEWS: Array<{ key: CalendarViewKey; labelKey: string; label: string }> = [
  { key: "timeGridDay", labelKey: "day_text", label: "Dia" },
  { key: "timeGridWeek", labelKey: "week_text", label: "Semana" },
  { key: "dayGridMonth", labelKey: "month_text", label: "Mês" },
];

function viewOptions(small: boolean) {
  const weekday = small ? "short" : "long";
  return {
    dayGridMonth: { dayMaxEvents: small ? 2 : 4, dayHeaderFormat: { weekday } },
    timeGridWeek: { dayMaxEvents: false, dayHeaderFormat: { weekday, day: "numeric" } },
    timeGridDay: { dayMaxEvents: false, dayHeaderFormat: { weekday: "long", day: "numeric", month: "long" } },
  } as const;
}

/** The grid's settings both calendars share: no built-in toolbar, hours 06:00 to 24:00 in "HH:mm", six-week months. */
export function useCalendarGridOptions(small: boolean) {
  const { t, i18n } = useTranslation();
  const language = i18n.language || "pt-BR";
  const allDayText = t("all_day_text", "Dia todo");
  return useMemo(
    () => ({
      plugins: CALENDAR_PLUGINS,
      headerToolbar: false as const,
      locale: language.startsWith("pt") ? ptBrLocale : "en",
      eventBorderColor: "transparent",
      eventDurationEditable: false,
      fixedWeekCount: true,
      height: "auto",
      allDayText,
      slotMinTime: "06:00:00",
      slotMaxTime: "24:00:00",
      slotDuration: "01:00:00",
      slotLabelFormat: HOURS_FORMAT,
      eventTimeFormat: HOURS_FORMAT,
      scrollTime: "07:00:00",
      nowIndicator: true,
      views: viewOptions(small),
    }),
    [language, allDayText, small],
  );
}

export interface CalendarToolbarProps {
  calendar: RefObject<FullCalendar | null>;
  title: string;
  currentStart: Date;
  view: CalendarViewKey;
  /** Whether now lies inside the shown range; "Hoje" is dimmed otherwise. */
  todayShown: boolean;
  /** What "Hoje" does beyond going to today (the environment's calendar opens the day). */
  onToday?: () => void;
}

export function CalendarToolbar({ calendar, title, currentStart, view, todayShown, onToday }: CalendarToolbarProps) {
  const { t } = useTranslation();
  const api = () => calendar.current?.getApi();
  const shown = VIEWS.find((v) => v.key === view)!;
  return (
    <div className="sticky top-0 z-10 flex flex-wrap items-center gap-2 bg-white py-2 dark:bg-(--d2)">
      <CalendarTitleNavigator title={title} currentDate={currentStart} pickerMode={view === "dayGridMonth" ? "month" : "day"} onDateChange={(date) => api()?.gotoDate(date)} />
      <div className="ml-auto flex items-center gap-1">
        <button
          type="button"
          data-muted={!todayShown || undefined}
          onClick={() => {
            api()?.today();
            onToday?.();
          }}
          className={cn("h-8 rounded-lg border border-gray-200 px-3 text-sm", !todayShown && "text-gray-400")}
        >
          {t("today_text", "Hoje")}
        </button>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <button type="button" data-slot="calendar-view-menu" className="flex h-8 items-center gap-1 rounded-lg border border-gray-200 px-3 text-sm">
              {t(shown.labelKey, shown.label)}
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
  );
}

/** The "+" of a month day or of an hour of the day view. */
export function CalendarCreateButton({ label, onClick }: { label: string; onClick: () => void }) {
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

/** The hour of the day view's slot that a "+" creates at. */
export function slotTime(dayStart: Date, milliseconds: number): Date {
  const at = new Date(dayStart);
  at.setHours(Math.floor(milliseconds / 3_600_000), Math.floor((milliseconds % 3_600_000) / 60_000), 0, 0);
  return at;
}

const NO_DAYS: ReadonlyMap<string, CalendarEventInput[]> = new Map();

/**
 * The small-screen month: the grid shows no entries, days with entries are
 * marked, a tap chooses a day and its entries are listed below. A new month
 * shown chooses today when it holds today, else its first day.
 */
export function useMonthAgenda(events: readonly CalendarEventInput[], active: boolean) {
  const [selectedDay, setSelectedDay] = useState(() => startOfDay(new Date()));
  const byDay = useMemo(() => {
    if (!active) return NO_DAYS;
    const map = new Map<string, CalendarEventInput[]>();
    for (const event of events) {
      const key = toDateKey(event.start);
      if (key) map.set(key, [...(map.get(key) ?? []), event]);
    }
    return map;
  }, [events, active]);
  // stable, so the grid's handlers built on them keep their identity
  const choose = useCallback((day: Date) => {
    if (active) setSelectedDay(startOfDay(day));
  }, [active]);
  const followMonth = useCallback((monthStart: Date) => {
    const now = new Date();
    setSelectedDay(isSameMonth(now, monthStart) ? startOfDay(now) : startOfDay(monthStart));
  }, []);
  return {
    active,
    selectedDay,
    /** Days with entries, to mark; empty while the agenda is off, so the cells keep one renderer. */
    markedDays: byDay,
    choose,
    followMonth,
    dayEvents: byDay.get(localDayKey(selectedDay)) ?? [],
  };
}

export type MonthAgenda = ReturnType<typeof useMonthAgenda>;

/** The chosen day's entries under the small-screen month. */
export function MonthAgendaList({ agenda, resolveColors, onOpen }: { agenda: MonthAgenda; resolveColors: (event: CalendarEventInput) => AgendaColors; onOpen: (event: CalendarEventInput) => void }) {
  const { i18n } = useTranslation();
  if (!agenda.active) return null;
  return (
    <CalendarAgenda
      selectedDay={agenda.selectedDay}
      events={agenda.dayEvents.map((e) => ({ ...e, event: e, start: new Date(e.allDay ? `${e.start}T00:00` : e.start) }))}
      locale={(i18n.language || "pt-BR").startsWith("pt") ? "pt-BR" : "en"}
      resolveColors={(e) => resolveColors(e.event)}
      onEventClick={(e) => onOpen(e.event)}
    />
  );
}

/** A month day's number, with the agenda's mark when the day has entries. */
export function DayNumber({ date, text, marked }: { date: Date; text: string; marked: ReadonlyMap<string, unknown> }) {
  return (
    <span className="flex items-center gap-1">
      {marked.has(localDayKey(date)) ? <span data-slot="day-mark" className="size-1.5 rounded-full bg-vorn" /> : null}
      {text}
    </span>
  );
}
