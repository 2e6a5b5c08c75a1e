// A card's "Notas" tab: its folders and notes as tiles, one note written and
// saved once a moment after the typing stops, and notes made and edited while
// offline reaching the service, in order and without a version conflict, once
// the network is back.
import { expect as baseExpect, test, type Page, type Request } from "@playwright/test";
import { openTaskDetails as details } from "../support/task-details.js";
import { companyApiAs as api, standInBase as base, useDemoSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const CARD = "3c4d5e6f-0008-4c00-8c00-000000000008";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const tab = (page: Page) => details(page).locator('[data-slot="card-notes"]');
const tile = (page: Page, title: string) => page.locator('[data-slot="card-note-tile"]', { hasText: title });
const body = (page: Page) => page.locator('[data-slot="card-note-editor"] [data-slot="editor-content"]');
const notesTab = (page: Page) => details(page).getByRole("tab", { name: /Notas/ });
const isUpdate = (r: Request) => r.method() === "POST" && /\/api\/note\/\d+\/update\/card$/.test(r.url());

async function openNotes(page: Page) {
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${CARD}&tab=notes`);
  await expect(tile(page, "Critérios de aceite")).toBeVisible();
}

test.beforeEach(async () => {
  await fetch(`${base()}/api/__test/reset`, { method: "POST" });
});

test("the tab shows the card's folders and notes; typing steadily sends one update after the last key, with the latest text", async ({ page, context }) => {
  const session = await useDemoSession(context, "owner@demo.vorn.test");
  await openNotes(page);
  await expect(notesTab(page)).toContainText("2");
  await expect(tile(page, "Critérios de aceite")).toContainText("Pronto quando");
  await expect(tile(page, "Critérios de aceite")).toContainText("O formulário valida o e-mail antes de enviar");
  await page.screenshot({ path: "test-results/card-notes.png" });

  await tab(page).locator('[data-slot="card-note-folder"]', { hasText: "Reuniões" }).click();
  await expect(tab(page).locator('[data-slot="card-notes-path"]')).toContainText("Reuniões");
  await expect(tile(page, "Reunião de kickoff")).toBeVisible();
  await tab(page).locator('[data-slot="card-notes-path"]').getByRole("button", { name: "Notas" }).click();

  const updates: Request[] = [];
  page.on("request", (r) => isUpdate(r) && updates.push(r));
  await tile(page, "Critérios de aceite").click();
  await expect(page.locator('[data-slot="card-note-title"]')).toBeFocused();
  await body(page).click();
  await page.keyboard.press("Control+End");
  await page.keyboard.press("Enter");
  const answered = page.waitForResponse((r) => isUpdate(r.request()) && r.ok());
  await page.keyboard.type("Revisado por Olívia em reunião", { delay: 60 });
  await answered;
  baseExpect(updates).toHaveLength(1);
  baseExpect(updates[0]!.postDataJSON().description).toContain("Revisado por Olívia em reunião");
  await page.screenshot({ path: "test-results/card-note-editor.png" });

  const listed = await api(session, "GET", `/note/card?card_id=${(await api(session, "GET", `/card/${CARD}`)).body.card.id}`);
  baseExpect(JSON.stringify(listed.body.data.notes)).toContain("Revisado por Olívia em reunião");
});

test("a note made offline raises the count, shows once it exists, and two quick offline edits land without a conflict", async ({ page, context }) => {
  const session = await useDemoSession(context, "owner@demo.vorn.test");
  await openNotes(page);
  // the editor's code is in the page before the network goes
  await tile(page, "Critérios de aceite").click();
  await expect(body(page)).toBeVisible();
  await page.getByRole("button", { name: "Voltar" }).click();
  await page.waitForLoadState("networkidle");
  const refused: string[] = [];
  page.on("response", (r) => r.status() === 409 && refused.push(r.url()));

  await context.setOffline(true);
  await tab(page).getByRole("button", { name: "Criar" }).click();
  await page.getByRole("menuitem", { name: "Nota" }).click();
  await expect(notesTab(page)).toContainText("3");
  // a note without its id is no tile yet
  await expect(page.locator('[data-slot="card-note-tile"]')).toHaveCount(1);

  // an edit of a saved note, twice, each sent after its pause
  await tile(page, "Critérios de aceite").click();
  await body(page).click();
  await page.keyboard.press("Control+End");
  await page.keyboard.type(" Um.");
  await page.getByRole("button", { name: "Voltar" }).click();
  await tile(page, "Critérios de aceite").click();
  await body(page).click();
  await page.keyboard.press("Control+End");
  await page.keyboard.type(" Dois.");
  await page.getByRole("button", { name: "Voltar" }).click();

  const created = page.waitForResponse((r) => r.request().method() === "POST" && r.url().endsWith("/api/note/card") && r.ok());
  await context.setOffline(false);
  await created;
  // the new note opens once it exists
  await expect(page.locator('[data-slot="card-note-editor"]')).toBeVisible();
  await page.getByRole("button", { name: "Voltar" }).click();
  await expect(page.locator('[data-slot="card-note-tile"]')).toHaveCount(2);
  const cardId = (await api(session, "GET", `/card/${CARD}`)).body.card.id;
  await expect
    .poll(async () => JSON.stringify((await api(session, "GET", `/note/card?card_id=${cardId}`)).body.data.notes))
    .toContain("Um. Dois.");
  baseExpect(refused).toEqual([]);
});

test("Ctrl+B in a card note's body makes the text bold there and nothing else on the page", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await openNotes(page);
  const sidebar = page.locator('[data-slot="sidebar"]').first();
  const before = await sidebar.getAttribute("data-state");
  await tile(page, "Critérios de aceite").click();
  await body(page).click();
  await page.keyboard.press("Control+End");
  await page.keyboard.press("Enter");
  await page.keyboard.press("Control+B");
  await page.keyboard.type("forte");
  await expect(body(page).locator("strong")).toHaveText("forte");
  await page.keyboard.press("Control+B");
  await page.keyboard.type(" fim");
  await expect(body(page).locator("strong")).toHaveText("forte");
  await expect(body(page)).toContainText("forte fim");
  // the sidebar's own Ctrl+B never saw the key
  baseExpect(await sidebar.getAttribute("data-state")).toBe(before);
});
