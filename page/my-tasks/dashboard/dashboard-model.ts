// The home page's own rules: the meetings counter, the counting animation,
// the due labels, a task's done state, the recent chats and their avatars.
import { addDays, format, isSameDay, isValid, parse, subDays } from "date-fns";
import type { DashboardTask } from "./dashboard-api";

/** The moment a minute's drawing compares its labels with. */
export const currentTime = () => new Date();

export const parseServerDate = (text: string | null | undefined): Date | null => {
  if (!text) return null;
  const date = parse(text.length === 10 ? `${text} 00:00:00` : text, "yyyy-MM-dd HH:mm:ss", new Date());
  return isValid(date) ? date : null;
};

/** Today's meetings when there are any, else the week's. */
export function meetingsCounter(meets: readonly DashboardTask[], now: Date): { value: number; note: "today" | "this_week" } {
  const today = meets.filter((task) => {
    const due = parseServerDate(task.due_date);
    return due !== null && isSameDay(due, now);
  }).length;
  return today > 0 ? { value: today, note: "today" } : { value: meets.length, note: "this_week" };
}

export const COUNT_UP_MS = 900;

/** The shown value at `elapsed` ms: an ease-out cubic rise to the value, whole numbers, exactly the value at the end. */
export function countUpValue(value: number, elapsed: number): number {
  if (!Number.isFinite(value) || value <= 0) return Number.isFinite(value) ? value : 0;
  const t = Math.min(1, Math.max(0, elapsed / COUNT_UP_MS));
  return Math.round(value * (1 - (1 - t) ** 3));
}

/** Columns that end a board: older environments name it in the masculine, newer ones in the feminine. */
const DONE_COLUMNS = new Set(["concluído", "concluída"]);

/** Done: the service's conclusion date, or a column that ends the board (its last change as the conclusion). */
export function conclusionOf(task: DashboardTask): string | null {
  if (task.date_conclusion) return task.date_conclusion;
  const column = task.pipeline?.name.trim().toLowerCase();
  return column && DONE_COLUMNS.has(column) ? (task.updated_at ?? "") : null;
}

export type DueTone = "red" | "green" | "gray";

/** "Hoje", "Amanhã", "Ontem" or dd/MM; red when overdue, green on those three days, else grey. */
export function dueLabel(task: Pick<DashboardTask, "due_date" | "is_overdue">, now: Date): { key: string | null; text: string; tone: DueTone } {
  const due = parseServerDate(task.due_date);
  const overdue = task.is_overdue || (due !== null && due.getTime() < now.getTime() && !isSameDay(due, now));
  let key: string | null = null;
  let text = "";
  if (due && isSameDay(due, now)) [key, text] = ["today", "Hoje"];
  else if (due && isSameDay(due, addDays(now, 1))) [key, text] = ["tomorrow", "Amanhã"];
  else if (due && isSameDay(due, subDays(now, 1))) [key, text] = ["yesterday", "Ontem"];
  else if (due) text = format(due, "dd/MM");
  const tone: DueTone = overdue ? "red" : key ? "green" : "gray";
  return { key, text, tone };
}

/** The letter on an environment chat's circle: dark on a light colour, white on a dark or unreadable one. */
export function letterColor(color: string | null | undefined): "#27272a" | "#ffffff" {
  const hex = (color ?? "").trim().replace(/^#/, "");
  if (!/^([0-9a-f]{3}|[0-9a-f]{6})$/i.test(hex)) return "#ffffff";
  const full = hex.length === 3 ? [...hex].map((c) => c + c).join("") : hex;
  const [r, g, b] = [0, 2, 4].map((i) => parseInt(full.slice(i, i + 2), 16)) as [number, number, number];
  return 0.299 * r + 0.587 * g + 0.114 * b > 160 ? "#27272a" : "#ffffff";
}

/** Unread counts from 1, "99+" above 99. */
export const unreadText = (count: number | undefined): string | null => (!count || count < 1 ? null : count > 99 ? "99+" : String(count));

export interface RecentChatLike {
  last_message?: { sent_at?: string | null } | null;
}

/** The chats with a last message, newest first, six at most. */
export function recentChats<T extends RecentChatLike>(chats: readonly T[], limit = 6): T[] {
  const at = (chat: T) => Date.parse((chat.last_message?.sent_at ?? "").replace(" ", "T"));
  return chats
    .filter((chat) => chat.last_message && Number.isFinite(at(chat)))
    .sort((a, b) => at(b) - at(a))
    .slice(0, limit);
}

/** The greeting's key and text by the local hour. */
export function greetingOf(hour: number): [string, string] {
  if (hour < 12) return ["good_morning", "Bom dia"];
  if (hour < 18) return ["good_afternoon", "Boa tarde"];
  return ["good_evening", "Boa noite"];
}

/** Tasks of top-level environments of the folder tree take that environment's colour, emoji and uuid. */
export function enrichTasks(tasks: readonly DashboardTask[], environments: readonly { id: number; color?: string | null; photo?: string | null; uuid?: string }[]): DashboardTask[] {
  const byId = new Map(environments.map((e) => [e.id, e]));
  return tasks.map((task) => {
    const found = task.environment ? byId.get(task.environment.id) : undefined;
    return found && task.environment ? { ...task, environment: { ...task.environment, color: found.color ?? null, photo: found.photo ?? null, uuid: found.uuid ?? null } } : task;
  });
}
