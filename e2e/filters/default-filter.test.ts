// The environment's default filter in Chromium against the stand-in, on the
// board and the list: a manager's own filters offer "Salvar para todos",
// saving makes the offer go; a member then sees it applied, pauses it in one
// tab only, and may not write it.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, DEMO_COMPANY, demoCompanyHeader, signInDemo, standInBase, useDemoSession, type DemoSession } from "../support/demo-session.js";

const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";

interface ViewCase {
  name: string;
  key: "kanban" | "list";
  path: string;
  prefix: string;
}

/** Opens the bar's filters, where the environment's filter comes first. */
const openPanel = (page: Page) => page.locator('[data-slot="filter-section-bar"]').getByRole("button", { name: "Filtros" }).click();

const VIEWS: ViewCase[] = [
  {
    name: "board",
    key: "kanban",
    path: `/c/${DEMO_COMPANY}/e/${PRODUCT}/k`,
    prefix: "board_",
  },
  {
    name: "list",
    key: "list",
    path: `/c/${DEMO_COMPANY}/e/${PRODUCT}/list`,
    prefix: "listkanban_",
  },
];

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async () => {
  const reset = await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" });
  expect(reset.status).toBe(200);
});

const api = (session: DemoSession, method: string, path: string, body?: unknown) => callAs(session, method, path, { body, headers: demoCompanyHeader });
const productId = async (session: DemoSession) => ((await api(session, "GET", `/environment/${PRODUCT}/uuid`)).body.environment as { id: number }).id;

/** The priorities each board read of the page asks for. */
function boardPriorities(page: Page): string[][] {
  const seen: string[][] = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    // the client writes a list as filters[priority][] or filters[priority][0], both read by the service
    if (/^\/api\/environment\/\d+\/board$/.test(url.pathname)) seen.push([...url.searchParams].filter(([name]) => /^filters\[priority\]/.test(name)).map(([, value]) => value));
  });
  return seen;
}

for (const view of VIEWS) {
  test(`${view.name}: a manager's own filters offer Salvar para todos, and saving makes the offer go`, async ({ page, context }) => {
    const manager = await useDemoSession(context, "manager@demo.vorn.test");
    await page.goto(`${view.path}?${view.prefix}priority=Alta`);
    const save = page.getByRole("button", { name: "Salvar para todos" });
    await expect(save).toBeVisible();
    await page.screenshot({ path: `test-results/filters-save-for-all-${view.name}.png` });
    await save.click();
    await expect(page.getByText("Filtros adicionados ao ambiente")).toBeVisible();
    await expect(save).toHaveCount(0);
    const saved = await api(manager, "GET", `/environments/${await productId(manager)}/default-filter`);
    expect(saved.body[view.key].filter.priority).toEqual(["Alta"]);
    // the view's own filter went into the default one
    await expect(page).not.toHaveURL(new RegExp(`${view.prefix}priority`));
  });

  test(`${view.name}: a member sees the default filter applied, pauses it in this tab only, and may not write it`, async ({ page, context }) => {
    const manager = await signInDemo("manager@demo.vorn.test");
    const environment = await productId(manager);
    expect((await api(manager, "PUT", `/environments/${environment}/default-filter?view=${view.key}`, { filter: { priority: ["Alta"] } })).status).toBe(200);

    const member = await useDemoSession(context, "member@demo.vorn.test");
    expect((await api(member, "PUT", `/environments/${environment}/default-filter?view=${view.key}`, { filter: { priority: ["Baixa"] } })).status).toBe(403);

    const asked = boardPriorities(page);
    await page.goto(view.path);
    await expect.poll(() => asked.at(-1)).toEqual(["Alta"]);
    await openPanel(page);
    const panel = page.locator('[data-slot="env-filter-panel"]');
    await expect(panel).toHaveAttribute("data-state", "applied");
    await expect(panel).toContainText("Aplicado pelo ambiente");
    await expect(panel).toContainText("Prioridade:");
    await page.screenshot({ path: `test-results/filters-env-panel-${view.name}.png` });
    await panel.getByRole("button", { name: "Pausar" }).click();
    await expect(panel).toHaveAttribute("data-state", "paused");
    await expect.poll(() => asked.at(-1)).toEqual([]);

    // another tab of the same browser keeps it applied
    const second = await context.newPage();
    const askedThere = boardPriorities(second);
    await second.goto(view.path);
    await expect.poll(() => askedThere.at(-1)).toEqual(["Alta"]);
    await second.close();

    await panel.getByRole("button", { name: "Aplicar" }).click();
    await expect.poll(() => asked.at(-1)).toEqual(["Alta"]);
  });
}

test("calendar: the default filter narrows the member's days until this tab pauses it", async ({ page, context }) => {
  const manager = await signInDemo("manager@demo.vorn.test");
  const environment = await productId(manager);
  expect((await api(manager, "PUT", `/environments/${environment}/default-filter?view=calendar`, { filter: { priority: ["Alta"] } })).status).toBe(200);
  await useDemoSession(context, "member@demo.vorn.test");
  const asked: (string | null)[] = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.pathname === "/api/card/per-day") asked.push(url.searchParams.get("priority"));
  });
  await page.goto(`/c/${DEMO_COMPANY}/e/${PRODUCT}/calendar`);
  await expect.poll(() => asked.at(-1)).toBe("Alta");
  await openPanel(page);
  const panel = page.locator('[data-slot="env-filter-panel"]');
  await expect(panel).toContainText("Aplicado pelo ambiente");
  await page.screenshot({ path: "test-results/filters-env-panel-calendar.png" });
  await panel.getByRole("button", { name: "Pausar" }).click();
  await expect.poll(() => asked.at(-1)).toBeNull();
});
