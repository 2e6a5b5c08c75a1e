// The personal calendar in Chromium against the stand-in: a task due at 14:30
// runs to 15:30 and, dragged to another day, keeps 14:30; a recurring
// occurrence cannot be dragged; hiding an environment in "Meus calendários"
// hides its entries without a request.
import { randomUUID } from "node:crypto";
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, DEMO_COMPANY, demoCompanyHeader, standInBase, useDemoSession, type DemoSession } from "../support/demo-session.js";

const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const CALENDAR = `/c/${DEMO_COMPANY}/my-tasks/calendar`;
test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async () => {
  expect((await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" })).status).toBe(200);
});

async function newTask(session: DemoSession, title: string, due: string): Promise<number> {
  const api = (method: string, path: string, body?: unknown) => callAs(session, method, path, { body, headers: demoCompanyHeader });
  const environment = (await api("GET", `/environment/${PRODUCT}/uuid`)).body.environment as { id: number };
  const board = (await api("GET", `/environment/${environment.id}/board?per_page=1`)).body as { pipelines: { id: number; sort: number }[] };
  const column = [...board.pipelines].sort((a, b) => a.sort - b.sort)[0]!;
  const made = await api("POST", "/card", { uuid: randomUUID(), title, pipeline_id: column.id, environment_id: environment.id, due_date: due, date: due.slice(0, 10), top: true });
  expect(made.status).toBe(201);
  // the calendar lists the tasks its person is responsible for
  expect((await api("POST", "/responsablecard", { card_id: made.body.card_id, user_id: session.user.id })).status).toBeLessThan(300);
  return Number(made.body.card_id);
}

const entry = (page: Page, title: string) => page.locator(".fc-event").filter({ hasText: title });
/** A local day "yyyy-MM-dd", `days` from today. */
const day = (days = 0) => {
  const at = new Date();
  at.setDate(at.getDate() + days);
  const two = (n: number) => String(n).padStart(2, "0");
  return `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())}`;
};
const today = () => day(0);

function calendarReads(page: Page): string[] {
  const seen: string[] = [];
  page.on("request", (request) => {
    if (new URL(request.url()).pathname === "/api/card/calendar/global") seen.push(request.url());
  });
  return seen;
}

test("a task due at 14:30 runs to 15:30 in the day view", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  await newTask(member, "Sincronia quatorze", `${today()} 14:30:00`);
  await page.addInitScript(() => {
    for (const key of Object.keys(sessionStorage)) if (key.startsWith("mytasks_calendar_view_")) sessionStorage.removeItem(key);
  });
  await page.goto(`${CALENDAR}?cal_search=quatorze`);
  await page.locator('[data-slot="calendar-view-menu"]').click();
  await page.getByRole("menuitem", { name: "Dia" }).click();
  await expect(entry(page, "Sincronia quatorze")).toBeVisible();
  await expect(entry(page, "Sincronia quatorze")).toContainText("14:30 - 15:30");
  await page.screenshot({ path: info.outputPath("personal-calendar-day.png") });
});

test("a timed task dragged to another day keeps its time; a recurring occurrence cannot be dragged", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const id = await newTask(member, "Sincronia quatorze", `${today()} 14:30:00`);
  await page.goto(`${CALENDAR}?cal_search=quatorze`);
  const tile = entry(page, "Sincronia quatorze");
  await expect(tile).toBeVisible();
  await expect(tile).toHaveClass(/fc-event-draggable/);
  const later = day(2);
  const earlier = day(-2);
  const target = (await page.locator(`td.fc-daygrid-day[data-date="${later}"]`).count()) > 0 ? later : earlier;
  await page.screenshot({ path: info.outputPath("personal-calendar-month.png") });
  await tile.dragTo(page.locator(`td.fc-daygrid-day[data-date="${target}"]`));
  await expect
    .poll(async () => ((await callAs(member, "GET", `/card/get-with-relatition/${id}`, { headers: demoCompanyHeader })).body.card as { due_date: string }).due_date)
    .toBe(`${target} 14:30:00`);

  await page.goto(`${CALENDAR}?cal_search=suporte`);
  const occurrence = page.locator(".fc-event").filter({ hasText: "Conferir a caixa de entrada do suporte" }).first();
  await expect(occurrence).toBeVisible();
  await expect(occurrence).not.toHaveClass(/fc-event-draggable/);
});

test('hiding an environment in "Meus calendários" hides its entries without a request', async ({ page, context }) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  await newTask(member, "Sincronia quatorze", `${today()} 09:00:00`);
  const reads = calendarReads(page);
  await page.goto(`${CALENDAR}?cal_search=quatorze`);
  await expect(entry(page, "Sincronia quatorze")).toBeVisible();
  const before = reads.length;
  const product = page.locator('[data-slot="my-calendars-environment"]').filter({ hasText: "Produto" });
  await product.getByRole("button", { name: "Produto" }).last().click();
  await expect(product).toHaveAttribute("data-enabled", "false");
  await expect(entry(page, "Sincronia quatorze")).toHaveCount(0);
  expect(reads.length).toBe(before);
  await product.getByRole("button", { name: "Produto" }).last().click();
  await expect(entry(page, "Sincronia quatorze")).toBeVisible();
});

