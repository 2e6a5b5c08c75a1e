// The environment settings dialog in Chromium against the stand-in: columns
// reordered (hidden ones counted), hidden and shown again; labels made,
// renamed and removed; the list view switched off and on with its tab; and a
// column holding WhatsApp leads that the service keeps.
import { expect, test, type Page } from "@playwright/test";
import { call, environmentOf, openBoard, PRODUCT, requests, resetStandIn, signIn, signInTab, type Session } from "../board/board-kit";

let session: Session;

test.beforeEach(async () => {
  await resetStandIn();
  session = await signIn();
});

interface Column {
  id: number;
  name: string;
  hide: number;
}

const allColumns = async (environmentId: number) => (await call("GET", `/api/pipeline/get-all/${environmentId}`, session.token)).pipelines as Column[];

async function openSettings(page: Page, tab: string) {
  await page.getByRole("button", { name: "Personalizar" }).click();
  const dialog = page.locator('[data-slot="environment-settings"]');
  await expect(dialog).toBeVisible();
  await dialog.getByRole("tab", { name: tab }).click();
  return dialog;
}

test("columns: the third moves to first with hidden ones counted, one is hidden and shown again", async ({ page }) => {
  const environment = await environmentOf(session.token, PRODUCT);
  const before = await allColumns(environment.id);
  // the second column is hidden: the dialog lists it and it counts for the places
  await call("PUT", `/api/pipeline/hide/${before[1]!.id}`, session.token, { hide: 1 });
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  const dialog = await openSettings(page, "Colunas");
  const rows = dialog.locator('[data-slot="settings-column"]');
  await expect(rows).toHaveCount(before.length);
  await expect(rows.nth(1)).toHaveAttribute("data-hidden", "true");
  await page.screenshot({ path: "test-results/env-settings-columns.png" });

  const third = before[2]!;
  await call("DELETE", "/api/__test/card-requests");
  const handle = dialog.getByRole("button", { name: `Mover coluna ${third.name}` });
  // by keyboard, each step once the list has announced where the row is
  const over = (id: number) => expect(page.getByText(`Draggable item ${third.id} was moved over droppable area ${id}.`)).toBeAttached();
  await handle.focus();
  await page.keyboard.press("Space");
  await over(third.id);
  // the keyboard sensor listens for moves only from the page's next timer turn after the pick-up, which a
  // loaded page can reach after the pick-up's announcement: the test waits that turn out first
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
  await page.keyboard.press("ArrowUp");
  await over(before[1]!.id);
  await page.keyboard.press("ArrowUp");
  await over(before[0]!.id);
  await page.keyboard.press("Space");
  await expect(page.getByText("Ordem atualizada")).toBeVisible();
  await expect(rows.first().locator("input")).toHaveValue(third.name);
  const order = await requests(`/api/pipeline/order/${third.id}`);
  expect(order.map((r) => r.body)).toEqual([expect.objectContaining({ sort: 0, environment_id: environment.id })]);
  expect((await allColumns(environment.id)).map((c) => c.id)).toEqual([third.id, before[0]!.id, before[1]!.id, ...before.slice(3).map((c) => c.id)]);

  // hide the first visible column of the board, then show it again
  const target = before[0]!;
  const boardColumn = page.locator(`[data-slot="board-column"][aria-label="${target.name}"]`);
  await dialog.getByRole("button", { name: `Ocultar ${target.name}` }).click();
  await expect.poll(async () => (await allColumns(environment.id)).find((c) => c.id === target.id)?.hide).toBe(1);
  await expect(boardColumn).toHaveCount(0);
  await dialog.getByRole("button", { name: `Mostrar ${target.name}` }).click();
  await expect.poll(async () => (await allColumns(environment.id)).find((c) => c.id === target.id)?.hide).toBe(0);
  await expect(boardColumn).toHaveCount(1);
  const hides = (await requests(`/api/pipeline/hide/${target.id}`)).map((r) => r.body);
  expect(hides).toEqual([{ hide: 1 }, { hide: 0 }]);
});

