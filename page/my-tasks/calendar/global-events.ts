// The personal calendar's entries: the caller's tasks from the service over
// the shown range, the coming occurrences of their recurring tasks, both under
// "Meus calendários" and the search, and the due date a drop writes.
import { addHours, format } from "date-fns";
import { z } from "zod";
import { recurrentEventId, type CalendarCard, type CalendarEventInput, type RecurringItem } from "../../board";
import { matchesSearch, tokenizeSearch } from "../../grid";
import { isShown, type CalendarVisibility } from "./calendar-visibility";

const eventSchema = z.looseObject({
  id: z.coerce.number(),
  uuid: z.string().nullish(),
  title: z.string().nullish(),
  due_date: z.string().nullish(),
  date: z.string().nullish(),
  created_at: z.string().nullish(),
  priority: z.string().nullish(),
  private: z.union([z.boolean(), z.number()]).nullish(),
  location: z
    .looseObject({
      environment_id: z.number().nullish(),
      environment_name: z.string().nullish(),
      environment_color: z.string().nullish(),
      environment_photo: z.string().nullish(),
      pipeline_name: z.string().nullish(),
    })
    .nullish(),
});
export type GlobalEvent = z.infer<typeof eventSchema>;

export function parseGlobalEvents(body: unknown): GlobalEvent[] {
  const list = (body as { events?: unknown } | null)?.events;
  return Array.isArray(list) ? list.flatMap((item) => {
    const parsed = eventSchema.safeParse(item);
    return parsed.success && Number.isFinite(parsed.data.id) ? [parsed.data] : [];
  }) : [];
}

const PRIVATE_GREY = "#71717a";
const TIME = /\d{2}:\d{2}/;
const localDateTime = (date: Date) => format(date, "yyyy-MM-dd'T'HH:mm:ss");

/** A due date with a time of day other than midnight is a one-hour entry; any other is an all-day entry on its day. */
export function entryTiming(due: string | null | undefined, day: string): { start: string; end?: string; allDay: boolean } {
  const text = due ?? "";
  if (TIME.test(text) && !text.includes("00:00:00")) {
    const start = text.replace(" ", "T");
    return { start, end: localDateTime(addHours(new Date(start), 1)), allDay: false };
  }
  return { start: day || text.slice(0, 10), allDay: true };
}

/** Every word of a search of two or more; one word is the service's alone (it was sent). */
const wordTest = (search: string) => {
  const words = tokenizeSearch(search);
  return (title: string) => words.length < 2 || matchesSearch(title, words);
};

export const colorOf = (isPrivate: boolean, environmentColor: string | null | undefined) => (isPrivate ? PRIVATE_GREY : environmentColor || PRIVATE_GREY);

export function serverEntries(events: readonly GlobalEvent[], visibility: CalendarVisibility, search: string, untitled: string): CalendarEventInput[] {
  const test = wordTest(search);
  return events.flatMap((event): CalendarEventInput[] => {
    const isPrivate = Boolean(event.private);
    const environmentId = event.location?.environment_id ?? null;
    if (!isShown(visibility, { private: isPrivate, environmentId })) return [];
    const title = (event.title ?? "").trim() || untitled;
    if (!test(title)) return [];
    const day = event.date || (event.due_date ?? "").slice(0, 10);
    if (!day) return [];
    const card: CalendarCard = {
      // written by its numeric id, opened by its uuid
      id: event.id,
      uuid: event.uuid ?? null,
      title,
      due_date: event.due_date ?? null,
      private: isPrivate ? 1 : 0,
      created_at: event.created_at ?? null,
      priority: event.priority ?? null,
      environemnt: isPrivate ? null : { id: environmentId, name: event.location?.environment_name ?? null, color: event.location?.environment_color ?? null, photo: event.location?.environment_photo ?? null },
      pipeline_name: event.location?.pipeline_name ?? null,
    };
    const color = colorOf(isPrivate, event.location?.environment_color);
    return [{ id: `due_date-${event.id}`, title, ...entryTiming(event.due_date, day), backgroundColor: `${color}15`, extendedProps: { card, calendarDate: day, calendarType: "due_date" } } as CalendarEventInput];
  });
}

export interface ProjectionEnvironment {
  id: number;
  uuid?: string | null;
  name?: string | null;
  color?: string | null;
  photo?: string | null;
}

export interface PersonalProjection<Rule> {
  items: readonly RecurringItem<Rule>[];
  visibility: CalendarVisibility;
  /** Environments chosen in the filter (ids as texts); empty: all. */
  chosen: readonly string[];
  search: string;
  untitled: string;
  range: { start: Date; end: Date };
  environmentOf: (id: number) => ProjectionEnvironment | undefined;
  expand: (rule: Rule, start: Date, end: Date) => Date[];
}

/** The occurrences of the active recurring tasks over the range: all-day, never draggable. */
export function personalProjections<Rule>(p: PersonalProjection<Rule>): CalendarEventInput[] {
  const words = tokenizeSearch(p.search);
  const one = words.length === 1 ? words[0]! : null;
  return p.items.flatMap((item) => {
    const rule = item.recurrent_info;
    if (!item.recurrent || !rule) return [];
    const isPrivate = Boolean(item.private);
    const environmentId = rule.environment_id ?? null;
    if (!isShown(p.visibility, { private: isPrivate, environmentId })) return [];
    if (!isPrivate && environmentId !== null && p.chosen.length > 0 && !p.chosen.includes(String(environmentId))) return [];
    const title = (item.title ?? "").trim();
    if (words.length >= 2 && !matchesSearch(title, words)) return [];
    if (one && !title.toLowerCase().includes(one)) return [];
    const shown = title || p.untitled;
    const environment = environmentId === null ? undefined : p.environmentOf(environmentId);
    const card: CalendarCard = {
      id: Number(item.id),
      uuid: item.uuid ?? null,
      title: shown,
      private: isPrivate ? 1 : 0,
      pipeline_name: item.pipeline?.name ?? null,
      environemnt: environment && !isPrivate ? { id: environment.id, uuid: environment.uuid ?? null, name: environment.name ?? null, color: environment.color ?? null, photo: environment.photo ?? null } : null,
    };
    const color = colorOf(isPrivate, environment?.color);
    return p.expand(rule, p.range.start, p.range.end).map((date) => {
      const day = format(date, "yyyy-MM-dd");
      return {
        id: recurrentEventId(item, day),
        title: shown,
        start: day,
        allDay: true,
        editable: false,
        startEditable: false,
        backgroundColor: `${color}15`,
        extendedProps: { card, calendarDate: day, calendarType: "due_date", isRecurrent: true, recurrentType: item.type === "model" ? "model" : "card" },
      } as CalendarEventInput;
    });
  });
}

/** The due date a drop writes: a timed entry keeps its time of day on the new day, an all-day one is the day at 00:00:00. */
export function droppedDueDate(start: Date, allDay: boolean): string {
  return allDay ? `${format(start, "yyyy-MM-dd")} 00:00:00` : format(start, "yyyy-MM-dd HH:mm:ss");
}

/** The first request's range before the calendar reports one: the current month, its last day inclusive as the end. */
export function monthRange(now: Date): { start_date: string; end_date: string } {
  const first = new Date(now.getFullYear(), now.getMonth(), 1);
  const last = new Date(now.getFullYear(), now.getMonth() + 1, 0);
  return { start_date: format(first, "yyyy-MM-dd"), end_date: format(last, "yyyy-MM-dd") };
}
