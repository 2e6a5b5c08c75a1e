// The notes tree in the sidebar: folders made, nested by dragging and kept
// after a reload, a drop into a folder's own subfolder refused, the deepest
// level without "Nova subpasta", and a folder deleted with its notes kept.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { companyApiAs as api, companyApiAsOk as apiOk, standInBase as base, useDemoSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PLAN = "4d5e6f70-0001-4d00-8d00-000000000001";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const row = (page: Page, name: string) => page.locator('[data-slot="notes-tree-folder"]', { hasText: name });
const toast = (page: Page, text: string) => page.locator("[data-sonner-toast]", { hasText: text });

/** A pointer drag of one folder row onto a point of another's height (0 top, 1 bottom). */
async function dragFolder(page: Page, from: string, to: string, at: number) {
  const source = await row(page, from).boundingBox();
  const target = await row(page, to).boundingBox();
  if (!source || !target) throw new Error("rows not shown");
  await page.mouse.move(source.x + 40, source.y + source.height / 2);
  await page.mouse.down();
  for (let step = 1; step <= 5; step++) await page.mouse.move(source.x + 40, source.y + source.height / 2 + step * 3);
  await expect(page.locator('[data-slot="notes-tree-drag"]')).toBeVisible();
  await page.mouse.move(target.x + 40, target.y + target.height * at, { steps: 8 });
  await page.mouse.up();
}

async function openMenu(page: Page, name: string) {
  await row(page, name).click({ button: "right" });
  return page.locator('[data-slot="notes-tree-menu"]');
}

test.beforeEach(async () => {
  await fetch(`${base()}/api/__test/reset`, { method: "POST" });
});

test("a folder made in the sidebar nests by dragging, stays nested after a reload and cannot take its parent", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${COMPANY}/notes`);
  const tree = page.locator('[data-slot="notes-sidebar"]');
  await expect(tree.locator('[data-view="all"] [data-slot="notes-view-count"]')).toHaveText("2");
  await expect(tree.locator('[data-view="pinned"] [data-slot="notes-view-count"]')).toHaveText("1");
  await expect(row(page, "Projetos").locator('[data-slot="notes-tree-count"]')).toHaveText("1");

  await page.getByRole("button", { name: "Nova pasta" }).click();
  const form = page.locator('[data-slot="folder-form"]');
  await expect(form.getByRole("heading", { name: "Nova pasta" })).toBeVisible();
  await form.getByPlaceholder("Minha pasta").fill("Fornecedores");
  await form.getByRole("button", { name: "Criar" }).click();
  await expect(toast(page, "Pasta criada")).toBeVisible();
  await expect(row(page, "Fornecedores")).toHaveAttribute("data-depth", "0");

  const moved = page.waitForRequest((r) => r.url().endsWith("/api/notes/move-item"));
  await dragFolder(page, "Fornecedores", "Projetos", 0.5);
  baseExpect((await moved).postDataJSON()).toMatchObject({ item_type: "folder", position: 0 });
  await row(page, "Projetos").getByRole("button", { name: "Expandir" }).click();
  await expect(row(page, "Fornecedores")).toHaveAttribute("data-depth", "1");
  await page.screenshot({ path: "test-results/notes-tree.png" });

  await page.reload();
  await row(page, "Projetos").getByRole("button", { name: "Expandir" }).click();
  await expect(row(page, "Fornecedores")).toHaveAttribute("data-depth", "1");

  await (await openMenu(page, "Fornecedores")).getByRole("menuitem", { name: "Nova subpasta" }).click();
  await expect(form.getByRole("heading", { name: "Nova subpasta" })).toBeVisible();
  await form.getByPlaceholder("Minha pasta").fill("Contratos");
  await form.getByRole("button", { name: "Criar" }).click();
  await row(page, "Fornecedores").getByRole("button", { name: "Expandir" }).click();
  await expect(row(page, "Contratos")).toHaveAttribute("data-depth", "2");

  // a folder dropped onto its own subfolder is refused and nothing is sent
  let sent = 0;
  page.on("request", (r) => {
    if (r.url().endsWith("/api/notes/move-item") || r.url().endsWith("/api/notes/my-notes-style")) sent++;
  });
  await dragFolder(page, "Fornecedores", "Contratos", 0.5);
  await expect(toast(page, "Não é possível mover uma pasta para dentro dela mesma ou de uma subpasta.")).toBeVisible();
  baseExpect(sent).toBe(0);
});

test("a folder at the fifth level offers no subfolder; deleting one and keeping its notes puts them at the root", async ({ page, context }) => {
  const session = await useDemoSession(context, "owner@demo.vorn.test");
  let parent: number | null = null;
  for (const name of ["N1", "N2", "N3", "N4", "N5"]) parent = (await apiOk(session, "POST", "/folder-note", { name, parent_id: parent })).folder.id;
  await page.goto(`/c/${COMPANY}/notes?status=active&folder=${parent}`);
  await expect(row(page, "N5")).toHaveAttribute("data-depth", "4");
  const deepest = await openMenu(page, "N5");
  await expect(deepest.getByRole("menuitem", { name: "Mover" })).toBeVisible();
  await expect(deepest.getByRole("menuitem", { name: "Nova subpasta" })).toHaveCount(0);
  await page.keyboard.press("Escape");
  await expect((await openMenu(page, "N4")).getByRole("menuitem", { name: "Nova subpasta" })).toBeVisible();
  await page.keyboard.press("Escape");

  await (await openMenu(page, "Projetos")).getByRole("menuitem", { name: "Excluir" }).click();
  const confirm = page.locator('[data-slot="corfirm"]');
  await expect(confirm).toContainText("Esta pasta possui notas. O que deseja fazer?");
  await confirm.getByRole("button", { name: /Excluir apenas a pasta e preservar as notas/ }).click();
  await confirm.getByRole("button", { name: "Excluir", exact: true }).click();
  await expect(toast(page, "Pasta excluída")).toBeVisible();
  await expect(row(page, "Projetos")).toHaveCount(0);
  const note = (await api(session, "GET", `/note/${PLAN}`)).body.data.note;
  baseExpect(note).toMatchObject({ folder_note_id: null });
});
