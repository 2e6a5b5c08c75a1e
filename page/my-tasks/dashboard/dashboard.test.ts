import { describe, expect, it } from "vitest";
import { parseDashboardInfo, type DashboardTask } from "./dashboard-api";
import { conclusionOf, countUpValue, dueLabel, greetingOf, letterColor, meetingsCounter, recentChats, unreadText } from "./dashboard-model";

const task = (fields: Partial<DashboardTask>): DashboardTask => ({
  id: 1,
  uuid: "u",
  title: "T",
  due_date: null,
  is_overdue: false,
  priority: null,
  progress: null,
  date_conclusion: null,
  pipeline: null,
  updated_at: null,
  is_private: false,
  environment: null,
  ...fields,
});
const now = new Date(2024, 4, 15, 12, 0, 0);

describe("meetings counter", () => {
  it.each([
    [["2024-05-16 10:00:00", "2024-05-17 09:00:00", "2024-05-14 15:00:00"], { value: 3, note: "this_week" }],
    [["2024-05-15 10:00:00", "2024-05-17 09:00:00"], { value: 1, note: "today" }],
    [[], { value: 0, note: "this_week" }],
  ])("%j counts %j", (dues, counter) => {
    expect(meetingsCounter(dues.map((due_date) => task({ due_date })), now)).toEqual(counter);
  });
});

describe("counting up", () => {
  it("rises through intermediate values for 900 ms and ends exactly at the value", () => {
    const frames = [0, 100, 300, 450, 600, 900, 1200].map((ms) => countUpValue(40, ms));
    expect(frames[0]).toBe(0);
    expect(frames.slice(1, 5).every((v) => v > 0 && v < 40)).toBe(true);
    expect(frames.slice(5)).toEqual([40, 40]);
    expect([...frames].sort((a, b) => a - b)).toEqual(frames);
    expect(countUpValue(40, 450)).toBe(Math.round(40 * (1 - 0.5 ** 3)));
  });

  it.each([
    [0, 0],
    [-3, -3],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
  ])("%s is shown as %s", (value, shown) => {
    expect(countUpValue(value, 100)).toBe(shown);
  });
});

describe("environment chat letter", () => {
  it.each([
    ["#fde68a", "#27272a"],
    ["#ff0", "#27272a"],
    ["#1e3a8a", "#ffffff"],
    ["#000", "#ffffff"],
    ["amarelo", "#ffffff"],
    [null, "#ffffff"],
  ])("%s takes %s", (color, letter) => {
    expect(letterColor(color)).toBe(letter);
  });
});

describe("due labels", () => {
  it.each([
    ["2024-05-16 09:00:00", false, "Amanhã", "green"],
    ["2024-05-15 00:00:00", false, "Hoje", "green"],
    ["2024-05-14 00:00:00", false, "Ontem", "red"],
    ["2024-05-08 00:00:00", false, "08/05", "red"],
    ["2024-05-30 00:00:00", false, "30/05", "gray"],
    ["2024-05-30 00:00:00", true, "30/05", "red"],
    ["amanhã", false, "", "gray"],
  ] as const)("%s (overdue %s) reads %s in %s", (due_date, is_overdue, text, tone) => {
    const label = dueLabel({ due_date, is_overdue }, now);
    expect([label.text, label.tone]).toEqual([text, tone]);
  });
});

describe("a task's done state", () => {
  it.each([
    [{ pipeline: { name: "Concluído" }, updated_at: "2024-05-10 10:00:00" }, "2024-05-10 10:00:00"],
    [{ pipeline: { name: "Concluída" }, updated_at: "2024-05-10 10:00:00" }, "2024-05-10 10:00:00"],
    [{ pipeline: { name: "Backlog" }, date_conclusion: "2024-05-11 08:00:00" }, "2024-05-11 08:00:00"],
    [{ pipeline: { name: "Backlog" } }, null],
  ])("%j is done at %s", (fields, conclusion) => {
    expect(conclusionOf(task(fields))).toBe(conclusion);
  });
});

describe("recent conversations", () => {
  it("keeps chats with a last message, newest first, six at most, and counts unread up to 99+", () => {
    const chats = Array.from({ length: 9 }, (_, i) => ({ id: i, last_message: i === 4 ? null : { sent_at: `2024-05-${String(10 + i).padStart(2, "0")} 10:00:00` } }));
    expect(recentChats(chats).map((c) => c.id)).toEqual([8, 7, 6, 5, 3, 2]);
    expect([0, 1, 99, 100, 150, undefined].map(unreadText)).toEqual([null, "1", "99", "99+", "99+", null]);
  });
});

it.each([
  [5, "good_morning"],
  [12, "good_afternoon"],
  [17, "good_afternoon"],
  [18, "good_evening"],
])("at %i h the greeting is %s", (hour, key) => {
  expect(greetingOf(hour)[0]).toBe(key);
});

it("reads the answer's data, missing numbers as 0 and every private mark", () => {
  const info = parseDashboardInfo({ data: { pending_cards: 3, meets: [{ id: 1, is_private: "1" }, { id: 2, is_private: 1 }, { id: 3, is_private: true }, { id: 4 }, "x"] } });
  expect(info.pending_cards).toBe(3);
  expect(info.progress_cards).toBe(0);
  expect(info.meets.map((m) => m.is_private)).toEqual([true, true, true, false]);
});