test("the bar's priority filter is sent and keeps only those tasks, and a clean address brings the choice back", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const high = await newTask(member, "Filtrada alta", `${today()} 10:00:00`);
  await newTask(member, "Filtrada baixa", `${today()} 11:00:00`);
  expect((await callAs(member, "PUT", "/card/priority", { body: { card_id: high, priority: "Alta" }, headers: demoCompanyHeader })).status).toBeLessThan(300);
  const reads = calendarReads(page);
  await page.goto(`${CALENDAR}?cal_search=Filtrada`);
  await expect(entry(page, "Filtrada baixa")).toBeVisible();

  await page.getByRole("button", { name: "Filtros" }).click();
  await page.getByRole("button", { name: "Prioridade", exact: true }).click();
  await page.getByRole("option", { name: "Alta" }).click();
  await expect.poll(() => new URL(reads.at(-1)!).searchParams.get("priority")).toBe("Alta");
  await expect(page).toHaveURL(/cal_priority=Alta/);
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await expect(entry(page, "Filtrada alta")).toBeVisible();
  await expect(entry(page, "Filtrada baixa")).toHaveCount(0);
  await page.screenshot({ path: info.outputPath("personal-calendar-filtered.png") });

  await page.goto(`/c/${DEMO_COMPANY}/`);
  await page.goto(CALENDAR);
  await expect(page).toHaveURL(/cal_priority=Alta/);
  await expect(page).toHaveURL(/cal_search=Filtrada/);
  await expect(entry(page, "Filtrada alta")).toBeVisible();
  await expect(entry(page, "Filtrada baixa")).toHaveCount(0);
});

test("the calendar opens again on the period last shown, after a reload and after another page", async ({ page, context }) => {
  await useDemoSession(context, "member@demo.vorn.test");
  const reads = calendarReads(page);
  await page.goto(CALENDAR);
  await page.locator('[data-slot="calendar-view-menu"]').click();
  await page.getByRole("menuitem", { name: "Mês" }).click();
  await expect(page.locator(".fc-daygrid-day").first()).toBeVisible();
  await page.getByRole("button", { name: "Próximo" }).click();
  await page.getByRole("button", { name: "Próximo" }).click();
  const ahead = new Date();
  ahead.setDate(1);
  ahead.setMonth(ahead.getMonth() + 2);
  const month = `${ahead.getFullYear()}-${String(ahead.getMonth() + 1).padStart(2, "0")}`;
  // the month grid's own days (not the neighbours' shown around it) are that month's
  const inMonth = () => page.locator(`td.fc-daygrid-day:not(.fc-day-other)[data-date^="${month}-"]`).first();
  await expect(inMonth()).toBeVisible();

  const before = reads.length;
  await page.reload();
  await expect(inMonth()).toBeVisible();
  // the very first read after the reload already covers that month, not today's
  await expect.poll(() => reads.length).toBeGreaterThan(before);
  const first = new URL(reads[before]!).searchParams;
  expect(first.get("start_date")! <= `${month}-01`).toBe(true);
  expect(first.get("end_date")! > `${month}-01`).toBe(true);

  await page.goto(`/c/${DEMO_COMPANY}/my-tasks/list`);
  await page.goto(CALENDAR);
  await expect(inMonth()).toBeVisible();
  await page.getByRole("button", { name: "Hoje" }).click();
  await expect(page.locator("td.fc-day-today")).toBeVisible();
});

test("on a small screen the month shows no entries: marked days and the chosen day's agenda", async ({ page, context }, info) => {
  await page.setViewportSize({ width: 390, height: 844 });
  const member = await useDemoSession(context, "member@demo.vorn.test");
  await newTask(member, "Agenda pequena", `${today()} 09:30:00`);
  await page.addInitScript(() => {
    for (const key of Object.keys(sessionStorage)) if (key.startsWith("mytasks_calendar_view_")) sessionStorage.removeItem(key);
  });
  await page.goto(`${CALENDAR}?cal_search=pequena`);
  const agenda = page.locator('[data-slot="calendar-agenda"]');
  await expect(agenda.getByRole("button", { name: /Agenda pequena/ })).toContainText("09:30");
  await expect(page.locator(".fc-event")).toHaveCount(0);
  await expect(page.locator(`td.fc-daygrid-day[data-date="${today()}"] [data-slot="day-mark"]`)).toBeVisible();
  await page.screenshot({ path: info.outputPath("personal-calendar-small.png") });

  const other = (await page.locator(`td.fc-daygrid-day[data-date="${day(1)}"]:not(.fc-day-other)`).count()) > 0 ? day(1) : day(-1);
  await page.locator(`td.fc-daygrid-day[data-date="${other}"]`).click();
  await expect(agenda.getByText("Nenhum evento neste dia")).toBeVisible();
  await page.locator(`td.fc-daygrid-day[data-date="${today()}"]`).click();
  await expect(agenda.getByRole("button", { name: /Agenda pequena/ })).toBeVisible();
});
