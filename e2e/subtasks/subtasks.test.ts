// Inside a task in Chromium against the stand-in: the description typed in
// the real editor (with the editor's typing checks: placeholder, Markdown
// shortcuts, bold, a pasted Markdown table), saved, seen by a second tab and
// cleared; subtasks created in a burst and completed; checklist items added,
// checked and deleted, all surviving a reload.
import { randomUUID } from "node:crypto";
import { openTaskDetails } from "../support/task-details.js";
import { expect as baseExpect, test, type Browser, type Locator, type Page } from "@playwright/test";
import { companyApi, signInDemo, storeSession, type DemoSession } from "../support/demo-session";
import { animationsSettled } from "../support/animations.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const PLACEHOLDER = 'Escreva ou pressione "/" para usar comandos';

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

type Session = DemoSession;

const api = companyApi;
const signIn = () => signInDemo("owner@demo.vorn.test");
const openAs = (page: Page, session: Session, language?: string) => storeSession(page, session, { everyLoad: true, language });

/** A fresh task in the product board's first column: its id and uuid. */
async function newTask(token: string, title: string): Promise<{ id: number; uuid: string }> {
  const environment = (await api("GET", `/environment/${PRODUCT}/uuid`, token)).body.environment as { id: number };
  const board = (await api("GET", `/environment/${environment.id}/board?per_page=8&order=asc&sort_by=sort`, token)).body as { pipelines: { id: number; sort: number }[] };
  const column = [...board.pipelines].sort((a, b) => a.sort - b.sort)[0]!;
  const uuid = randomUUID();
  const created = await api("POST", "/card", token, { uuid, title, pipeline_id: column.id, environment_id: environment.id, top: true });
  expect(created.status).toBe(201);
  return { id: created.body.card_id as number, uuid };
}

const stored = async (token: string, uuid: string) => (await api("GET", `/card/${uuid}`, token)).body.card as { content: string | null };
const details = openTaskDetails;
const editorOf = (page: Page) => details(page).locator('[data-slot="card-description-editor"] [data-slot="editor-content"]');
/** The texts of a list of fields, in order. */
const valuesOf = (fields: Locator) => fields.evaluateAll((nodes) => nodes.map((node) => (node as HTMLInputElement).value));
const taskAddress = (uuid: string, tab?: string) => `/c/${COMPANY}/e/${PRODUCT}/k?task_id=${uuid}${tab ? `&tab=${tab}` : ""}`;

async function secondTab(browser: Browser, session: Session, uuid: string) {
  const context = await browser.newContext();
  const other = await context.newPage();
  await openAs(other, session);
  await other.goto(taskAddress(uuid));
  await expect(editorOf(other)).toBeVisible();
  return { other, close: () => context.close() };
}

test.beforeEach(async () => {
  await api("POST", "/__test/reset");
});

test("a description typed with Markdown shortcuts and bold is saved even when the details close at once, and reloads as the same document", async ({ page }) => {
  const session = await signIn();
  const task = await newTask(session.token, "Descrição nova");
  await openAs(page, session);
  await page.goto(taskAddress(task.uuid));

  const editor = editorOf(page);
  await expect(editor).toHaveAttribute("contenteditable", "true");
  await expect(editor).toHaveAttribute("aria-placeholder", PLACEHOLDER);
  await expect(details(page).getByText(PLACEHOLDER)).toBeVisible();
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/subtasks-description-empty.png" });

  await editor.click();
  await page.keyboard.type("# Título");
  await page.keyboard.press("Enter");
  // an empty paragraph under the heading shows the block hint
  await expect(editor.locator("[placeholder='Digite algo...']")).toHaveCount(1);
  await page.keyboard.type("- primeiro");
  await page.keyboard.press("Enter");
  await page.keyboard.type("segundo");
  await page.keyboard.press("Enter");
  await page.keyboard.press("Enter");
  await page.keyboard.press("Control+B");
  await page.keyboard.type("forte");
  await page.keyboard.press("Control+B");
  await page.keyboard.type(" fim");
  // closed right after the last key: the pending save goes out on leaving
  await details(page).getByRole("button", { name: "Fechar" }).click();

  await expect.poll(async () => (await stored(session.token, task.uuid)).content ?? "").toContain("fim");
  const saved = JSON.parse((await stored(session.token, task.uuid)).content!) as Array<{ type: string; listStyleType?: string; children: Array<{ text: string; bold?: boolean }> }>;
  expect(saved[0]).toMatchObject({ type: "h1", children: [{ text: "Título" }] });
  expect(saved.filter((b) => b.listStyleType === "disc").map((b) => b.children[0]!.text)).toEqual(["primeiro", "segundo"]);
  expect(saved.flatMap((b) => b.children).find((leaf) => leaf.text === "forte")).toMatchObject({ bold: true });

  await page.goto(taskAddress(task.uuid));
  await expect(editor.locator("h1")).toHaveText("Título");
  await expect(editor.locator("li")).toHaveText(["primeiro", "segundo"]);
  await expect(editor.locator("strong")).toHaveText("forte");
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/subtasks-description-typed.png" });
});

