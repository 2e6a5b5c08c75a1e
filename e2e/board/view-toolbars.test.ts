// The toolbar every view of an environment shares, in Chromium against the
// stand-in: "Personalizar" and "Novo" with its task templates on the list,
// the calendar and the charts, the fields tab's list-only rule reached from
// the list, and "Ocultar campos vazios" set there and followed by the tiles.
import { randomUUID } from "node:crypto";
import { expect, test, type Page } from "@playwright/test";
import { listPath } from "../list/list-kit";
import { baseUrl, call, COMPANY, environmentOf, openBoard, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab, type Session } from "./board-kit";

let session: Session;

test.beforeEach(async () => {
  await resetStandIn();
  session = await signIn();
});

const actions = (page: Page) => page.locator('[data-slot="view-toolbar-actions"]');

async function openSettings(page: Page, tab: string) {
  await actions(page).getByRole("button", { name: "Personalizar" }).click();
  const dialog = page.locator('[data-slot="environment-settings"]');
  await dialog.getByRole("tab", { name: tab }).click();
  return dialog;
}

for (const view of [
  { name: "list", path: listPath(PRODUCT) },
  { name: "calendar", path: `/c/${COMPANY}/e/${PRODUCT}/calendar` },
  { name: "charts", path: `/c/${COMPANY}/e/${PRODUCT}/graphics` },
]) {
  test(`the ${view.name} shows "Personalizar" and "Novo" with its task templates`, async ({ page }, info) => {
    await signInTab(page, session);
    await page.goto(`${baseUrl()}${view.path}`);
    await expect(actions(page).getByRole("button", { name: "Personalizar" })).toBeVisible({ timeout: 30_000 });
    await expect(actions(page).getByRole("button", { name: "Novo" })).toBeVisible();
    await actions(page).getByRole("button", { name: "Modelos de tarefa" }).click();
    await expect(page.locator('[data-slot="task-templates-menu"]')).toBeVisible();
    await page.keyboard.press("Escape");
    await page.screenshot({ path: info.outputPath(`${view.name}-toolbar.png`) });
  });
}

test("from the list, the fields tab offers no card-only or details-only place", async ({ page }) => {
  await signInTab(page, session);
  await page.goto(`${baseUrl()}${listPath(PRODUCT)}`);
  const dialog = await openSettings(page, "Campos");
  await dialog.getByRole("button", { name: "Ocultar Prioridade" }).click();
  await expect(page.getByRole("menuitem", { name: "Exibir apenas no card" })).toBeDisabled();
  await expect(page.getByRole("menuitem", { name: "Exibir apenas detalhes" })).toBeDisabled();
  await expect(page.getByRole("menuitem", { name: "Exibir ambos os campos" })).toBeEnabled();
});

test('"Ocultar campos vazios" is kept for the environment and tiles leave out the empty people and due date', async ({ page }, info) => {
  const environment = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, environment.id);
  const uuid = randomUUID();
  await call("POST", "/api/card", session.token, { uuid, title: "Sem ninguém", pipeline_id: first!.id, environment_id: environment.id, top: true, responsables: [], due_date: null, date: null });
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  const tile = page.locator(`[data-slot="card-tile"][data-card-uuid="${uuid}"]`);
  await expect(tile.locator('[data-slot="tile-people"]')).toHaveCount(1);

  const dialog = await openSettings(page, "Campos");
  const saved = page.waitForResponse((r) => r.request().method() === "PUT" && new URL(r.url()).pathname === "/api/hiddeninputnull");
  await dialog.getByRole("switch", { name: "Ocultar campos vazios" }).click();
  expect((await saved).ok()).toBe(true);
  expect((await call("GET", `/api/hiddeninputnull?environment_id=${environment.id}`, session.token)).ishidden).toBe(true);
  await page.keyboard.press("Escape");
  await expect(tile.locator('[data-slot="tile-people"]')).toHaveCount(0);
  await expect(tile.locator('[data-slot="tile-due-date"]')).toHaveCount(0);

  // read again on the next load
  await openBoard(page, PRODUCT);
  await tile.hover();
  await expect(tile.locator('[data-slot="tile-people"]')).toHaveCount(0);
  await tile.screenshot({ path: info.outputPath("tile-empty-hidden.png") });
});
