// The charts of an environment in Chromium against the stand-in: the numbers
// of a chosen period are the service's, and a hidden series stays hidden
// after a reload.
import { expect, test, type Page } from "@playwright/test";
import { signInTab } from "../board/board-kit";
import { baseUrl, call, chartsPath, dayKey, environmentOf, PRODUCT, signIn, type BoardRef, type Session } from "./calendar-kit";

test.use({ viewport: { width: 1400, height: 1400 } });

let session: Session;
let environment: BoardRef;

test.beforeEach(async () => {
  await call("POST", "/api/__test/reset");
  session = await signIn();
  environment = await environmentOf(session.token, PRODUCT);
});

async function openCharts(page: Page) {
  await signInTab(page, session);
  await page.goto(`${baseUrl()}${chartsPath(environment.uuid)}`);
  await expect(page.locator('[data-kpi="totalTasks"]')).toBeVisible({ timeout: 30_000 });
}

const kpi = (page: Page, key: string) => page.locator(`[data-kpi="${key}"] [data-slot="kpi-value"]`);
const daysAgo = (n: number) => dayKey(new Date(Date.now() - n * 86_400_000));

test("the numbers of a chosen period are the stand-in's counts of that period", async ({ page }, info) => {
  const from = daysAgo(25);
  const to = daysAgo(10);
  const expected = (await call("GET", `/api/card/graphic?environment_id=${environment.id}&enterprise_id=${environment.enterprise_id}&from=${from}&to=${to}`, session.token))
    .graphic;
  const whole = (await call("GET", `/api/card/graphic?environment_id=${environment.id}&from=1970-01-01&to=${daysAgo(-1)}`, session.token)).graphic;
  // the demo board has cards on both sides of the period, so the period is seen to count less
  expect(expected.total_leads).toBeGreaterThan(0);
  expect(expected.total_leads).toBeLessThan(whole.total_leads);

  await openCharts(page);
  await expect(kpi(page, "totalTasks")).toHaveText(String(whole.total_leads));
  await page.getByLabel("De", { exact: true }).fill(from);
  await page.getByLabel("Até", { exact: true }).fill(to);
  await expect(kpi(page, "totalTasks")).toHaveText(String(expected.total_leads));
  const columns = expected.total_leads_column_graphic as Array<{ cards_count: number }>;
  await expect(kpi(page, "activeColumns")).toHaveText(`${columns.filter((c) => c.cards_count > 0).length} / ${columns.length}`);

  // the ranking: each person's total over the period's columns, largest first
  const people = new Map<string, number>();
  for (const row of expected.combined_graphic as Array<{ members: Array<{ name: string; total_tasks: number }> }>) {
    for (const m of row.members) people.set(m.name, (people.get(m.name) ?? 0) + m.total_tasks);
  }
  const ranking = [...people.entries()].sort((a, b) => b[1] - a[1]);
  await expect(page.locator('[data-slot="ranking"] tbody tr [data-slot="member-total"]')).toHaveText(ranking.map(([, n]) => String(n)));
  for (const [name, n] of ranking) await expect(page.locator(`[data-slot="ranking"] tr[data-member="${name}"] [data-slot="member-total"]`)).toHaveText(String(n));
  await page.screenshot({ path: info.outputPath("charts-period.png"), fullPage: true });
});

test("a series hidden in a chart stays hidden after a reload", async ({ page }, info) => {
  const graphic = (await call("GET", `/api/card/graphic?environment_id=${environment.id}&from=1970-01-01&to=${daysAgo(-1)}`, session.token)).graphic;
  const first = (graphic.total_leads_column_graphic as Array<{ name: string; cards_count: number }>).find((c) => c.cards_count > 0)!;
  await openCharts(page);
  const panel = page.locator('[data-chart="tasksByColumn"]');
  const bars = panel.locator(".recharts-bar-rectangle");
  const shown = await bars.count();
  await panel.getByRole("button", { name: "Mostrar ou ocultar colunas" }).click();
  await page.getByRole("menuitemcheckbox", { name: first.name }).click();
  // the menu stays open for more choices
  await expect(page.getByRole("menuitemcheckbox", { name: first.name })).toHaveAttribute("aria-checked", "false");
  await page.keyboard.press("Escape");
  await expect(bars).toHaveCount(shown - 1);
  await expect(panel.locator('[data-slot="hidden-count"]')).toHaveText("1");

  await page.reload();
  await expect(page.locator('[data-kpi="totalTasks"]')).toBeVisible({ timeout: 30_000 });
  await expect(bars).toHaveCount(shown - 1);
  await expect(panel.locator('[data-slot="hidden-count"]')).toHaveText("1");
  await panel.getByRole("button", { name: "Mostrar ou ocultar colunas" }).click();
  await expect(page.getByRole("menuitemcheckbox", { name: first.name })).toHaveAttribute("aria-checked", "false");
  await page.screenshot({ path: info.outputPath("charts-hidden.png"), fullPage: true });
});