test("another tab sees the description, and sees it cleared; the stand-in stores it empty", async ({ page, browser }) => {
  const session = await signIn();
  const task = await newTask(session.token, "Duas abas");
  await openAs(page, session);
  await page.goto(taskAddress(task.uuid));
  // the second tab starts once the first is up, as a person would open it: two
  // page starts at once on a loaded machine each take the other's time
  await expect(editorOf(page)).toBeVisible();
  const { other, close } = await secondTab(browser, session, task.uuid);

  await editorOf(page).click();
  await page.keyboard.type("Visto na outra aba");
  await expect(editorOf(other)).toContainText("Visto na outra aba");

  await editorOf(page).click();
  await page.keyboard.press("Control+A");
  await page.keyboard.press("Backspace");
  await expect.poll(async () => (await stored(session.token, task.uuid)).content).toBe("");
  await expect(editorOf(other)).not.toContainText("Visto na outra aba");
  await expect(editorOf(other)).toHaveAttribute("aria-placeholder", PLACEHOLDER);
  await close();
});

test("a pasted Markdown table becomes a table; an older plain-text description opens as one paragraph", async ({ page }) => {
  const session = await signIn();
  const task = await newTask(session.token, "Tabela colada");
  await openAs(page, session);
  await page.goto(taskAddress(task.uuid));
  const editor = editorOf(page);
  await editor.click();
  await editor.evaluate((node) => {
    const data = new DataTransfer();
    data.setData("text/plain", "| Nome | Idade |\n| --- | --- |\n| Ana | 30 |");
    node.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await expect(editor.locator("table th, table td")).toHaveText(["Nome", "Idade", "Ana", "30"]);
  await expect.poll(async () => (await stored(session.token, task.uuid)).content ?? "").toContain('"table"');
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/subtasks-description-table.png" });

  const plain = await newTask(session.token, "Texto antigo");
  expect((await api("PUT", "/card/content", session.token, { card_id: plain.id, content: "Primeira linha\nSegunda linha" })).status).toBe(200);
  await page.goto(taskAddress(plain.uuid));
  await expect(editor.locator("[data-slate-node='element']")).toHaveCount(1);
  await expect(editor).toContainText("Primeira linha");
});

test("in English the empty paragraph hint is 'Type something...'", async ({ page }) => {
  const session = await signIn();
  const task = await newTask(session.token, "English");
  await openAs(page, session, "en");
  await page.goto(taskAddress(task.uuid));
  const editor = editorOf(page);
  await editor.click();
  await page.keyboard.type("Line");
  await page.keyboard.press("Enter");
  await expect(editor.locator("[placeholder='Type something...']")).toHaveCount(1);
});

test("subtasks: three created in a burst keep their order and titles after a reload; completing one moves it to 'Concluídas'", async ({ page }) => {
  const session = await signIn();
  const task = await newTask(session.token, "Com subtarefas");
  await openAs(page, session);
  await page.goto(taskAddress(task.uuid, "subtasks"));
  const tab = details(page).locator('[data-slot="subtasks-tab"]');
  await expect(tab.getByText("Nenhuma subtarefa ainda")).toBeVisible();
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/subtasks-empty.png" });

  await tab.getByRole("button", { name: "Adicionar subtarefa" }).click();
  const titles = tab.locator('[data-slot="subtask-row"] input');
  await expect(titles.first()).toBeFocused();
  await page.keyboard.type("Primeira");
  await page.keyboard.press("Enter");
  const novo = tab.getByRole("button", { name: "Novo" });
  await novo.click();
  await novo.click();
  await novo.click();
  await expect(titles).toHaveCount(4);
  for (const [index, title] of ["Terceira", "Segunda", "Primeira nova"].entries()) {
    await titles.nth(index).fill(title);
    await titles.nth(index).press("Enter");
  }
  const shown = ["Terceira", "Segunda", "Primeira nova", "Primeira"];
  await expect.poll(() => valuesOf(titles)).toEqual(shown);
  await expect
    .poll(async () => ((await api("GET", `/card/${task.id}/subtask?step=pending`, session.token)).body.subtasks.data as { title: string }[]).map((s) => s.title))
    .toEqual(shown);
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/subtasks-rows.png" });

  await page.reload();
  await expect.poll(() => valuesOf(titles)).toEqual(shown);

  // complete "Segunda" through its status control
  const row = tab.locator('[data-slot="subtask-row"]').nth(1);
  await row.getByRole("button", { name: "Pendente" }).click();
  await page.getByRole("menuitem", { name: "Concluída" }).click();
  await expect.poll(() => valuesOf(titles)).toEqual(["Terceira", "Primeira nova", "Primeira"]);
  await expect(tab.locator('[data-slot="subtask-progress"]')).toHaveText("1/4");
  await tab.getByRole("tab", { name: "Concluídas" }).click();
  await expect.poll(() => valuesOf(titles)).toEqual(["Segunda"]);
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/subtasks-done.png" });
});

test("checklist items added, checked and deleted survive a reload, and the tile's checklist counter follows", async ({ page }) => {
  const session = await signIn();
  const task = await newTask(session.token, "Com checklist");
  await openAs(page, session);
  await page.goto(taskAddress(task.uuid, "checklists"));
  const tab = details(page).locator('[data-slot="checklist-tab"]');
  await expect(tab.getByText("Nenhum item na checklist")).toBeVisible();

  await tab.getByRole("button", { name: "Adicionar item" }).click();
  const items = tab.locator('[data-slot="checklist-row"] input');
  // the new item's field takes the focus once it is drawn
  await expect(items.first()).toBeFocused();
  await page.keyboard.type("Comprar café");
  await page.keyboard.press("Enter");
  await expect.poll(() => valuesOf(items)).toEqual(["Comprar café"]);
  for (const title of ["Lavar xícaras", "Servir"]) {
    await tab.getByRole("button", { name: "Novo" }).click();
    await expect(items.first()).toBeFocused();
    await page.keyboard.type(title);
    await page.keyboard.press("Enter");
  }
  await expect.poll(() => valuesOf(items)).toEqual(["Servir", "Lavar xícaras", "Comprar café"]);
  await expect.poll(async () => (await api("GET", `/card/checklistamount/${task.id}`, session.token)).body.amount_subtask_pending).toBe(3);
  const tile = page.locator(`[data-card-uuid="${task.uuid}"]`).first().locator('[data-counter="checklists"]');
  await expect(tile).toHaveAttribute("aria-label", /^3 /);
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/checklists-items.png" });

  await tab.locator('[data-slot="checklist-row"]').nth(2).getByRole("button", { name: "Marcar como concluído" }).click();
  await expect.poll(() => valuesOf(items)).toEqual(["Servir", "Lavar xícaras"]);
  await expect(tile).toHaveAttribute("aria-label", /^2 /);
  await expect(tab.locator('[data-slot="subtask-progress"]')).toHaveText("1/3");

  await tab.locator('[data-slot="checklist-row"]').first().click({ button: "right" });
  await page.getByRole("menuitem", { name: "Excluir" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: /Excluir|Confirmar|Deletar/ }).click();
  await expect.poll(() => valuesOf(items)).toEqual(["Lavar xícaras"]);

  await page.reload();
  await expect.poll(() => valuesOf(items)).toEqual(["Lavar xícaras"]);
  await tab.getByRole("tab", { name: "Concluídas" }).click();
  await expect.poll(() => valuesOf(items)).toEqual(["Comprar café"]);
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/checklists-done.png" });
});
