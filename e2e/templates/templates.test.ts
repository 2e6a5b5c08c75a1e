// Environment templates in Chromium against the stand-in: applying one, saving a board as one, and staff review.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { standInBase, useDemoSession } from "../support/demo-session.js";
import { useStaffSession } from "../back-office/staff-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const companyName = (page: Page) => page.locator('[data-slot="sidebar-company-name"]');

test.beforeEach(async ({ request }) => {
  await request.post(`${standInBase()}/api/__test/reset`);
});

test("'Usar template' builds the environment once and opens its board", async ({ page, context }) => {
  await useDemoSession(context, "member@demo.vorn.test");
  const applies: string[] = [];
  page.on("request", (request) => {
    if (request.method() === "POST" && request.url().includes("/apply")) applies.push(request.url());
  });
  await page.goto(`/c/${DEMO}/models`);
  await expect(companyName(page)).toHaveText("Demo");
  const catalog = page.locator('[data-slot="template-catalog"]');
  await expect(catalog.locator('[data-slot="template-card"]', { hasText: "Funil de vendas" })).toBeVisible();
  await page.screenshot({ path: "test-results/templates-catalog.png" });

  // The category filter keeps only the templates of the chosen category.
  await catalog.getByRole("button", { name: "Todas as categorias" }).click();
  await page.getByRole("menuitemcheckbox", { name: "Financeiro" }).click();
  await page.keyboard.press("Escape");
  await expect(catalog.locator('[data-slot="template-card"]')).toHaveCount(1);
  await expect(catalog.locator('[data-slot="template-card"]')).toContainText("Fluxo de caixa mensal");
  await catalog.getByRole("button", { name: "Financeiro", exact: true }).click();
  await page.getByRole("menuitemcheckbox", { name: "Todas as categorias" }).click();
  await page.keyboard.press("Escape");

  await catalog.locator('[data-slot="template-card"]', { hasText: "Funil de vendas" }).click();
  const detail = page.locator('[data-slot="template-detail"]');
  await expect(detail).toContainText("Prospecção");
  await expect(detail.locator('[data-slot="template-downloads"]')).toHaveText("1k+");
  await page.screenshot({ path: "test-results/templates-detail.png" });
  const button = page.locator("#use-template-btn");
  await expect(button).toHaveText("Usar template");
  await button.dblclick();
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}/e/[0-9a-f-]{36}/k$`));
  expect(applies).toHaveLength(1);
  await expect(page.locator('[data-slot="template-pending-row"]')).toHaveCount(0);
  await expect(page.locator('[data-slot="sidebar-content"], [data-sidebar="content"]').getByText("Funil de vendas", { exact: true })).toHaveCount(1);
  await expect(page.getByText("Prospecção").first()).toBeVisible();
});

test("'Criar template' from a board, then 'Visitar modelo criado' is usable once the stand-in finishes", async ({ page, context, request }) => {
  await useDemoSession(context, "manager@demo.vorn.test");
  await page.goto(`/c/${DEMO}/e/${PRODUCT}/k`);
  await expect(companyName(page)).toHaveText("Demo");
  await page.locator('[data-slot="page-header"]').getByRole("button", { name: "Opções", exact: true }).click();
  await page.getByRole("menuitem", { name: "Criar template" }).click();
  const dialog = page.locator('[data-slot="create-template"]');
  await expect(dialog).toBeVisible();
  const save = dialog.getByRole("button", { name: "Salvar modelo" });
  await dialog.getByLabel("Nome do ambiente").fill("Produto como modelo");
  await dialog.getByLabel("Descrição").fill("O quadro de produto, com suas etapas.");
  await expect(save).toBeDisabled();
  await dialog.getByRole("button", { name: "Categoria" }).click();
  await page.getByRole("menuitemcheckbox", { name: "Tecnologia" }).click();
  await page.keyboard.press("Escape");
  await page.screenshot({ path: "test-results/templates-create.png" });
  await expect(save).toBeEnabled();
  // the build is held until the test has seen the template as processing
  await request.post(`${standInBase()}/api/__test/templates/hold-builds`);
  const sent = page.waitForRequest((request) => request.method() === "POST" && request.url().endsWith("/api/environment-models"));
  await save.click();
  const form = (await sent).postData() ?? "";
  expect(form).toContain('name="visualization_types[]"');
  expect(form).toContain('name="save_cards"\r\n\r\n1');
  expect(form).toContain('name="public"\r\n\r\n0');

  await page.getByRole("button", { name: "Visitar modelo criado" }).click();
  const button = page.locator("#use-template-btn");
  await expect(button).toHaveText("Processando...");
  await expect(button).toBeDisabled();
  expect((await (await request.delete(`${standInBase()}/api/__test/templates/hold-builds`)).json()).released).toBe(1);
  await expect(button).toHaveText("Usar template");
  await expect(button).toBeEnabled();
  await expect(page.locator('[data-slot="template-detail"]')).toContainText("Produto como modelo");
});

test("staff approve a pending template into the active catalogue", async ({ page, context }) => {
  await useStaffSession(context);
  await page.goto("/admin/models/catalog?tab=pending");
  const catalog = page.locator('[data-slot="admin-models-catalog"]');
  await catalog.locator('[data-slot="template-card"]', { hasText: "Atendimento ao cliente" }).click();
  await expect(page.locator('[data-slot="model-status"]')).toHaveText("Pendente");
  await page.screenshot({ path: "test-results/templates-review.png" });
  await page.getByRole("button", { name: "Aprovar" }).click();
  await expect(page).toHaveURL(/\/admin\/models\/catalog\?tab=pending$/);
  await expect(catalog).toContainText("Não há modelos aguardando aprovação.");
  await catalog.getByRole("tab", { name: "Ativos" }).click();
  await expect(catalog.locator('[data-slot="template-card"]', { hasText: "Atendimento ao cliente" })).toBeVisible();
});

test("staff reject a pending template; a non-staff account is refused by the service", async ({ page, context, request }) => {
  await useStaffSession(context);
  await page.goto("/admin/models/catalog?tab=pending");
  await page.locator('[data-slot="template-card"]', { hasText: "Atendimento ao cliente" }).click();
  await page.getByRole("button", { name: "Rejeitar" }).click();
  await expect(page).toHaveURL(/tab=pending$/);
  await expect(page.locator('[data-slot="admin-models-catalog"]')).toContainText("Não há modelos aguardando aprovação.");

  const manager = await (await request.post(`${standInBase()}/api/auth`, { data: { email: "manager@demo.vorn.test", password: "Demo1234" } })).json();
  // a product token is not a staff token
  const refused = await request.get(`${standInBase()}/api/admin/environment-models/pending`, { headers: { Authorization: `Bearer ${manager.token}` } });
  expect(refused.status()).toBe(401);
});

test("staff create a category and find it by its slug", async ({ page, context }) => {
  await useStaffSession(context);
  await page.goto("/admin/models");
  await expect(page).toHaveURL(/\/admin\/models\/categories$/);
  const table = page.locator('[data-slot="admin-model-categories"]');
  await expect(table.locator('[data-slot="category-row"]')).toHaveCount(8);
  await page.getByRole("button", { name: "Nova categoria" }).click();
  await page.getByLabel("Título").fill("Jurídico Interno");
  await page.getByRole("button", { name: "Criar" }).click();
  await expect(table.locator('[data-slot="category-row"]')).toHaveCount(9);
  await page.getByPlaceholder("Buscar categoria...").fill("juridico-int");
  await expect(table.locator('[data-slot="category-row"]')).toHaveCount(1);
  await expect(table).toContainText("Jurídico Interno");
  await page.screenshot({ path: "test-results/templates-categories.png" });
});
