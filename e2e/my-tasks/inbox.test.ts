// The task inbox in Chromium against the stand-in: where /my-tasks lands, what
// its requests carry for each filter, search and sort, the filters kept for
// the tab, and the link from the address into the task details.
import { randomUUID } from "node:crypto";
import { expect as baseExpect, test, type Page, type Request } from "@playwright/test";
import { callAs, DEMO_COMPANY, demoCompanyHeader, standInBase, useDemoSession, type DemoSession } from "../support/demo-session.js";

const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const LIST = `/c/${DEMO_COMPANY}/my-tasks/list`;

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async () => {
  const reset = await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" });
  expect(reset.status).toBe(200);
});

/** A task the session's person creates in the product board's first column. */
async function newTask(session: DemoSession, title: string): Promise<string> {
  const api = (method: string, path: string, body?: unknown) => callAs(session, method, path, { body, headers: demoCompanyHeader });
  const environment = (await api("GET", `/environment/${PRODUCT}/uuid`)).body.environment as { id: number };
  const board = (await api("GET", `/environment/${environment.id}/board?per_page=1`)).body as { pipelines: { id: number; sort: number }[] };
  const column = [...board.pipelines].sort((a, b) => a.sort - b.sort)[0]!;
  const uuid = randomUUID();
  expect((await api("POST", "/card", { uuid, title, pipeline_id: column.id, environment_id: environment.id, top: true })).status).toBe(201);
  return uuid;
}

/** Every request of the list the page sends, as its query parameters (the sidebar's counts ask for open tasks only). */
function inboxRequests(page: Page): URLSearchParams[] {
  const seen: URLSearchParams[] = [];
  page.on("request", (request: Request) => {
    const url = new URL(request.url());
    if (url.pathname === "/api/card/inbox-subtask" && url.searchParams.get("completed") !== "not_conclusion") seen.push(url.searchParams);
  });
  return seen;
}

const rows = (page: Page) => page.locator('[data-slot="inbox-grid"] [data-slot="grid-row"]');
const openFilters = (page: Page) => page.getByRole("button", { name: "Filtros" }).click();

test("/my-tasks lands on the list without a history entry, and a fresh list asks with the defaults", async ({ page, context }) => {
  await useDemoSession(context, "member@demo.vorn.test");
  const sent = inboxRequests(page);
  await page.goto(`/c/${DEMO_COMPANY}/`);
  await page.goto(`/c/${DEMO_COMPANY}/my-tasks`);
  await expect(page).toHaveURL(new RegExp(`${LIST}$`));
  await expect.poll(() => sent.length).toBeGreaterThan(0);
  const first = sent[0]!;
  expect(first.get("status")).toBe("pending,in_progress");
  expect(first.get("completed")).toBe("all");
  expect(first.get("filter_by")).toBe("all");
  expect(first.get("order")).toBe("");
  expect(first.get("column")).toBe("");
  await page.goBack();
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO_COMPANY}/?$`));
});

test("Sem tag alone sends no_tags and no tags; a two-word search sends the longer word and hides the rest", async ({ page, context }) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  await newTask(member, "Relatório mensal de vendas");
  await newTask(member, "Relatório anual");
  const sent = inboxRequests(page);
  await page.goto(LIST);
  await expect(rows(page).first()).toBeVisible();

  await openFilters(page);
  await page.getByRole("button", { name: "Etiquetas", exact: true }).click();
  await page.getByRole("option", { name: "Sem tag" }).click();
  await expect.poll(() => sent.at(-1)?.get("no_tags")).toBe("1");
  expect(sent.at(-1)!.has("tags")).toBe(false);
  await expect(page).toHaveURL(/inbox_tags=no_tags/);
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");

  await page.getByRole("button", { name: "Pesquisar", exact: true }).click();
  await page.getByRole("textbox", { name: "Pesquisar" }).fill("relatório mensal");
  await expect.poll(() => sent.at(-1)?.get("search")).toBe("relatório");
  await expect(rows(page)).toHaveCount(1);
  await expect(rows(page).first()).toContainText("Relatório mensal de vendas");
  await page.screenshot({ path: "test-results/inbox-search.png" });
});

test("the sort toggles and clears", async ({ page, context }) => {
  await useDemoSession(context, "member@demo.vorn.test");
  const sent = inboxRequests(page);
  await page.goto(LIST);
  await expect.poll(() => sent.length).toBeGreaterThan(0);
  await page.getByRole("button", { name: "Ordenar" }).click();
  await page.getByRole("menuitemcheckbox", { name: "Prioridade ↓" }).click();
  await expect.poll(() => [sent.at(-1)?.get("order"), sent.at(-1)?.get("column")]).toEqual(["desc", "priority"]);
  await expect(page).toHaveURL(/inbox_orderby=desc/);
  await page.getByRole("button", { name: "Ordenar" }).click();
  await expect(page.getByRole("menuitemcheckbox", { name: "Prioridade ↓" })).toHaveAttribute("aria-checked", "true");
  await page.getByRole("menuitemcheckbox", { name: "Prioridade ↓" }).click();
  await expect.poll(() => [sent.at(-1)?.get("order"), sent.at(-1)?.get("column")]).toEqual(["", ""]);
  await expect(page).not.toHaveURL(/inbox_orderby/);
});

test("a clean address in the same tab restores the last filters, and after Redefinir the defaults", async ({ page, context }) => {
  await useDemoSession(context, "member@demo.vorn.test");
  await page.goto(LIST);
  await openFilters(page);
  await page.getByRole("button", { name: "Etiquetas", exact: true }).click();
  await page.getByRole("option", { name: "Sem tag" }).click();
  await expect(page).toHaveURL(/inbox_tags=no_tags/);

  await page.goto(`/c/${DEMO_COMPANY}/`);
  await page.goto(LIST);
  await expect(page).toHaveURL(/inbox_tags=no_tags/);

  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Redefinir" }).click();
  await expect(page).not.toHaveURL(/inbox_tags/);
  await page.goto(`/c/${DEMO_COMPANY}/`);
  await page.goto(LIST);
  await expect(rows(page).first()).toBeVisible();
  expect(new URL(page.url()).search).toBe("");
  await expect(page.getByRole("button", { name: "Redefinir" })).toHaveCount(0);
});

test("?open_task= opens that task's details once the rows arrive", async ({ page, context }) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const uuid = await newTask(member, "Revisar o contrato do fornecedor");
  await page.goto(`${LIST}?open_task=${uuid}`);
  await expect(page.locator('[data-slot="task-details-title"]').first()).toHaveText("Revisar o contrato do fornecedor");
  await page.screenshot({ path: "test-results/inbox-open-task.png" });
});
