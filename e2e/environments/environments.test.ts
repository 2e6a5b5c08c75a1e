// Environment operations in Chromium against the stand-in: an environment made
// through "Cadastrar pasta ou ambiente" with its three columns, and a card
// moved to another environment, which the first board of a second tab drops.
import { expect as baseExpect, test, type BrowserContext, type Page } from "@playwright/test";
import { companyApiAsOk as api, standInBase as base, useDemoSession, type DemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const MARKETING = "2b3c4d5e-0002-4b00-9b00-000000000002";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

type Session = DemoSession;

/** The owner signed in in this context, with the debug handle on. */
const asOwner = (context: BrowserContext): Promise<Session> => useDemoSession(context, "owner@demo.vorn.test", { everyLoad: true, debug: true });

interface Board {
  id: number;
  uuid: string;
  enterprise_id: number;
  name: string;
  pipelines: { id: number; name: string; sort: number }[];
}

const boards = async (session: Session) => (await api(session, "GET", "/environment/pipeline")).environment as Board[];

test.beforeEach(async () => {
  const reset = await fetch(`${base()}/api/__test/reset`, { method: "POST" });
  baseExpect(reset.ok).toBe(true);
});

test("an environment made through the sidebar gets Pendentes, Em progresso and Concluída in order and opens on its board", async ({ page, context }) => {
  const session = await asOwner(context);
  await page.goto(`/c/${DEMO}`);
  await page.getByRole("button", { name: "Cadastrar pasta ou ambiente" }).click();
  const dialog = page.locator('[data-slot="modal-folders"]');
  await expect(dialog.getByRole("heading", { name: "Cadastrar pasta ou ambiente" })).toBeVisible();
  await dialog.getByRole("button", { name: "Novo ambiente" }).click();
  await dialog.getByLabel("Nome do ambiente").fill("Lançamentos");
  const columnNames = dialog.locator('[data-slot="new-column"] input');
  await expect(columnNames).toHaveCount(3);
  expect(await columnNames.evaluateAll((inputs) => inputs.map((i) => (i as HTMLInputElement).value))).toEqual(["Pendentes", "Em progresso", "Concluída"]);
  await dialog.screenshot({ path: test.info().outputPath("modal-folders.png") });
  await dialog.getByRole("button", { name: "Cadastrar" }).click();

  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}/e/[0-9a-f-]{36}/k$`));
  await expect(page.getByText("Nova base de dados criada com sucesso!")).toBeVisible();
  const uuid = /\/e\/([0-9a-f-]{36})\/k$/.exec(page.url())![1];
  const made = (await boards(session)).find((b) => b.uuid === uuid)!;
  expect(made.name).toBe("Lançamentos");
  expect([...made.pipelines].sort((a, b) => a.sort - b.sort).map((p) => p.name)).toEqual(["Pendentes", "Em progresso", "Concluída"]);
  expect(made.pipelines.map((p) => p.sort)).toEqual([0, 1, 2]);
});

/** The cards of an environment's board as the tab's board cache holds them. */
const cachedBoardCards = (page: Page, environmentId: number) =>
  page.evaluate((id) => {
    const qc = (window as any).vornDb.qc;
    const ids: number[] = [];
    for (const [key, data] of qc.getQueriesData({ queryKey: ["environment-board", id] })) {
      void key;
      for (const column of (data as any)?.pipelines ?? []) for (const entry of column.cards?.data ?? []) ids.push(entry.card?.id ?? entry.card_id);
    }
    return ids;
  }, environmentId);

test("a card moved to another environment shows there, and the first board of a second tab drops it", async ({ page, context, browser }) => {
  const session = await asOwner(context);
  const all = await boards(session);
  const product = all.find((b) => b.uuid === PRODUCT)!;
  const marketing = all.find((b) => b.uuid === MARKETING)!;
  const first = (await api(session, "GET", `/environment/${product.id}/board`)) as any;
  const column = first.pipelines.find((c: any) => (c.cards?.data ?? []).length > 0);
  const entry = column.cards.data[0];
  const card = entry.card;

  // The second tab looks at the product board; its board cache holds what the service answered.
  const other = await browser.newContext();
  await asOwner(other);
  const watcher = await other.newPage();
  await watcher.goto(`/c/${DEMO}/e/${PRODUCT}/k`);
  await watcher.waitForFunction(() => (window as any).vornDb?.qc !== undefined);
  await expect
    .poll(async () => ((await (await fetch(`${base()}/api/__test/push/subscribers?channel=${encodeURIComponent(`private-dev.enterprise.${card.enterprise_id}.environment.${product.id}`)}`)).json()) as any).socket_ids.length)
    .toBeGreaterThan(0);
  await watcher.evaluate(
    ([key, data]) => (window as any).vornDb.qc.setQueryData(key, data),
    [["environment-board", product.id, 1, 8, "", "desc", "sort", null, null, null], first] as const,
  );
  expect(await cachedBoardCards(watcher, product.id)).toContain(card.id);

  // The first tab moves it through "Mover tarefa".
  await page.goto(`/c/${DEMO}/e/${PRODUCT}/k`);
  await page.waitForFunction(() => (window as any).vornDb?.cardQueue !== undefined);
  // the frame, which hosts the dialog, is up
  await expect(page.locator('[data-slot="sidebar-company-name"]')).toBeVisible();
  await page.evaluate((task) => window.dispatchEvent(new CustomEvent("vorn:open-move-card", { detail: { task } })), { ...card, pipeline_id: column.id, environment_id: product.id });
  const dialog = page.locator('[data-slot="move-card"]');
  await expect(dialog.getByRole("heading", { name: "Mover tarefa" })).toBeVisible();
  await dialog.getByRole("combobox", { name: "Mover para" }).click();
  await page.getByPlaceholder("Pesquise...").fill("Marketing");
  // the search keeps the environment; no task title holds "Marketing"
  const target = page.getByRole("option", { name: marketing.name, exact: true });
  await expect(target).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("move-picker.png") });
  await target.click();
  const firstColumn = [...marketing.pipelines].sort((a, b) => a.sort - b.sort)[0]!;
  await expect(dialog.getByRole("button", { name: "Coluna" })).toContainText(firstColumn.name);
  await dialog.screenshot({ path: test.info().outputPath("move-card.png") });
  await dialog.getByRole("button", { name: "Mover", exact: true }).click();
  await expect(page.getByText("Tarefa movida com sucesso!")).toBeVisible();

  const destination = (await api(session, "GET", `/environment/${marketing.id}/board?per_page=50`)) as any;
  const there = destination.pipelines.find((c: any) => c.id === firstColumn.id).cards.data.map((e: any) => e.card.id);
  expect(there).toContain(card.id);
  const source = (await api(session, "GET", `/environment/${product.id}/board?per_page=50`)) as any;
  expect(source.pipelines.flatMap((c: any) => c.cards.data.map((e: any) => e.card.id))).not.toContain(card.id);
  await expect.poll(() => cachedBoardCards(watcher, product.id)).not.toContain(card.id);
  await other.close();
});

test("a folder made in the dialog takes the next environment made there", async ({ page, context }) => {
  const session = await asOwner(context);
  await page.goto(`/c/${DEMO}`);
  const open = page.getByRole("button", { name: "Cadastrar pasta ou ambiente" });
  const dialog = page.locator('[data-slot="modal-folders"]');
  await open.click();
  await dialog.getByRole("button", { name: "Nova pasta" }).click();
  await dialog.getByLabel("Nome da pasta").fill("Clientes");
  await dialog.getByRole("button", { name: "Cadastrar" }).click();
  await expect(page.getByText("Pasta criada com sucesso!")).toBeVisible();
  await expect(dialog).toBeHidden();

  await open.click();
  await dialog.getByRole("button", { name: "Novo ambiente" }).click();
  await dialog.getByLabel("Nome do ambiente").fill("Conta Acme");
  await dialog.getByRole("combobox", { name: "Escolher pasta" }).click();
  await page.getByRole("option", { name: "Clientes" }).click();
  await expect(dialog.getByRole("combobox", { name: "Escolher pasta" })).toHaveText("Clientes");
  await dialog.getByRole("button", { name: "Cadastrar" }).click();
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}/e/[0-9a-f-]{36}/k$`));

  const tree = await api(session, "GET", `/folder?enterprise_id=${(await boards(session))[0]!.enterprise_id}`);
  const clientes = tree.folders.map((f: any) => f.folder).find((f: any) => f.name === "Clientes");
  expect(clientes.environments.map((e: any) => e.name)).toEqual(["Conta Acme"]);
});
