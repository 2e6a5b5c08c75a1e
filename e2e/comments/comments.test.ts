// The activity panel of task details in Chromium against the stand-in: a
// comment posted offline waits as "Enviando...", is stored once under its
// uuid when the network is back, and a second tab sees it with the tile count
// one higher; the file checks of the composer; a renamed title read back in
// the history; an emoji picked in the composer lands at the caret. Pictures of
// the panel's two tabs.
import { expect as baseExpect, test, type Browser, type Page } from "@playwright/test";
import { call, column, environmentOf, openBoard, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab, tiles, type Session } from "../board/board-kit";
import { animationsSettled } from "../support/animations.js";
import { companyPageShown } from "../support/page-shown";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const details = (page: Page) => page.locator('[data-slot="task-details"]');
const activity = (page: Page) => details(page).locator('[data-slot="card-activity"]');
const composer = (page: Page) => activity(page).locator('[data-slot="comment-composer"]');

test.beforeEach(async () => {
  await resetStandIn();
});

/** The first card of the product board's first column (it has seeded comments). */
async function firstCard(session: Session) {
  const board = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, board.id);
  return { board, columnName: first!.name, title: first!.titles[0]!, cardId: first!.links[0]!.card_id };
}

async function openCard(page: Page, columnName: string, title: string) {
  await openBoard(page, PRODUCT);
  await tiles(column(page, columnName)).filter({ hasText: title }).first().locator('[data-slot="tile-title"]').click();
  await expect(details(page).locator('[data-slot="task-details-title"]')).toHaveText(title);
  await expect(activity(page)).toBeVisible();
  // The description's editor loads on its own and grows the page above the
  // composer: a picker opened before then would be carried below the window.
  await expect(details(page).getByRole("textbox", { name: "Descrição" })).toBeVisible();
}

const commentsOf = async (session: Session, cardId: number) => (await call("GET", `/api/cards/${cardId}/comments`, session.token)).data as { uuid: string; comment: string }[];

async function secondTab(browser: Browser, session: Session) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await signInTab(page, session);
  return { context, page };
}

const tileCounter = (page: Page, columnName: string, title: string) =>
  tiles(column(page, columnName)).filter({ hasText: title }).first().locator('[data-slot="tile-counter"][data-counter="comments"]');

test("a comment posted offline waits as sending, is stored once under its uuid, and a second tab counts it once", async ({ page, context, browser }) => {
  const session = await signIn();
  const { columnName, title, cardId } = await firstCard(session);
  const before = (await commentsOf(session, cardId)).length;
  expect(before).toBeGreaterThan(0);

  const other = await secondTab(browser, session);
  await openBoard(other.page, PRODUCT);
  await expect(tileCounter(other.page, columnName, title)).toHaveText(String(before));

  await signInTab(page, session);
  await openCard(page, columnName, title);
  await companyPageShown(page);
  await context.setOffline(true);
  const field = composer(page).locator("#comment");
  await field.click();
  await field.fill("Escrito sem rede, enviado depois");
  await field.press("Enter");
  const pending = activity(page).locator('[data-slot="pending-comment"]');
  await expect(pending).toContainText("Enviando...");
  await expect(pending).toContainText("Escrito sem rede, enviado depois");
  // shown at once in this tab's copies of the card
  await expect(activity(page).getByRole("tab", { name: /Comentários/ })).toContainText(String(before + 1));
  await page.screenshot({ path: "test-results/comments-pending.png" });
  // kept by the outbox while offline, not by the view alone (a sent action leaves the queue soon after)
  const waiting = () =>
    page.evaluate(async () =>
      ((await (window as any).vornDb.queue()) as { status: string; payload: { op: string; uuid?: string } }[])
        .filter((a) => a.payload.op === "comment-create" && a.status === "pending")
        .map((a) => a.payload.uuid),
    );
  await expect.poll(async () => (await waiting()).length).toBe(1);
  const [queued] = await waiting();
  expect((await commentsOf(session, cardId)).length).toBe(before);

  await context.setOffline(false);
  await expect(pending).toHaveCount(0);
  const stored = (await commentsOf(session, cardId)).filter((c) => c.comment === "Escrito sem rede, enviado depois");
  expect(stored.map((c) => c.uuid)).toEqual([queued]);
  await expect(activity(page).locator(`[data-slot="card-comment"][data-comment-uuid="${stored[0]!.uuid}"]`)).toContainText("Escrito sem rede, enviado depois");
  await expect(activity(page).getByRole("tab", { name: /Comentários/ })).toContainText(String(before + 1));

  // the other tab hears it once: the count is the service's, not one more per event
  await expect(tileCounter(other.page, columnName, title)).toHaveText(String(before + 1));
  await openCard(other.page, columnName, title);
  await expect(activity(other.page).locator('[data-slot="card-comment"]').last()).toContainText("Escrito sem rede, enviado depois");
  // by now the comment's history entry has arrived too, and it changed no count
  await expect(activity(other.page).getByRole("tab", { name: /Comentários/ })).toContainText(String(before + 1));
  await expect(tileCounter(other.page, columnName, title)).toHaveText(String(before + 1));
  await activity(other.page).screenshot({ path: "test-results/comments-panel.png" });
  await other.context.close();
});

