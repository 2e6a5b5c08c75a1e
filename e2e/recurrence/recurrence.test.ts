// Recurrence and task templates in Chromium against the stand-in: a weekly
// rule set in task details reads as written and, once the stand-in's clock
// passes its time, the service's new cards come onto the open board; a card
// saved as a template is listed beside "Novo", made the default and, with a
// click on its row, creates a card.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { call, column, environmentListeners, environmentOf, openBoard, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab, tiles } from "../board/board-kit";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });
const shots = "test-results/recurrence";

const details = (page: Page) => page.locator('[data-slot="task-details"]');
const panel = (page: Page) => details(page).locator('[data-slot="card-body"]');

test.beforeEach(async () => {
  await resetStandIn();
});

/** The product board with the first card of its "Revisão" column (a short column: new cards stay on its first page) open. */
async function openReviewCard(page: Page) {
  const session = await signIn();
  await signInTab(page, session);
  const board = await environmentOf(session.token, PRODUCT);
  const review = (await serviceColumns(session.token, board.id)).find((c) => c.name === "Revisão")!;
  await openBoard(page, PRODUCT);
  const title = review.titles[0]!;
  await tiles(column(page, review.name)).filter({ hasText: title }).first().locator('[data-slot="tile-title"]').click();
  await expect(details(page).locator('[data-slot="task-details-title"]')).toHaveText(title);
  await expect(panel(page)).toBeVisible();
  return { session, board, review, title, cardId: review.links[0]!.card_id };
}

test("a weekly rule reads as written, and the stand-in's clock passing its time brings the new cards onto the board", async ({ page }) => {
  const { session, board, review, title, cardId } = await openReviewCard(page);
  await panel(page).getByRole("button", { name: "Configurar recorrência" }).click();
  const dialog = page.locator('[data-slot="recurrence-dialog"]');
  await expect(dialog.getByRole("heading", { name: "Configurar recorrência" })).toBeVisible();
  // the defaults: weekly, every 1, Monday, 09:00
  await expect(dialog.locator('[data-slot="recurrence-summary"]')).toHaveText("Resumo: Semanalmente (Seg) às 09:00");

  await dialog.getByLabel("Repetir a cada").fill("2");
  await expect(dialog.getByText("semanas", { exact: true })).toBeVisible();
  await dialog.getByRole("button", { name: "Qua" }).click();
  await dialog.locator('[data-slot="recurrence-time"]').click();
  await page.getByRole("listbox", { name: "Horas" }).getByRole("option", { name: "08" }).click();
  await page.getByRole("listbox", { name: "Minutos" }).getByRole("option", { name: "30" }).click();
  await page.keyboard.press("Escape");
  await dialog.getByLabel("Quantidade de cards").fill("80");
  await expect(dialog.getByLabel("Quantidade de cards")).toHaveValue("50");
  await dialog.getByLabel("Quantidade de cards").fill("3");
  await expect(dialog.getByText("cards iguais a cada execução")).toBeVisible();
  await expect(dialog.locator('[data-slot="recurrence-summary"]')).toHaveText("Resumo: A cada 2 semanas (Seg, Qua) às 08:30 · 3 cards");
  await page.screenshot({ path: `${shots}/recurrence-dialog.png` });

  // with every day unticked it cannot be saved
  await dialog.getByRole("button", { name: "Seg" }).click();
  await dialog.getByRole("button", { name: "Qua" }).click();
  await expect(dialog.getByRole("button", { name: "Salvar" })).toBeDisabled();
  await dialog.getByRole("button", { name: "Seg" }).click();
  await dialog.getByRole("button", { name: "Qua" }).click();
  await dialog.getByRole("button", { name: "Salvar" }).click();
  await expect(page.getByText("Recorrência configurada com sucesso.")).toBeVisible();
  await expect(dialog).toBeHidden();
  const row = panel(page).locator('[data-slot="recurrence-summary-row"]');
  await expect(row).toHaveText("A cada 2 semanas (Seg, Qua) às 08:30 · 3 cards");
  await page.screenshot({ path: `${shots}/recurrence-row.png` });

  const rule = (await call("GET", `/api/card/get-with-relatition/${cardId}`, session.token)).card.recurrent_info;
  expect(rule).toMatchObject({ type: { frequency: "weekly", interval: 2, week_days: [1, 3] }, time: "08:30", quantity: 3, pipeline_id: review.id });

  // The stand-in's clock goes to a minute before the run, then past it: the cards come in once it passes.
  await details(page).getByRole("button", { name: "Fechar" }).click();
  await expect(details(page)).toBeHidden();
  await expect.poll(() => environmentListeners(board)).toBeGreaterThan(0);
  const next = new Date(`${rule.next_run_at.replace(" ", "T")}Z`);
  const stamp = (d: Date) => d.toISOString().slice(0, 19).replace("T", " ");
  await call("POST", "/api/__test/clock/set", undefined, { at: stamp(new Date(next.getTime() - 60_000)) });
  const copies = tiles(column(page, review.name)).filter({ hasText: title });
  await expect(copies).toHaveCount(1);
  await call("POST", "/api/__test/clock/set", undefined, { at: stamp(new Date(next.getTime() + 60_000)) });
  await expect(copies).toHaveCount(4);
  await expect(copies.first().locator('[data-slot="tile-recurrence"]')).toHaveAttribute("aria-label", "Criado por tarefa recorrente");
  const instances = await call("GET", `/api/card/${cardId}/recurrent/instances`, session.token);
  expect(instances.data).toHaveLength(3);
  await page.screenshot({ path: `${shots}/recurrence-generated.png` });
});

