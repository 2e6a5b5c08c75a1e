// What the calendar grid is given: the per-day answer's cards on their due
// days, the coming occurrences of recurring cards, and cards being created.
import { addHours } from "date-fns";
import { z } from "zod";
import { localDateTime, localDayKey } from "./date-key";

const environmentSchema = z.looseObject({
  id: z.number().nullish(),
  uuid: z.string().nullish(),
  name: z.string().nullish(),
  color: z.string().nullish(),
  photo: z.string().nullish(),
});

const calendarCardSchema = z.looseObject({
  id: z.number(),
  uuid: z.string().nullish(),
  title: z.string().nullish(),
  private: z.union([z.boolean(), z.number()]).nullish(),
  due_date: z.string().nullish(),
  // spelled so on the wire
  environemnt: environmentSchema.nullish(),
  pipeline_name: z.string().nullish(),
});

const perDayEntrySchema = z.looseObject({
  type: z.string().nullish(),
  calendar_date: z.string().nullish(),
  card: calendarCardSchema.nullish(),
  id: z.number().nullish(),
  title: z.string().nullish(),
});

export type CalendarEnvironment = z.infer<typeof environmentSchema>;
export type CalendarCard = z.infer<typeof calendarCardSchema>;
export type PerDayEntry = z.infer<typeof perDayEntrySchema>;

/** The per-day answer as a list: a bare list or one under `data`; entries that are not cards are left out. */
export function parsePerDay(body: unknown): PerDayEntry[] {
  const list = Array.isArray(body) ? body : Array.isArray((body as { data?: unknown } | null)?.data) ? (body as { data: unknown[] }).data : [];
  return list.flatMap((item) => {
    const entry = perDayEntrySchema.safeParse(item);
    if (!entry.success) return [];
    if (entry.data.card) return [entry.data];
    // an entry without `card` is itself the card
    const self = calendarCardSchema.safeParse(item);
    return self.success ? [{ ...entry.data, card: self.data }] : [];
  });
}

export interface CalendarEventProps {
  card: CalendarCard;
  /** Set on a month day's "+N" entry that stands for the day's entries not drawn. */
  moreCount?: number;
  /** 1 on the "+N" entry, which goes last in its day. */
  moreLast?: number;
  calendarDate: string;
  calendarType: string;
  isRecurrent?: boolean;
  /** "model" when the occurrence comes from a task template. */
  recurrentType?: string;
}

/** One event as the calendar package takes it. */
export interface CalendarEventInput {
  id: string;
  title: string;
  start: string;
  end?: string;
  allDay: boolean;
  editable?: boolean;
  startEditable?: boolean;
  extendedProps: CalendarEventProps;
}

export const DUE_DATE = "due_date";
const HAS_TIME = /\d{2}:\d{2}/;

const titleOf = (title: string | null | undefined, fallback: string | null | undefined, untitled: string) =>
  (title ?? "").trim() || (fallback ?? "").trim() || untitled;

/** The per-day entries placed by due date: timed one-hour events when the due date has a time other than midnight. */
export function dueDateEvents(entries: readonly PerDayEntry[], untitled: string): CalendarEventInput[] {
  return entries.flatMap((entry): CalendarEventInput[] => {
    if (entry.type !== DUE_DATE || !entry.calendar_date || !entry.card) return [];
    const card = entry.card;
    const due = card.due_date ?? "";
    const extendedProps = { card, calendarDate: entry.calendar_date, calendarType: entry.type };
    const base = { id: `${entry.type}-${card.id}-${entry.calendar_date}`, title: titleOf(card.title, entry.title, untitled), extendedProps };
    if (HAS_TIME.test(due) && !due.includes("00:00:00")) {
      const start = due.replace(" ", "T");
      return [{ ...base, start, end: localDateTime(addHours(new Date(start), 1)), allDay: false }];
    }
    return [{ ...base, start: entry.calendar_date, allDay: true }];
  });
}

/** A recurring card or template of the recurring list, as far as the calendar reads it. */
export interface RecurringItem<Rule> {
  id: number;
  uuid?: string | null;
  title?: string | null;
  private?: boolean | number | null;
  recurrent?: boolean | number | null;
  recurrent_info?: (Rule & { environment_id?: number | null }) | null;
  pipeline?: { name?: string | null } | null;
  /** "model" for a task template, else a card. */
  type?: string | null;
}