test("labels: one is created, renamed and deleted", async ({ page }) => {
  const environment = await environmentOf(session.token, PRODUCT);
  const labels = async () => ((await call("GET", `/api/labels-card/${environment.id}`, session.token)).tags as Array<{ id: number; name: string; color: string }>).map((l) => l.name);
  const existing = await labels();
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  const dialog = await openSettings(page, "Etiquetas");
  const pills = dialog.locator('[data-slot="settings-label"]');
  await expect(pills).toHaveCount(existing.length);

  await dialog.getByRole("button", { name: "Adicionar" }).click();
  await dialog.getByPlaceholder("Nome da tag...").fill("Revisão jurídica");
  await page.keyboard.press("Enter");
  await expect(page.getByText("Tags cadastradas com sucesso!")).toBeVisible();
  await expect.poll(labels).toContain("Revisão jurídica");
  await expect(pills).toHaveCount(existing.length + 1);

  const name = pills.last().locator("input");
  await expect(name).toHaveValue("Revisão jurídica");
  await name.fill("Revisão legal");
  await name.press("Enter");
  await expect.poll(labels).toContain("Revisão legal");
  await page.screenshot({ path: "test-results/env-settings-labels.png" });

  const pill = pills.last();
  await pill.hover();
  await pill.getByRole("button", { name: "Excluir Revisão legal" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Excluir" }).click();
  await expect(page.getByText("Tag deletada com sucesso!")).toBeVisible();
  await expect.poll(labels).toEqual(existing);
});

test("views: the list switched off and on takes its tab out of the header and back", async ({ page, browser }) => {
  const environment = await environmentOf(session.token, PRODUCT);
  const offered = async () =>
    ((await call("GET", `/api/view-pipeline-user/${environment.id}/environment`, session.token)).viewPipelines as Array<{ all_view_id: number }>).map((r) => r.all_view_id);
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  const listTab = page.getByRole("tablist", { name: "Visualizações" }).getByRole("tab", { name: "Lista" });
  await expect(listTab).toBeVisible();
  const dialog = await openSettings(page, "Visualizações");
  const listSwitch = dialog.getByRole("switch", { name: "Lista" });
  await expect(listSwitch).toBeChecked();
  await listSwitch.click();
  await expect(listSwitch).not.toBeChecked();
  await page.screenshot({ path: "test-results/env-settings-views.png" });
  await dialog.getByRole("button", { name: "Fechar", exact: true }).click();
  await expect(listTab).toHaveCount(0);
  await expect.poll(offered).toEqual([1, 3, 4]);

  await openSettings(page, "Visualizações");
  await dialog.getByRole("switch", { name: "Lista" }).click();
  await expect(dialog.getByRole("switch", { name: "Lista" })).toBeChecked();
  await dialog.getByRole("button", { name: "Fechar", exact: true }).click();
  await expect(listTab).toBeVisible();
  // the service keeps the choice: a browser that never saw the board shows the list
  await expect.poll(offered).toEqual([1, 2, 3, 4]);
  const fresh = await browser.newContext();
  try {
    const other = await fresh.newPage();
    await signInTab(other, session);
    await openBoard(other, PRODUCT);
    await expect(other.getByRole("tablist", { name: "Visualizações" }).getByRole("tab")).toHaveText(["Oportunidades", "Lista", "Calendário", "Gráficos", "WhatsApp"]);
  } finally {
    await fresh.close();
  }
});

test("a column holding WhatsApp leads refuses deletion with the service's message and stays", async ({ page }) => {
  const environment = await environmentOf(session.token, PRODUCT);
  const columns = await allColumns(environment.id);
  // the demo's leads sit in the product board's first column
  const leads = columns[0]!;
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  const dialog = await openSettings(page, "Colunas");
  await dialog.getByRole("button", { name: `Excluir ${leads.name}` }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Excluir" }).click();
  await expect(page.getByText("Esta pipeline possui leads vinculados. Mova ou desvincule esses leads antes de excluir.")).toBeVisible();
  await page.screenshot({ path: "test-results/env-settings-leads-refusal.png" });
  await expect(dialog.locator('[data-slot="settings-column"]').first().locator("input")).toHaveValue(leads.name);
  await expect(page.locator(`[data-slot="board-column"][aria-label="${leads.name}"]`)).toHaveCount(1);
  expect((await allColumns(environment.id)).map((c) => c.id)).toContain(leads.id);
});

test("fields: priority shown only in the details leaves the tiles, and stays so after a reload", async ({ page }) => {
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  const chips = page.locator('[data-slot="tile-priority"]');
  await expect(chips.first()).toBeVisible();
  const dialog = await openSettings(page, "Campos");
  await dialog.getByRole("button", { name: "Ocultar Prioridade" }).click();
  await page.getByRole("menuitem", { name: "Exibir apenas detalhes" }).click();
  await expect(dialog.getByRole("button", { name: "Ocultar Prioridade" })).toHaveText("Exibir apenas detalhes");
  await page.screenshot({ path: "test-results/env-settings-fields.png" });
  await expect(chips).toHaveCount(0);
  await dialog.getByRole("button", { name: "Fechar", exact: true }).click();
  await expect.poll(async () => {
    const environment = (await call("GET", `/api/environment/${PRODUCT}/uuid`, session.token)).environment;
    return environment.fields.native_fields.find((f: { key: string }) => f.key === "priority")?.view_option;
  }).toBe("DETAIL");
  await page.reload();
  await expect(page.locator('[data-slot="card-tile"]').first()).toBeVisible({ timeout: 30_000 });
  await expect(chips).toHaveCount(0);
});

test("privacy and WhatsApp: the member-only switch, the privacy choice, the members and the lead settings' entries", async ({ page }) => {
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  const dialog = await openSettings(page, "Privacidade e permissões");
  await expect(dialog.getByText("Os membros podem ver apenas os itens para os quais têm permissão.")).toBeVisible();
  await expect(dialog.getByRole("combobox", { name: "Privacidade do ambiente" })).toBeVisible();
  await expect(dialog.getByText("Lista de membros")).toBeVisible();
  await page.screenshot({ path: "test-results/env-settings-privacy.png" });
  await dialog.getByRole("tab", { name: "WhatsApp" }).click();
  await expect(dialog.getByText("Distribuição automática de atendimentos")).toBeVisible();
  await expect(dialog.getByText("Só os responsáveis")).toBeVisible();
  await page.screenshot({ path: "test-results/env-settings-whatsapp.png" });
});