test("a card saved as a template is listed beside Novo, made the default and applied with a click on its row", async ({ page }) => {
  const { session, board, title } = await openReviewCard(page);
  await details(page).getByRole("button", { name: "Ações" }).click();
  await page.getByRole("menuitem", { name: "Salvar como modelo" }).click();
  await expect(page.getByText("Modelo salvo")).toBeVisible();
  await page.keyboard.press("Escape");

  await page.getByRole("button", { name: "Modelos de tarefa" }).click();
  const menu = page.locator('[data-slot="task-templates-menu"]');
  await expect(menu).toContainText("Modelos · Produto");
  const saved = menu.locator(`[data-slot="template-row"][data-template="${title}"]`);
  await expect(saved).toBeVisible();
  await expect(menu.locator('[data-slot="template-row"][data-template="Relato de bug"]')).toContainText("Padrão");
  await expect(menu.locator('[data-slot="template-row"][data-template="Fechamento do mês"]').getByLabel("Recorrência")).toBeVisible();

  await saved.hover();
  await saved.getByRole("button", { name: "Opções" }).click();
  await expect(page.getByRole("menuitem", { name: "Editar" })).toBeVisible();
  await page.getByRole("menuitem", { name: "Definir como padrão" }).click();
  await expect(saved).toContainText("Padrão");
  await expect(menu.locator('[data-slot="template-row"][data-template="Relato de bug"]')).not.toContainText("Padrão");
  await page.screenshot({ path: `${shots}/templates-menu.png` });
  const models = await call("GET", `/api/card-models?environment_id=${board.id}`, session.token);
  expect(models.data.filter((m: { is_default: boolean }) => m.is_default).map((m: { name: string }) => m.name)).toEqual([title]);

  // A click on the row creates a task from it (editing is the row's own action), opened in task details.
  const backlog = (await serviceColumns(session.token, board.id))[0]!;
  await saved.click();
  await expect(page.getByText("Tarefa criada a partir do modelo")).toBeVisible();
  await expect(details(page).locator('[data-slot="task-details-title"]')).toHaveText(title);
  await expect(tiles(column(page, backlog.name)).first()).toContainText(title);
  const after = await serviceColumns(session.token, board.id);
  expect(after[0]!.titles[0]).toBe(title);
  await page.screenshot({ path: `${shots}/template-applied.png` });
});