export interface ProjectionInput<Rule> {
  items: readonly RecurringItem<Rule>[];
  environment: { id: number; uuid: string; name?: string | null; color?: string | null; photo?: string | null };
  range: { start: Date; end: Date };
  search: string;
  untitled: string;
  expand: (rule: Rule, start: Date, end: Date) => Date[];
}

/**
 * The id of one occurrence. A template's id may equal a card's, so template
 * occurrences carry their type and never share an id with a card's.
 */
export function recurrentEventId(item: { id: number | string; type?: string | null }, day: string): string {
  return item.type === "model" ? `recurrent-model-${item.id}-${day}` : `recurrent-${item.id}-${day}`;
}

/** The coming occurrences of the environment's recurring cards: whole-day events that cannot be dragged. */
export function projectedEvents<Rule>(p: ProjectionInput<Rule>): CalendarEventInput[] {
  const search = p.search.trim().toLowerCase();
  const { id, uuid, name, color, photo } = p.environment;
  return p.items.flatMap((item) => {
    const rule = item.recurrent_info;
    if (!item.recurrent || !rule || rule.environment_id !== id) return [];
    if (search && !(item.title ?? "").toLowerCase().includes(search)) return [];
    const title = titleOf(item.title, null, p.untitled);
    const card: CalendarCard = {
      id: Number(item.id),
      uuid: item.uuid ?? null,
      title,
      private: item.private ? 1 : 0,
      pipeline_name: item.pipeline?.name ?? null,
      environemnt: { id, uuid, name, color, photo },
    };
    return p.expand(rule, p.range.start, p.range.end).map((date) => {
      const day = localDayKey(date);
      return {
        id: recurrentEventId(item, day),
        title,
        start: day,
        allDay: true,
        editable: false,
        startEditable: false,
        extendedProps: { card, calendarDate: day, calendarType: DUE_DATE, isRecurrent: true, recurrentType: item.type ?? undefined },
      };
    });
  });
}

/** A card being created from the calendar, drawn until its creation settles. */
export function optimisticEvent(title: string, date: Date | null | undefined, untitled: string, now = new Date()): CalendarEventInput {
  const id = `optimistic-${now.getTime()}-${Math.random().toString(36).slice(2, 8)}`;
  const at = date ?? now;
  const start = localDateTime(at);
  const timed = at.getHours() !== 0 || at.getMinutes() !== 0;
  const shown = titleOf(title, null, untitled);
  return {
    id,
    title: shown,
    start,
    ...(timed ? { end: localDateTime(addHours(at, 1)) } : {}),
    allDay: !timed,
    editable: false,
    extendedProps: { card: { id: 0, uuid: id, title: shown, due_date: null, private: 0 }, calendarDate: localDayKey(at), calendarType: DUE_DATE },
  };
}

const sortStart = (e: CalendarEventInput) => (e.allDay ? `${e.start.slice(0, 10)}T00:00:00` : e.start);

/**
 * A month day's entries beyond what its cell shows (`max` rows) become one
 * "+N" entry in the last row: the grid measures every tile it is given, so a
 * month of a thousand cards is handed only what can be seen. The kept entries
 * are the first in the grid's own order (start, whole day first, title).
 */
export function capPerDay(events: readonly CalendarEventInput[], max: number, moreTitle: (count: number) => string): CalendarEventInput[] {
  const byDay = new Map<string, CalendarEventInput[]>();
  for (const event of events) {
    const day = event.start.slice(0, 10);
    const list = byDay.get(day);
    if (list) list.push(event);
    else byDay.set(day, [event]);
  }
  const out: CalendarEventInput[] = [];
  for (const [day, list] of byDay) {
    if (list.length <= max) {
      out.push(...list);
      continue;
    }
    list.sort((a, b) => sortStart(a).localeCompare(sortStart(b)) || Number(b.allDay) - Number(a.allDay) || a.title.localeCompare(b.title));
    const kept = list.slice(0, Math.max(0, max - 1));
    const hidden = list.length - kept.length;
    out.push(...kept, {
      id: `more-${day}`,
      title: moreTitle(hidden),
      start: day,
      allDay: true,
      editable: false,
      startEditable: false,
      extendedProps: { card: { id: 0, uuid: null, title: null }, calendarDate: day, calendarType: "more", moreCount: hidden, moreLast: 1 },
    });
  }
  return out;
}
