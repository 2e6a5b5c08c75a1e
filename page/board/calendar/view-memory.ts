// The grid a person chose, per environment, for this tab's session.
export type CalendarViewKey = "timeGridDay" | "timeGridWeek" | "dayGridMonth";

const KEYS: readonly CalendarViewKey[] = ["timeGridDay", "timeGridWeek", "dayGridMonth"];
const storageKey = (environmentUuid: string | null | undefined) => `env_calendar_view_${environmentUuid || "default"}`;

export function readCalendarView(environmentUuid: string | null | undefined): CalendarViewKey {
  try {
    const stored = sessionStorage.getItem(storageKey(environmentUuid));
    return KEYS.find((k) => k === stored) ?? "dayGridMonth";
  } catch {
    return "dayGridMonth";
  }
}

export function storeCalendarView(environmentUuid: string | null | undefined, view: CalendarViewKey): void {
  try {
    sessionStorage.setItem(storageKey(environmentUuid), view);
  } catch {
    // a refused storage only loses the choice
  }
}
