// The back office's sign-ups, clients and workspaces in Chromium against the stand-in.
import { expect as baseExpect, test, type Page, type Request } from "@playwright/test";
import { standInBase } from "../support/demo-session.js";
import { useStaffSession } from "./staff-session.js";

test.setTimeout(60_000);
const expect = baseExpect.configure({ timeout: 15_000 });

test.beforeEach(async ({ request }) => {
  await request.post(`${standInBase()}/api/__test/reset`);
});

const day = (offset: number) => {
  const date = new Date();
  date.setDate(date.getDate() + offset);
  return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, "0")}-${String(date.getDate()).padStart(2, "0")}`;
};
const params = (request: Request) => Object.fromEntries(new URL(request.url()).searchParams);
const asked = (page: Page, path: string) => page.waitForRequest((r) => new URL(r.url()).pathname === `/api${path}`);

for (const theme of ["light", "dark"] as const) {
  test(`the dashboard opens on 30 days with the grouped total; the presets and dates ask again (${theme})`, async ({ page }) => {
    await useStaffSession(page, { theme });
    const first = asked(page, "/admin/dashboard/signups");
    await page.goto("/admin/dashboard");
    expect(params(await first)).toEqual({ from: day(-29), to: day(0) });
    await expect(page.getByRole("button", { name: "30 dias" })).toHaveAttribute("aria-pressed", "true");
    await expect(page.locator('[data-slot="signups-total"]')).toHaveText(/^\d+$/);
    await expect(page.locator('[data-slot="signups-chart"] .recharts-area-curve')).toBeVisible();
    await page.screenshot({ path: `test-results/back-office-dashboard-${theme}.png` });

    const week = asked(page, "/admin/dashboard/signups");
    await page.getByRole("button", { name: "7 dias" }).click();
    expect(params(await week)).toEqual({ from: day(-6), to: day(0) });
    await expect(page.getByRole("button", { name: "7 dias" })).toHaveAttribute("aria-pressed", "true");

    await page.getByRole("button", { name: "30 dias" }).click();
    const yesterday = asked(page, "/admin/dashboard/signups");
    await page.getByLabel("Fim do período").fill(day(-1));
    expect(params(await yesterday)).toEqual({ from: day(-29), to: day(-1) });
    for (const preset of ["7 dias", "30 dias", "90 dias"]) await expect(page.getByRole("button", { name: preset })).toHaveAttribute("aria-pressed", "false");
  });
}

test("clients: a search is one request after the pause, pages turn, and a status change shows after the re-read", async ({ page }) => {
  await useStaffSession(page);
  const requests: Record<string, string>[] = [];
  page.on("request", (r) => new URL(r.url()).pathname === "/api/admin/clients" && requests.push(params(r)));
  await page.goto("/admin/clientes/todos");
  const rows = page.locator('[data-slot="client-row"]');
  await expect(rows).toHaveCount(50);
  await expect(page.locator('[data-slot="admin-pager-page"]')).toHaveText("Página 1 de 2");
  await page.screenshot({ path: "test-results/back-office-clients.png" });

  const second = asked(page, "/admin/clients");
  await page.getByRole("button", { name: "Próxima" }).click();
  expect(params(await second)).toMatchObject({ page: "2", per_page: "50" });
  await expect(page.locator('[data-slot="admin-pager-page"]')).toHaveText("Página 2 de 2");

  const before = requests.length;
  const search = page.getByPlaceholder("Buscar por nome, e-mail ou telefone…");
  const searched = asked(page, "/admin/clients");
  await search.pressSequentially(" ana ");
  expect(params(await searched)).toEqual({ search: "ana", page: "1", per_page: "50" });
  await expect(page.locator('[data-slot="admin-pager-page"]')).toHaveText("Página 1 de 1");
  expect(requests.slice(before)).toEqual([{ search: "ana", page: "1", per_page: "50" }]);
  for (const text of await rows.allTextContents()) expect(text.toLowerCase()).toContain("ana");

  // a client without a status reads as a new client, with no tick
  await search.fill("cliente05");
  const row = rows.filter({ hasText: "cliente05@" });
  const pill = row.locator('[data-slot="sac-pill"]');
  await expect(pill).toHaveText("Novo cliente");
  await pill.click();
  await expect(page.getByRole("menuitem", { name: "Novo cliente" }).getByLabel("atual")).toHaveCount(0);
  const reread = page.waitForRequest((r) => new URL(r.url()).pathname === "/api/admin/clients" && r.method() === "GET");
  await page.getByRole("menuitem", { name: "Follow-up" }).click();
  await reread;
  await expect(pill).toHaveText("Follow-up");
  await page.goto("/admin/clientes/follow-up");
  await expect(page.getByText("Atendimento dos clientes —")).toContainText("Follow-up");
  await expect(rows.filter({ hasText: "cliente05@" })).toHaveCount(1);
});

test("workspaces: search, pages and a company with its people's roles", async ({ page }) => {
  await useStaffSession(page);
  await page.goto("/admin/espacos");
  const rows = page.locator('[data-slot="workspace-row"]');
  await expect(rows).toHaveCount(50);
  await expect(page.locator('[data-slot="admin-pager-count"]')).toHaveText(/^\d+ espaços$/);
  const second = asked(page, "/admin/workspaces");
  await page.getByRole("button", { name: "Próxima" }).click();
  expect(params(await second)).toMatchObject({ page: "2", per_page: "50" });
  await expect(page.locator('[data-slot="admin-pager-page"]')).toHaveText("Página 2 de 2");

  const searched = asked(page, "/admin/workspaces");
  await page.getByPlaceholder("Buscar por nome do espaço…").fill("Demo");
  expect(params(await searched)).toEqual({ search: "Demo", page: "1", per_page: "50" });
  await rows.filter({ has: page.getByRole("cell", { name: "Demo", exact: true }) }).click();
  await expect(page).toHaveURL(/\/admin\/espacos\/8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b$/);
  await expect(page.locator('[data-slot="workspace-summary"]')).toContainText("Responsável: Olívia Dono");
  const members = page.locator('[data-slot="workspace-member"]');
  await expect(members.first()).toContainText("Proprietário");
  await expect(members.filter({ hasText: "Marcos Gerente" })).toContainText("Gerente");
  await expect(members.filter({ hasText: "Mariana Membro" })).toContainText("Membro");
  await expect(page.locator('[data-slot="admin-sidebar"] [data-active="true"]')).toHaveText(["Espaços de Trabalho"]);
  await page.screenshot({ path: "test-results/back-office-workspace.png" });

  // an address that is no uuid asks nothing
  let sent = 0;
  page.on("request", (r) => r.url().includes("/api/admin/workspaces/") && sent++);
  await page.goto("/admin/espacos/..%2Fclients");
  await expect(page.getByText("Falha ao carregar o espaço.")).toBeVisible();
  expect(sent).toBe(0);
});
