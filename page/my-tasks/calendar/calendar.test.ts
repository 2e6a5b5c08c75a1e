import { describe, expect, it } from "vitest";
import { NO_TAGS } from "../../grid";
import { DEFAULT_STATUS, filterWrite } from "../inbox/inbox-filters";
import { calendarRequest, hasActiveCalendarFilters, storedStart, type CalendarFilters } from "./calendar-filters";
import { readVisibility, visibilityChanges, isShown, type CalendarVisibility } from "./calendar-visibility";
import { droppedDueDate, entryTiming, monthRange, parseGlobalEvents, personalProjections, serverEntries } from "./global-events";

const none: CalendarVisibility = { privateDisabled: false, disabledEnvIds: [], removedEnvIds: [] };
const event = (fields: Record<string, unknown>) => ({ id: 1, uuid: "u-1", title: "Reunião", due_date: "2024-05-10 14:30:00", date: "2024-05-10", private: 0, location: { environment_id: 7, environment_color: "#2563eb" }, ...fields });

describe("calendar entries", () => {
  it.each([
    ["2024-05-10 00:00:00", { start: "2024-05-10", allDay: true }],
    ["2024-05-10 14:30:00", { start: "2024-05-10T14:30:00", end: "2024-05-10T15:30:00", allDay: false }],
    ["2024-05-10 23:30:00", { start: "2024-05-10T23:30:00", end: "2024-05-11T00:30:00", allDay: false }],
    ["", { start: "2024-05-10", allDay: true }],
  ])("a due date %j is %j", (due, timing) => {
    expect(entryTiming(due, "2024-05-10")).toEqual(timing);
  });

  it.each([
    ["a board task", event({}), none, "", true],
    ["a board task of a hidden environment", event({}), { ...none, disabledEnvIds: ["7"] }, "", false],
    ["a board task of a removed environment", event({}), { ...none, removedEnvIds: ["7"] }, "", false],
    ["a private task", event({ private: 1, location: null }), none, "", true],
    ["a private task with private hidden", event({ private: 1, location: null }), { ...none, privateDisabled: true }, "", false],
    ["a task without environment, private hidden", event({ location: null }), { ...none, privateDisabled: true }, "", true],
    ["two words, both in the title", event({ title: "Reunião mensal de vendas" }), none, "mensal reunião", true],
    ["two words, one missing", event({ title: "Reunião anual" }), none, "mensal reunião", false],
  ])("%s: shown %s", (_name, raw, visibility, search, shown) => {
    expect(serverEntries(parseGlobalEvents({ events: [raw] }), visibility as CalendarVisibility, search, "Sem título")).toHaveLength(shown ? 1 : 0);
  });

  it("opens by uuid, writes by numeric id, and colours private grey and others by their environment", () => {
    const [board] = serverEntries(parseGlobalEvents({ events: [event({ id: "42" })] }), none, "", "x");
    expect(board!.extendedProps.card).toMatchObject({ id: 42, uuid: "u-1" });
    expect((board as unknown as { backgroundColor: string }).backgroundColor).toBe("#2563eb15");
    const [mine] = serverEntries(parseGlobalEvents({ events: [event({ private: 1, location: null })] }), none, "", "x");
    expect((mine as unknown as { backgroundColor: string }).backgroundColor).toBe("#71717a15");
  });

  it.each([
    [new Date(2024, 4, 12, 14, 30), false, "2024-05-12 14:30:00"],
    [new Date(2024, 4, 12), true, "2024-05-12 00:00:00"],
  ])("a drop at %s (all day %s) writes %s", (start, allDay, due) => {
    expect(droppedDueDate(start, allDay)).toBe(due);
  });

  it("asks for the first to the last day of the month before the grid reports its range", () => {
    expect(monthRange(new Date(2024, 3, 17))).toEqual({ start_date: "2024-04-01", end_date: "2024-04-30" });
  });
});

