// One day's entries as a list, for small screens where the month grid only
// marks the days that have some.
import { isToday } from "date-fns";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui";

export interface AgendaColors {
  accent: string;
  bg: string;
  title: string;
}

export const DEFAULT_AGENDA_COLORS: AgendaColors = { accent: "#5a1880", bg: "#5a188015", title: "#5a1880" };

export interface AgendaEvent {
  id: string;
  title: string;
  start: Date | null;
  allDay: boolean;
}

export interface CalendarAgendaProps<E extends AgendaEvent> {
  selectedDay: Date;
  events: readonly E[];
  locale: string;
  onEventClick: (event: E) => void;
  resolveColors?: (event: E) => AgendaColors;
}

export function CalendarAgenda<E extends AgendaEvent>({ selectedDay, events, locale, onEventClick, resolveColors }: CalendarAgendaProps<E>) {
  const { t } = useTranslation();
  const timeLocale = locale.startsWith("pt") ? "pt-BR" : "en";
  const weekday = selectedDay.toLocaleDateString(locale, { weekday: "short" }).replace(/\.$/, "");
  return (
    <section data-slot="calendar-agenda" className="mt-3 flex flex-col gap-2 px-3 pb-4">
      <header className="flex items-center gap-2">
        <span className="text-xs text-gray-500 uppercase">{weekday}</span>
        <span
          data-today={isToday(selectedDay) || undefined}
          className={cn("grid size-8 place-items-center rounded-full text-base font-semibold", isToday(selectedDay) && "bg-vorn text-white")}
        >
          {selectedDay.getDate()}
        </span>
      </header>
      {events.length === 0 ? (
        <p className="text-sm text-gray-500">{t("no_events_for_day", "Nenhum evento neste dia")}</p>
      ) : (
        events.map((event) => {
          const colors = resolveColors?.(event) ?? DEFAULT_AGENDA_COLORS;
          const time =
            event.allDay === false && event.start
              ? event.start.toLocaleTimeString(timeLocale, { hour: "2-digit", minute: "2-digit", hour12: false })
              : t("all_day_text", "Dia todo");
          return (
            <button
              key={event.id}
              type="button"
              onClick={() => onEventClick(event)}
              className="flex items-center gap-2 rounded-lg border-l-4 px-3 py-2 text-left"
              style={{ borderLeftColor: colors.accent, backgroundColor: colors.bg }}
            >
              <span className="min-w-0 flex-1 truncate text-sm font-medium" style={{ color: colors.title }}>
                {event.title}
              </span>
              <span className="shrink-0 text-xs text-gray-500">{time}</span>
            </button>
          );
        })
      )}
    </section>
  );
}