test("the composer refuses a blocked extension and keeps ten files of eleven; the rest are sent with the comment", async ({ page }) => {
  const session = await signIn();
  const { columnName, title, cardId } = await firstCard(session);
  await signInTab(page, session);
  await openCard(page, columnName, title);
  await composer(page).locator("#comment").click();
  const input = composer(page).locator('[data-slot="comment-file-input"]');
  const file = (name: string) => ({ name, mimeType: "text/plain", buffer: Buffer.from(`conteúdo de ${name}`) });

  await input.setInputFiles([file("setup.EXE")]);
  await expect(page.getByText("Arquivos .exe não são permitidos.")).toBeVisible();
  await expect(composer(page).locator('[data-slot="new-comment-file"]')).toHaveCount(0);

  await input.setInputFiles(Array.from({ length: 11 }, (_, i) => file(`nota-${i + 1}.txt`)));
  await expect(page.getByText("O limite máximo é de 10 arquivos por mensagem.")).toBeVisible();
  const held = composer(page).locator('[data-slot="new-comment-file"]');
  await expect(held).toHaveCount(10);
  // the limit's toast slides in at the corner the composer sits in: a press
  // begun before it has come to rest would end on the toast
  await animationsSettled(page);
  for (let i = 0; i < 8; i += 1) await held.last().getByRole("button", { name: "Remover" }).click();
  await expect(held).toHaveCount(2);
  await composer(page).screenshot({ path: "test-results/comments-composer-files.png" });

  await composer(page).locator("#comment").fill("Dois arquivos");
  await composer(page).getByRole("button", { name: "Enviar" }).click();
  const posted = activity(page).locator('[data-slot="card-comment"]').filter({ hasText: "Dois arquivos" });
  await expect(posted.locator('[data-slot="comment-file"]')).toHaveCount(2);
  await expect(posted).toContainText("nota-1.txt");
  const stored = (await call("GET", `/api/cards/${cardId}/comments`, session.token)).data.filter((c: any) => c.comment === "Dois arquivos");
  expect(stored.map((c: any) => c.attachments.map((f: any) => f.original_name))).toEqual([["nota-1.txt", "nota-2.txt"]]);
});

test("after a title change the history reads it as a sentence", async ({ page }) => {
  const session = await signIn();
  const { columnName, title } = await firstCard(session);
  await signInTab(page, session);
  await openCard(page, columnName, title);

  const heading = details(page).locator('[data-slot="task-details-title"]');
  await heading.click();
  const box = details(page).getByRole("textbox", { name: "Nome da tarefa" });
  await box.fill("Título revisto");
  await box.press("Enter");
  await expect(heading).toHaveText("Título revisto");

  await activity(page).getByRole("tab", { name: "Histórico de alterações" }).click();
  await expect(activity(page).locator('[data-slot="history-entry"]').filter({ hasText: `Alterou o título '${title}' para 'Título revisto'` })).toBeVisible();
  await activity(page).screenshot({ path: "test-results/comments-history.png" });
});

