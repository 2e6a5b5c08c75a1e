// What the calendar's and charts' end-to-end tests share: the product
// environment's cards and their dates on the stand-in, and the views' addresses.
import { expect, type Page } from "@playwright/test";
import { baseUrl, call, COMPANY, environmentOf, PRODUCT, serviceColumns, signIn, type BoardRef, type Session } from "../board/board-kit";

export { baseUrl, call, COMPANY, PRODUCT, signIn, environmentOf, serviceColumns, type BoardRef, type Session };

export const calendarPath = (environmentUuid: string) => `/c/${COMPANY}/e/${environmentUuid}/calendar`;
export const chartsPath = (environmentUuid: string) => `/c/${COMPANY}/e/${environmentUuid}/graphics`;

const pad = (n: number) => String(n).padStart(2, "0");
export const dayKey = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;

/** The n-th day of next month: always more than a day away from today, so tiles label it "dd/MM". */
export function nextMonthDay(n: number): Date {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth() + 1, n);
}

/** The board tile's label of a day that is neither today, tomorrow nor yesterday. */
export function tileDayLabel(d: Date): string {
  const base = `${pad(d.getDate())}/${pad(d.getMonth() + 1)}`;
  return d.getFullYear() === new Date().getFullYear() ? base : `${base}/${String(d.getFullYear()).slice(2)}`;
}

export async function setDueDate(session: Session, cardId: number, dueDate: string | null) {
  await call("PUT", `/api/card/${cardId}/subtask/update-dates`, session.token, { due_date: dueDate, cascade_subtasks: true });
}

export async function cardDueDate(session: Session, cardUuid: string): Promise<string | null> {
  return (await call("GET", `/api/card/${cardUuid}`, session.token)).card.due_date ?? null;
}

export async function openCalendar(page: Page, environmentUuid: string) {
  await page.goto(`${baseUrl()}${calendarPath(environmentUuid)}`);
  await expect(page.locator(".fc-daygrid-day").first()).toBeVisible({ timeout: 30_000 });
}

export const dayCell = (page: Page, d: Date) => page.locator(`td.fc-daygrid-day[data-date="${dayKey(d)}"]`);
export const calendarEvent = (page: Page, title: string) => page.locator('[data-slot="calendar-event"]', { hasText: title });