describe("recurring occurrences", () => {
  const rule = { environment_id: 7 };
  const item = (fields: Record<string, unknown>) => ({ id: 5, uuid: "r-5", title: "Relatório semanal", recurrent: true, recurrent_info: rule, private: 0, type: "card", ...fields });
  const project = (items: unknown[], extra: Partial<Parameters<typeof personalProjections>[0]> = {}) =>
    personalProjections({
      items: items as never,
      visibility: none,
      chosen: [],
      search: "",
      untitled: "Tarefa sem título",
      range: { start: new Date(2024, 4, 1), end: new Date(2024, 4, 31) },
      environmentOf: (id) => ({ id, color: "#db2777" }),
      expand: () => [new Date(2024, 4, 6), new Date(2024, 4, 13)],
      ...extra,
    });

  it("draws each occurrence all day, never draggable, under its own id", () => {
    const shown = project([item({})]);
    expect(shown.map((e) => [e.id, e.start, e.allDay, e.editable])).toEqual([
      ["recurrent-5-2024-05-06", "2024-05-06", true, false],
      ["recurrent-5-2024-05-13", "2024-05-13", true, false],
    ]);
    expect(shown[0]!.extendedProps).toMatchObject({ isRecurrent: true, recurrentType: "card" });
  });

  it("never gives a template's occurrence the id of a card's with the same id", () => {
    const shown = project([item({}), item({ type: "model", title: "Fechamento do mês" })]);
    expect(shown.map((e) => [e.id, e.extendedProps?.recurrentType])).toEqual([
      ["recurrent-5-2024-05-06", "card"],
      ["recurrent-5-2024-05-13", "card"],
      ["recurrent-model-5-2024-05-06", "model"],
      ["recurrent-model-5-2024-05-13", "model"],
    ]);
  });

  it.each([
    ["paused", [item({ recurrent: false })], {}, 0],
    ["its environment hidden", [item({})], { visibility: { ...none, disabledEnvIds: ["7"] } }, 0],
    ["private, private hidden", [item({ private: 1 })], { visibility: { ...none, privateDisabled: true } }, 0],
    ["another environment chosen", [item({})], { chosen: ["9"] }, 0],
    ["one word in the title", [item({})], { search: "semanal" }, 2],
    ["one word not in the title", [item({})], { search: "mensal" }, 0],
    ["two words, both there", [item({})], { search: "semanal relatório" }, 2],
    ["two words, one missing", [item({})], { search: "semanal vendas" }, 0],
  ])("%s: %i occurrences", (_name, items, extra, count) => {
    expect(project(items, extra as never)).toHaveLength(count);
  });
});

describe("calendar visibility", () => {
  it("reads unreadable storage as nothing hidden and ids as texts", () => {
    expect(readVisibility("{not json")).toEqual(none);
    expect(readVisibility(null)).toEqual(none);
    expect(readVisibility(JSON.stringify({ disabledEnvIds: [7, "8"], privateDisabled: true }))).toEqual({ privateDisabled: true, disabledEnvIds: ["7", "8"], removedEnvIds: [] });
  });

  it("toggles, sets several, removes and restores (restoring also enables)", () => {
    let v = visibilityChanges.toggleEnv("7")(none);
    expect(isShown(v, { private: false, environmentId: 7 })).toBe(false);
    v = visibilityChanges.setEnvsEnabled(["7", "8"], false)(v);
    expect(v.disabledEnvIds).toEqual(["7", "8"]);
    v = visibilityChanges.removeEnv("8")(v);
    v = visibilityChanges.restoreEnv("8")(v);
    expect(v).toEqual({ privateDisabled: false, disabledEnvIds: ["7"], removedEnvIds: [] });
    expect(isShown(visibilityChanges.togglePrivate(v), { private: true, environmentId: null })).toBe(false);
  });
});

describe("the calendar's filters in the request", () => {
  const unfiltered: CalendarFilters = { cal_created_by: "", cal_priority: [], cal_expired: "all", cal_status: DEFAULT_STATUS, cal_private: "", cal_search: "", cal_environment: [], cal_tags: [] };
  const range = { start_date: "2026-04-01", end_date: "2026-05-01" };
  it.each<[string, Partial<CalendarFilters>, string, Record<string, unknown>]>([
    ["nothing chosen: the range, the person and the default status", {}, "", { ...range, responsible: 3, status: "pending,in_progress" }],
    ["the creator as resolved, priorities and environments joined", { cal_priority: ["Alta", "Urgente"], cal_environment: ["4", "5"] }, "9", { ...range, responsible: 3, status: "pending,in_progress", created_by: "9", priority: "Alta,Urgente", environment_id: "4,5" }],
    ["expired only when not all, private as chosen", { cal_expired: "yes", cal_private: "private" }, "", { ...range, responsible: 3, status: "pending,in_progress", expired: "yes", private_tasks: "private" }],
    ["a two-word search sends its longer word", { cal_search: "ata reunião" }, "", { ...range, responsible: 3, status: "pending,in_progress", search: "reunião" }],
    ["labels as the list sends them, Sem tag apart", { cal_tags: ["7", NO_TAGS] }, "", { ...range, responsible: 3, status: "pending,in_progress", tags: "7", no_tags: 1 }],
  ])("%s", (_name, chosen, createdBy, sent) => {
    expect(calendarRequest({ ...unfiltered, ...chosen }, { userId: 3, createdBy }, range)).toEqual(sent);
  });

  it("counts as filtered only away from the defaults, and writes the defaults out of the address", () => {
    expect(hasActiveCalendarFilters(unfiltered)).toBe(false);
    expect(hasActiveCalendarFilters({ ...unfiltered, cal_status: ["in_progress", "pending"] })).toBe(false);
    expect(hasActiveCalendarFilters({ ...unfiltered, cal_status: ["completed"] })).toBe(true);
    expect(hasActiveCalendarFilters({ ...unfiltered, cal_tags: [NO_TAGS] })).toBe(true);
    expect(filterWrite({ cal_expired: "all", cal_priority: [], cal_private: "public" })).toEqual({ cal_expired: null, cal_priority: null, cal_private: "public" });
  });

  it.each([
    ["2026-06-01", new Date(2026, 5, 1)],
    ["2026-6-1", undefined],
    [42, undefined],
    [undefined, undefined],
  ])("the stored start %j opens on %s", (stored, opened) => {
    expect(storedStart(stored)).toEqual(opened);
  });
});
