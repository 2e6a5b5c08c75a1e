// The environment calendar's filters in Chromium against the stand-in: a
// filter narrows the shown cards and travels in the per-day request, the
// address keeps it over a reload, the manager's "Salvar para todos" reaches
// the member; and the charts count under the environment's filter.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { signInTab } from "../board/board-kit";
import { callStandInOk, demoCompanyHeader } from "../support/demo-session";
import { baseUrl, call, calendarPath, chartsPath, dayKey, environmentOf, openCalendar, PRODUCT, serviceColumns, setDueDate, signIn, type BoardRef, type Session } from "./calendar-kit";

test.use({ viewport: { width: 1400, height: 1100 } });
test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

let owner: Session;
let environment: BoardRef;
/** The cards given due dates in the current month, by title. */
let placed: string[];

const monthDay = (n: number) => {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), n);
};
const monthRange = () => ({ from: dayKey(monthDay(1)), to: dayKey(monthDay(28)) });

test.beforeEach(async () => {
  await call("POST", "/api/__test/reset");
  owner = await signIn();
  environment = await environmentOf(owner.token, PRODUCT);
  const links = (await serviceColumns(owner.token, environment.id)).flatMap((c) => c.links).slice(0, 6);
  // the demo labels every other card, so some of these have a label and some have none
  for (const [i, link] of links.entries()) await setDueDate(owner, link.card_id, `${dayKey(monthDay(8 + i))} 00:00:00`);
  placed = links.map((l) => l.title);
});

/** The titles the stand-in places in this month for a query of its per-day read. */
async function serviceTitles(session: Session, query: string): Promise<string[]> {
  const { from, to } = monthRange();
  const answer = await callStandInOk("GET", `/api/card/per-day?type=due_date&from=${from}&to=${to}${query}`, {
    token: session.token,
    headers: { ...demoCompanyHeader, "X-Environment-Id": environment.uuid },
  });
  return (answer.data as { title: string }[]).map((e) => e.title).filter((t) => placed.includes(t)).sort();
}

/** The placed cards the calendar shows. */
async function shownTitles(page: Page): Promise<string[]> {
  const texts = await page.locator('[data-slot="calendar-event"]').allInnerTexts();
  return placed.filter((title) => texts.some((text) => text.includes(title))).sort();
}

/** The per-day requests of the page, as their query parameters. */
function perDayRequests(page: Page): URLSearchParams[] {
  const seen: URLSearchParams[] = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.pathname === "/api/card/per-day") seen.push(url.searchParams);
  });
  return seen;
}

const bar = (page: Page) => page.locator('[data-slot="filter-section-bar"]');
const openFilters = (page: Page) => bar(page).getByRole("button", { name: "Filtros" }).click();

test("Sem tag narrows the calendar's cards, travels in the request, and the address keeps it over a reload", async ({ page }, info) => {
  const untagged = await serviceTitles(owner, "&no_tags=1");
  expect(untagged.length).toBeGreaterThan(0);
  expect(untagged.length).toBeLessThan(placed.length);

  const asked = perDayRequests(page);
  await signInTab(page, owner);
  await openCalendar(page, environment.uuid);
  await expect.poll(() => shownTitles(page)).toEqual([...placed].sort());

  await openFilters(page);
  await page.getByRole("button", { name: /^Tags/ }).click();
  await page.getByRole("option", { name: "Sem tag" }).click();
  await expect(page).toHaveURL(/calendar_tags=no_tags/);
  await expect.poll(() => asked.at(-1)?.get("no_tags")).toBe("1");
  expect(asked.at(-1)?.has("tags")).toBe(false);
  await page.keyboard.press("Escape");
  await expect.poll(() => shownTitles(page)).toEqual(untagged);
  await page.screenshot({ path: info.outputPath("calendar-filters-no-tag.png") });

  const before = asked.length;
  await page.reload();
  await expect(page.locator(".fc-daygrid-day").first()).toBeVisible({ timeout: 30_000 });
  await expect(page).toHaveURL(/calendar_tags=no_tags/);
  await expect.poll(() => asked.slice(before).at(-1)?.get("no_tags")).toBe("1");
  await expect.poll(() => shownTitles(page)).toEqual(untagged);
});

