// The notes page in Chromium against the stand-in: a note written without a
// save button, the tabs a note moves through, the search, and a stale save of
// a shared note refused and reported while the other person's text wins.
import { expect as baseExpect, test, type BrowserContext, type Page } from "@playwright/test";
import { callStandInOk, companyApiAs as api, signInDemo, standInBase as base, useDemoSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const SHARED = "4d5e6f70-0002-4d00-8d00-000000000002";
const PLAN = "4d5e6f70-0001-4d00-8d00-000000000001";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const as = (context: BrowserContext, who: "owner" | "member") => useDemoSession(context, `${who}@demo.vorn.test`);

const notesUrl = (query = "") => `/c/${COMPANY}/notes${query}`;
const cards = (page: Page) => page.locator('[data-slot="note-card"]');
const card = (page: Page, title: string) => cards(page).filter({ has: page.locator('[data-slot="note-card-title"]', { hasText: title }) });
const title = (page: Page) => page.locator('[data-slot="note-title"]');
const body = (page: Page) => page.locator('[data-slot="note-editor"] [data-slot="editor-content"]');
const editor = (page: Page) => page.locator('[data-slot="note-editor"]');
const tab = (page: Page, name: string) => page.locator('[data-slot="notes-tabs"] button', { hasText: name });
const toast = (page: Page, text: string) => page.locator("[data-sonner-toast]", { hasText: text });

async function menuAction(page: Page, noteTitle: string, action: string) {
  await card(page, noteTitle).click({ button: "right" });
  await page.locator('[data-slot="note-menu"]').getByRole("menuitem", { name: action }).click();
}

test.beforeEach(async () => {
  await fetch(`${base()}/api/__test/reset`, { method: "POST" });
});

test("a new note typed into before the service answers is saved by itself and is there after a reload", async ({ page, context }) => {
  await as(context, "owner");
  // the creation answers late, so the typing starts on the temporary note
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route("**/api/note", async (route) => {
    if (route.request().method() !== "POST") return route.continue();
    await held;
    await route.continue();
  });
  await page.goto(notesUrl());
  await expect(card(page, "Plano de ação da equipe")).toBeVisible();
  await page.locator('[data-slot="notes-new"]').click();
  await expect(title(page)).toBeFocused();
  await title(page).pressSequentially("Lista de compras");
  await page.keyboard.press("Enter");
  await page.keyboard.type("Café, pão e leite");
  release();
  await expect(toast(page, "Nota adicionada com sucesso!")).toBeVisible();
  await expect(editor(page)).toHaveAttribute("data-dirty", "false");
  await expect(page).toHaveURL(/note=[0-9a-f-]{36}/);
  await page.screenshot({ path: "test-results/notes-page.png" });

  await page.reload();
  await expect(title(page)).toHaveValue("Lista de compras");
  await expect(body(page)).toContainText("Café, pão e leite");
  await expect(card(page, "Lista de compras")).toBeVisible();
});

test("a new note left for another before the service answers keeps what was typed and saves it once it exists", async ({ page, context }) => {
  await as(context, "owner");
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route("**/api/note", async (route) => {
    if (route.request().method() !== "POST") return route.continue();
    await held;
    await route.continue();
  });
  await page.goto(notesUrl());
  await expect(card(page, "Planejamento do trimestre")).toBeVisible();
  await page.keyboard.press("Control+n");
  await expect(title(page)).toBeFocused();
  await title(page).pressSequentially("Rascunho rápido");
  await card(page, "Planejamento do trimestre").click();
  await expect(title(page)).toHaveValue("Planejamento do trimestre");
  const savedTitle = page.waitForResponse((r) => r.url().includes("/title") && r.request().method() === "PATCH" && r.ok());
  release();
  await expect(toast(page, "Nota adicionada com sucesso!")).toBeVisible();
  await savedTitle;
  await page.reload();
  await card(page, "Rascunho rápido").click();
  await expect(title(page)).toHaveValue("Rascunho rápido");
});

test("pin, archive, trash, restore and delete for good move a note between the tabs", async ({ page, context }) => {
  await as(context, "owner");
  await page.goto(notesUrl());
  const note = "Planejamento do trimestre";
  await expect(card(page, note)).toBeVisible();

  await menuAction(page, note, "Fixar no topo");
  await expect(toast(page, "Nota fixada no topo")).toBeVisible();
  await tab(page, "Notas fixadas").click();
  await expect(card(page, note)).toBeVisible();
  await tab(page, "Notas").first().click();

  await menuAction(page, note, "Arquivar");
  await expect(toast(page, "Nota arquivada com sucesso!")).toBeVisible();
  await expect(card(page, note)).toHaveCount(0);
  await tab(page, "Arquivadas").click();
  await expect(card(page, note)).toBeVisible();
  await expect(editor(page).locator('[data-slot="note-title"]')).toBeDisabled();
  await menuAction(page, note, "Desarquivar");
  await expect(toast(page, "Nota desarquivada com sucesso!")).toBeVisible();
  await expect(card(page, note)).toHaveCount(0);

  await tab(page, "Notas").first().click();
  await menuAction(page, note, "Excluir");
  await page.getByRole("alertdialog").getByRole("button", { name: /excluir|confirmar|apagar/i }).click();
  await expect(toast(page, "Nota deletada com sucesso!")).toBeVisible();
  await tab(page, "Excluído").click();
  await expect(card(page, note)).toBeVisible();
  await menuAction(page, note, "Restaurar");
  await expect(toast(page, "Nota restaurada com sucesso!")).toBeVisible();
  await tab(page, "Notas").first().click();
  await expect(card(page, note)).toBeVisible();

  await menuAction(page, note, "Excluir");
  await page.getByRole("alertdialog").getByRole("button", { name: /excluir|confirmar|apagar/i }).click();
  await tab(page, "Excluído").click();
  await menuAction(page, note, "Excluir");
  await page.getByRole("alertdialog").getByRole("button", { name: /excluir|confirmar|apagar/i }).click();
  await expect(toast(page, "Nota excluída permanentemente!")).toBeVisible();
  await expect(card(page, note)).toHaveCount(0);
  await expect(page.locator('[data-slot="notes-empty"]')).toContainText("Nenhuma Nota Excluida");
});

test("in the manual order a card dragged onto another stays where it was dropped; in the recent order it does not move", async ({ page, context }) => {
  const owner = await as(context, "owner");
  const made = await api(owner, "POST", "/note", {});
  await api(owner, "PATCH", `/note/${made.body.note.id}/title`, { title: "Ideias soltas" });
  await page.goto(notesUrl());
  const titles = page.locator('[data-slot="note-card-title"]');
  await expect(titles).toHaveText(["Plano de ação da equipe", "Ideias soltas", "Planejamento do trimestre"]);

  // "Mais recentes": dropping an unpinned card on another changes nothing
  await card(page, "Ideias soltas").dragTo(card(page, "Planejamento do trimestre"), { targetPosition: { x: 20, y: 60 } });
  await expect(titles).toHaveText(["Plano de ação da equipe", "Ideias soltas", "Planejamento do trimestre"]);

  await page.getByRole("button", { name: "Ordenar / filtrar notas" }).click();
  await page.getByRole("menuitem", { name: "Personalizada" }).click();
  const moved = page.waitForResponse((r) => r.url().includes("/notes/move-item") && r.ok());
  await card(page, "Planejamento do trimestre").dragTo(card(page, "Ideias soltas"), { targetPosition: { x: 20, y: 4 } });
  await expect(titles).toHaveText(["Plano de ação da equipe", "Planejamento do trimestre", "Ideias soltas"]);
  await moved;
  await page.reload();
  await expect(titles).toHaveText(["Plano de ação da equipe", "Planejamento do trimestre", "Ideias soltas"]);
});

test("a search without accents finds an accented title, and an unknown note link says so", async ({ page, context }) => {
  await as(context, "owner");
  await page.goto(notesUrl());
  await expect(cards(page)).toHaveCount(2);
  await page.locator('[data-slot="notes-search"]').fill("acao");
  await expect(cards(page)).toHaveCount(1);
  await expect(card(page, "Plano de ação da equipe")).toBeVisible();
  await expect(card(page, "Plano de ação da equipe").locator("mark")).toHaveCount(0);
  await page.screenshot({ path: "test-results/notes-search.png" });
  // the search text is marked inside the open note's body too
  await page.locator('[data-slot="notes-search"]').fill("semanal");
  await expect(card(page, "Plano de ação da equipe")).toBeVisible();
  await expect.poll(() => page.evaluate(() => (CSS.highlights as unknown as Map<string, Set<Range>>).get("notes-search")?.size ?? 0)).toBe(1);

  await page.goto(notesUrl("?note=00000000-0000-4000-8000-000000000000"));
  await expect(toast(page, "Nota não encontrada.")).toBeVisible();
  await expect(page).not.toHaveURL(/note=00000000/);
});

test("shared with the demo member through the share dialog, the note shows in the member's Compartilhadas", async ({ page, context, browser }) => {
  await as(context, "owner");
  await page.goto(notesUrl());
  const note = "Planejamento do trimestre";
  await menuAction(page, note, "Compartilhar nota");
  const dialog = page.locator('[data-slot="share-modal"]');
  await expect(dialog).toContainText("Compartilhar nota");
  await expect(dialog).toContainText("Adicione pessoas da empresa para colaborar nesta nota.");
  await dialog.getByPlaceholder("Adicionar pessoas").fill("Mariana");
  await dialog.locator('[data-slot="share-candidates"] button', { hasText: "Mariana Membro" }).click();
  await dialog.getByRole("button", { name: "Adicionar 1 pessoa" }).click();
  await expect(toast(page, "Nota compartilhada")).toBeVisible();
  await expect(dialog.locator('[data-slot="share-member"]', { hasText: "Mariana Membro" })).toBeVisible();
  await page.screenshot({ path: "test-results/notes-share.png" });
  await page.keyboard.press("Escape");

  const memberContext = await browser.newContext();
  await as(memberContext, "member");
  const member = await memberContext.newPage();
  await member.goto(notesUrl("?status=shared"));
  await expect(card(member, note)).toBeVisible();
  await expect(card(member, "Plano de ação da equipe")).toBeVisible();
  // the member's own note, shared with nobody, is not on that tab
  await expect(card(member, "Minhas anotações")).toHaveCount(0);
  // a note the member does not own offers the claim
  await card(member, note).click();
  await expect(member.getByRole("button", { name: "Reivindicar como minha" })).toBeVisible();
  await memberContext.close();
});

test("on a shared note the owner's stale save is refused and reported; Recarregar shows the member's text and the next edit saves", async ({ browser }) => {
  const ownerContext = await browser.newContext();
  const memberContext = await browser.newContext();
  await as(ownerContext, "owner");
  await as(memberContext, "member");
  const owner = await ownerContext.newPage();
  const member = await memberContext.newPage();
  // with the lock service out of reach both may type: the version check alone keeps the note whole
  for (const page of [owner, member]) await page.route(/\/api\/note\/\d+\/lock/, (route) => route.fulfill({ status: 503, body: "{}" }));
  await owner.goto(notesUrl(`?note=${SHARED}`));
  await member.goto(notesUrl(`?note=${SHARED}`));
  await expect(title(owner)).toHaveValue("Plano de ação da equipe");
  await expect(title(member)).toHaveValue("Plano de ação da equipe");

  // the owner's first save waits on the way, so the member's lands first
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  const refused = owner.waitForResponse((r) => r.url().includes("/title") && r.status() === 409);
  await owner.route("**/api/note/*/title", async (route) => {
    await held;
    await route.continue();
  });
  await title(owner).fill("Plano da Olívia");

  await title(member).fill("Plano da Mariana");
  await expect(editor(member)).toHaveAttribute("data-dirty", "false");
  release();
  await refused;

  const banner = owner.locator('[data-slot="note-banner"]');
  await expect(banner).toContainText("Mariana Membro editou esta nota. Recarregue para ver a versão mais recente.");
  await expect(title(owner)).toBeDisabled();
  await expect(body(owner)).toHaveAttribute("contenteditable", "false");
  await owner.screenshot({ path: "test-results/notes-conflict.png" });

  await owner.unroute("**/api/note/*/title");
  await banner.getByRole("button", { name: "Recarregar" }).click();
  await expect(banner).toHaveCount(0);
  await expect(title(owner)).toHaveValue("Plano da Mariana");
  await title(owner).fill("Plano de todos");
  await expect(editor(owner)).toHaveAttribute("data-dirty", "false");
  const saved = await api(await signInDemo("member@demo.vorn.test"), "GET", `/note/${SHARED}`);
  baseExpect(saved.body.data.note.title).toBe("Plano de todos");
  await ownerContext.close();
  await memberContext.close();
});

test("Mover nota puts the note into the folder chosen and out of it again, and the service keeps each move", async ({ page, context }) => {
  const session = await as(context, "owner");
  await page.goto(notesUrl());
  const note = "Planejamento do trimestre";
  const folderOf = async () => (await api(session, "GET", `/note/${PLAN}`)).body.data.note.folder_note_id;
  const projects = await folderOf();
  expect(projects).not.toBeNull();
  await expect(card(page, note)).toContainText("Projetos");

  const moveTo = async (target: string) => {
    await menuAction(page, note, "Mover nota");
    const dialog = page.getByRole("dialog", { name: "Mover nota" });
    await dialog.getByLabel("Destino").selectOption({ label: target });
    await dialog.getByRole("button", { name: "Mover" }).click();
    await expect(dialog).toBeHidden();
  };
  await moveTo("Raiz (sem pasta)");
  await expect(toast(page, "Nota movida com sucesso")).toBeVisible();
  await expect.poll(folderOf).toBeNull();
  await expect(card(page, note)).not.toContainText("Projetos");

  await moveTo("📁 Projetos");
  await expect.poll(folderOf).toBe(projects);
  await expect(card(page, note)).toContainText("Projetos");
});

test("Criar tarefa from a note makes a task with the note's title and body; the delete button sends the note to the trash", async ({ page, context }) => {
  const session = await as(context, "owner");
  const body = (await api(session, "GET", `/note/${PLAN}`)).body.data.note.description as string;
  await callStandInOk("DELETE", "/api/__test/card-requests");
  await page.goto(notesUrl());
  const note = "Planejamento do trimestre";
  await menuAction(page, note, "Criar tarefa");
  const dialog = page.locator('[data-slot="create-task-dialog"]');
  await expect(dialog.getByRole("textbox", { name: "Nome da tarefa" })).toHaveValue(note);
  await dialog.getByRole("combobox", { name: "Selecione para onde você quer mover" }).click();
  await page.getByRole("option", { name: "Marketing" }).click();
  await expect(dialog.getByRole("button", { name: "Criar e abrir" })).toHaveCount(0);
  await dialog.getByRole("button", { name: "Criar tarefa e apagar a nota" }).click();
  await expect(dialog).toBeHidden();

  // the new card takes the note's body as its description, sent behind its create
  const written = async () =>
    ((await callStandInOk("GET", "/api/__test/card-requests")).data as { method: string; path: string; status: number; body: { content?: string } | null }[]).filter(
      (r) => r.method === "PUT" && r.path === "/api/card/content" && r.status === 200,
    );
  await expect.poll(async () => (await written()).map((r) => r.body?.content)).toEqual([body]);
  await expect.poll(async () => (await api(session, "GET", `/note/${PLAN}`)).body.data.note.status).toBe("Excluida");
  await expect(card(page, note)).toHaveCount(0);
});