test("a mention picked from the list is drawn as a mention; only the author edits and deletes a comment", async ({ page }) => {
  const session = await signIn("manager@demo.vorn.test");
  const { columnName, title, cardId } = await firstCard(session);
  await signInTab(page, session);
  await openCard(page, columnName, title);
  const comments = activity(page).locator('[data-slot="card-comment"]');
  // the seeded comments of others carry no menu for this person
  await expect(comments.filter({ hasText: "Validado!" }).getByRole("button", { name: "Opções do comentário" })).toHaveCount(0);

  const field = composer(page).locator("#comment");
  await field.click();
  await field.pressSequentially("Pode revisar @Olí");
  await page.getByRole("option", { name: /Olívia Dono/ }).click();
  await field.pressSequentially("por favor");
  await field.press("Enter");
  const mine = comments.filter({ hasText: "Pode revisar" });
  await expect(mine.locator('[data-slot="comment-mention"]')).toHaveText("@Olívia Dono");
  const stored = async () => (await commentsOf(session, cardId)).filter((c) => c.comment.startsWith("Pode revisar")) as any[];
  await expect.poll(async () => (await stored()).map((c) => [c.comment, c.mentions.map((m: any) => m.name)])).toEqual([["Pode revisar @Olívia Dono por favor", ["Olívia Dono"]]]);

  await mine.hover();
  await mine.getByRole("button", { name: "Opções do comentário" }).click();
  await page.getByRole("menuitem", { name: "Editar" }).click();
  // the edit form stands in place of the text (the list entry no longer reads "Pode revisar")
  const form = activity(page).locator('[data-slot="comment-edit"]');
  await form.locator("textarea").fill("Revisado, obrigado");
  await form.getByRole("button", { name: "Salvar mudanças" }).click();
  await expect(page.getByText("Comentário atualizado com sucesso!")).toBeVisible();
  const edited = comments.filter({ hasText: "Revisado, obrigado" });
  await expect(edited).toHaveCount(1);
  await expect.poll(async () => (await commentsOf(session, cardId)).some((c) => c.comment === "Revisado, obrigado")).toBe(true);

  await edited.hover();
  await edited.getByRole("button", { name: "Opções do comentário" }).click();
  await page.getByRole("menuitem", { name: "Deletar" }).click();
  await expect(page.getByRole("alertdialog")).toContainText("Deseja realmente deletar o Comentário?");
  await page.getByRole("alertdialog").getByRole("button", { name: /Excluir|Deletar|Confirmar/ }).click();
  await expect(page.getByText("Comentário deletado com sucesso!")).toBeVisible();
  await expect(comments.filter({ hasText: "Revisado, obrigado" })).toHaveCount(0);
  await expect.poll(async () => (await commentsOf(session, cardId)).some((c) => c.comment === "Revisado, obrigado")).toBe(false);
});

test("an emoji picked from the composer's button lands where the caret was and is sent with the comment", async ({ page }) => {
  const session = await signIn();
  const { columnName, title, cardId } = await firstCard(session);
  await signInTab(page, session);
  await openCard(page, columnName, title);
  const field = composer(page).locator("#comment");
  await field.click();
  await field.fill("Ficou ótimo");
  await field.evaluate((area: HTMLTextAreaElement) => area.setSelectionRange(5, 5));
  await composer(page).getByRole("button", { name: "Emoji" }).click();
  const picker = page.locator('[data-slot="emoji-picker"]');
  await picker.getByPlaceholder("Buscar").fill("party popper");
  await picker.getByRole("button", { name: "Party Popper" }).click();
  await expect(picker).toHaveCount(0);
  await expect(field).toHaveValue("Ficou🎉 ótimo");
  await expect(field).toBeFocused();
  await composer(page).screenshot({ path: "test-results/comments-composer-emoji.png" });
  await field.press("Enter");
  await expect.poll(async () => (await commentsOf(session, cardId)).some((c) => c.comment === "Ficou🎉 ótimo")).toBe(true);
});