test("the manager's Salvar para todos on the calendar makes the member see it applied", async ({ page, browser }, info) => {
  const manager = await signIn("manager@demo.vorn.test");
  const untagged = await serviceTitles(manager, "&no_tags=1");
  await signInTab(page, manager);
  await page.goto(`${baseUrl()}${calendarPath(environment.uuid)}?calendar_tags=no_tags`);
  const save = page.getByRole("button", { name: "Salvar para todos" });
  await expect(save).toBeVisible();
  await page.screenshot({ path: info.outputPath("calendar-save-for-all.png") });
  await save.click();
  await expect(page.getByText("Filtros adicionados ao ambiente")).toBeVisible();
  await expect(save).toHaveCount(0);
  await expect(page).not.toHaveURL(/calendar_tags/);
  const saved = await call("GET", `/api/environments/${environment.id}/default-filter`, manager.token);
  expect(saved.calendar.filter.tags).toEqual(["no_tags"]);

  // the member's calendar, in a browser of its own
  const member = await signIn("member@demo.vorn.test");
  const context = await browser.newContext({ viewport: { width: 1400, height: 1100 } });
  const memberPage = await context.newPage();
  const asked = perDayRequests(memberPage);
  await signInTab(memberPage, member);
  await openCalendar(memberPage, environment.uuid);
  await expect.poll(() => asked.at(-1)?.get("no_tags")).toBe("1");
  await expect.poll(() => shownTitles(memberPage)).toEqual(untagged);
  await openFilters(memberPage);
  const panel = memberPage.locator('[data-slot="env-filter-panel"]');
  await expect(panel).toHaveAttribute("data-state", "applied");
  await expect(panel).toContainText("Aplicado pelo ambiente");
  await expect(panel).toContainText("Sem tag");
  await memberPage.screenshot({ path: info.outputPath("calendar-member-applied.png") });
  // the member's filters are not offered for everyone
  await expect(memberPage.getByRole("button", { name: "Salvar para todos" })).toHaveCount(0);
  await context.close();
});

test("the charts count the cards of the environment's filter for their view", async ({ page }, info) => {
  const manager = await signIn("manager@demo.vorn.test");
  const whole = (await call("GET", `/api/card/graphic?environment_id=${environment.id}&from=1970-01-01&to=2100-01-01`, manager.token)).graphic;
  const untagged = (await call("GET", `/api/card/graphic?environment_id=${environment.id}&from=1970-01-01&to=2100-01-01&no_tags=1`, manager.token)).graphic;
  expect(untagged.total_leads).toBeGreaterThan(0);
  expect(untagged.total_leads).toBeLessThan(whole.total_leads);
  expect((await call("PUT", `/api/environments/${environment.id}/default-filter?view=grafic`, manager.token, { filter: { tags: ["no_tags"] } })).grafic.filter.tags).toEqual(["no_tags"]);

  const member = await signIn("member@demo.vorn.test");
  await signInTab(page, member);
  await page.goto(`${baseUrl()}${chartsPath(environment.uuid)}`);
  const total = page.locator('[data-kpi="totalTasks"] [data-slot="kpi-value"]');
  await expect(total).toHaveText(String(untagged.total_leads), { timeout: 30_000 });
  await page.getByRole("button", { name: "Filtro do ambiente" }).click();
  const panel = page.locator('[data-slot="env-filter-panel"]');
  await expect(panel).toContainText("Aplicado pelo ambiente");
  await page.screenshot({ path: info.outputPath("charts-env-filter.png") });
  await panel.getByRole("button", { name: "Pausar" }).click();
  await expect(total).toHaveText(String(whole.total_leads));
});
