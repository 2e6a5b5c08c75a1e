import { describe, expect, it } from "vitest";
import { parseRecurrenceInfo, type Card, type RecurrenceInfo } from "../../cards";
import { capPerDay, dueDateEvents, optimisticEvent, parsePerDay, projectedEvents, type CalendarEventInput, type RecurringItem } from "./calendar-events";
import { expandRecurrence } from "./expand-recurrence";
import { recurringItemsOf } from "./recurring-items";

const entry = (id: number, due: string | null, extra: Record<string, unknown> = {}) => ({
  type: "due_date",
  calendar_date: due?.slice(0, 10),
  card: { id, uuid: `u-${id}`, title: `Card ${id}`, due_date: due, ...extra },
});

describe("dueDateEvents", () => {
  it("places a card due at midnight as a whole day and one due at 14:30 as an hour from 14:30", () => {
    const [midnight, timed] = dueDateEvents(parsePerDay({ data: [entry(1, "2027-03-02 00:00:00"), entry(2, "2027-03-03 14:30:00")] }), "Tarefa sem título");
    expect(midnight).toMatchObject({ id: "due_date-1-2027-03-02", start: "2027-03-02", allDay: true });
    expect(timed).toMatchObject({ id: "due_date-2-2027-03-03", start: "2027-03-03T14:30:00", end: "2027-03-03T15:30:00", allDay: false });
  });

  it("reads an entry without card as the card itself, titles blank cards, and leaves out other date types", () => {
    const events = dueDateEvents(
      parsePerDay([
        { type: "due_date", calendar_date: "2027-03-04", id: 9, title: "  ", due_date: "2027-03-04 00:00:00" },
        { ...entry(3, "2027-03-05 00:00:00"), type: "created_at" },
      ]),
      "Tarefa sem título",
    );
    expect(events.map((e) => [e.id, e.title])).toEqual([["due_date-9-2027-03-04", "Tarefa sem título"]]);
  });
});

describe("projectedEvents", () => {
  const environment = { id: 5, uuid: "env", name: "Produto", color: "#2563eb", photo: null };
  const rule = (environmentId: number) => parseRecurrenceInfo({ type: { frequency: "daily" }, time: "00:00", start_date: "2027-03-01", environment_id: environmentId })!;
  const items: RecurringItem<RecurrenceInfo>[] = [
    { id: 1, uuid: "a", title: "Relatório diário", recurrent: true, recurrent_info: rule(5) },
    { id: 2, uuid: "b", title: "Outro ambiente", recurrent: true, recurrent_info: rule(6) },
    { id: 3, uuid: "c", title: "Pausada", recurrent: false, recurrent_info: rule(5) },
  ];
  const project = (search: string) =>
    projectedEvents({
      items,
      environment,
      range: { start: new Date(2027, 2, 1), end: new Date(2027, 2, 3) },
      search,
      untitled: "Tarefa sem título",
      // seen from 28 February, so the whole range is to come
      expand: (r, a, b) => expandRecurrence(r, a, b, new Date(2027, 1, 28, 12)),
    });

  it("draws the active rules of this environment as whole days that cannot be dragged", () => {
    const events = project("");
    expect(events.map((e) => e.id)).toEqual(["recurrent-1-2027-03-01", "recurrent-1-2027-03-02", "recurrent-1-2027-03-03"]);
    expect(events[0]).toMatchObject({ allDay: true, editable: false, startEditable: false, extendedProps: { isRecurrent: true, card: { uuid: "a", environemnt: { id: 5 } } } });
  });

  it("keeps only titles holding the search", () => {
    expect(project("RELAT")).toHaveLength(3);
    expect(project("nada")).toEqual([]);
  });
});

describe("recurringItemsOf", () => {
  it("reads each card's rule and leaves out cards without a service id", () => {
    const rule = { type: { frequency: "weekly", week_days: [1] }, time: "08:00" };
    const items = recurringItemsOf([
      { id: 1, title: "R", recurrent: true, recurrent_info: rule },
      { title: "sem id", recurrent: true, recurrent_info: rule },
    ] as Card[]);
    expect(items.map((i) => [i.id, i.recurrent_info?.type?.frequency])).toEqual([[1, "weekly"]]);
  });
});

describe("capPerDay", () => {
  const day = (n: number, start: string, allDay = true): CalendarEventInput => ({ id: `e${n}`, title: `T${n}`, start, allDay, extendedProps: { card: { id: n }, calendarDate: start.slice(0, 10), calendarType: "due_date" } });

  it("keeps a day that fits and folds the rest of a fuller day into one +N entry, whole days first", () => {
    const events = [day(1, "2027-03-01T09:00:00", false), day(2, "2027-03-01"), day(3, "2027-03-01"), day(4, "2027-03-01T08:00:00", false), day(5, "2027-03-01"), day(6, "2027-03-02")];
    const capped = capPerDay(events, 4, (n) => `+${n} mais`);
    expect(capped.map((e) => e.id)).toEqual(["e2", "e3", "e5", "more-2027-03-01", "e6"]);
    expect(capped[3]).toMatchObject({ title: "+2 mais", extendedProps: { moreCount: 2 } });
  });
});

describe("optimisticEvent", () => {
  it("is a whole day for a day at midnight and an hour for a chosen hour", () => {
    expect(optimisticEvent(" Nova ", new Date(2027, 2, 1), "x")).toMatchObject({ title: "Nova", start: "2027-03-01T00:00:00", allDay: true });
    expect(optimisticEvent("", new Date(2027, 2, 1, 14), "Tarefa sem título")).toMatchObject({ title: "Tarefa sem título", end: "2027-03-01T15:00:00", allDay: false });
  });
});
