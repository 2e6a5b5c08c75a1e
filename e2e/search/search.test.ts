// The account menu's company switcher and the Ctrl+K search, in Chromium against the stand-in.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, signInDemo, standInBase, useDemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const BRANCH = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a6c";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const MARKETING = "2b3c4d5e-0002-4b00-9b00-000000000002";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const companyName = (page: Page) => page.locator('[data-slot="sidebar-company-name"]');

test.beforeEach(async ({ request }) => {
  await request.post(`${standInBase()}/api/__test/reset`);
});

test("with seven companies the switcher searches, takes typed letters, and switches without a splash", async ({ page, context }) => {
  const session = await useDemoSession(context, "manager@demo.vorn.test");
  // The manager is in "Demo" and "Demo Filial"; five more make seven.
  for (const name of ["Alfa", "Beta", "Gama", "Delta", "Épsilon"]) {
    const created = await callAs(session, "POST", "/enterprise", {
      body: { name: `Empresa ${name}`, user_id: session.user.id, description: "description", photo: "", links: [], is_new_enterprise: true },
    });
    baseExpect(created.status).toBe(201);
  }
  await page.goto(`/c/${DEMO}`);
  await expect(companyName(page)).toHaveText("Demo");

  await page.locator('[data-slot="user-menu-trigger"]').first().click();
  await page.locator('[data-slot="company-submenu-trigger"]').click();
  const search = page.getByPlaceholder("Buscar empresa...");
  await expect(search).toBeFocused();
  await expect(page.locator('[data-slot="company-entry"]')).toHaveCount(7);

  // A letter typed while an entry has the focus goes into the field.
  await page.locator('[data-slot="company-entry"]').first().focus();
  await page.keyboard.type("fil");
  await expect(search).toHaveValue("fil");
  await expect(page.locator('[data-slot="company-entry"]')).toHaveCount(1);
  await page.screenshot({ path: "test-results/search-switcher.png" });

  const switched = page.waitForRequest((request) => request.url().endsWith("/api/users/switch-enterprise") && request.method() === "POST");
  // chosen by keyboard: the pointer's way from the submenu's trigger to an entry of the shortened
  // list crosses the main menu, which on a slow machine closes the submenu first
  await page.locator('[data-slot="company-entry"]', { hasText: "Demo Filial" }).focus();
  await page.keyboard.press("Enter");
  await switched;
  await expect(page).toHaveURL(new RegExp(`/c/${BRANCH}$`));
  await expect(companyName(page)).toHaveText("Demo Filial");
  // The company was made current before the address changed: no switch splash.
  await expect(page.locator('[data-slot="enterprise-switch-splash"]')).toHaveCount(0);
});

test("a member sees neither the settings nor the invitation entries, and choosing the current company sends nothing", async ({ page, context }) => {
  await useDemoSession(context, "member@demo.vorn.test");
  await page.goto(`/c/${DEMO}`);
  await expect(companyName(page)).toHaveText("Demo");
  const switches: string[] = [];
  page.on("request", (request) => {
    if (request.url().endsWith("/api/users/switch-enterprise")) switches.push(request.url());
  });
  await page.locator('[data-slot="user-menu-trigger"]').first().click();
  const menu = page.locator('[data-slot="user-menu"]');
  await expect(menu).toContainText("Minha conta");
  await expect(menu).not.toContainText("Configurações");
  await expect(menu).not.toContainText("Convidar membro");
  await page.locator('[data-slot="company-submenu-trigger"]').click();
  await expect(page.getByPlaceholder("Buscar empresa...")).toHaveCount(0);
  await page.locator('[data-slot="company-entry"]', { hasText: "Demo" }).click();
  await expect(page.locator('[data-slot="company-submenu"]')).toBeHidden();
  expect(switches).toEqual([]);
});

test("Ctrl+K searches once per settled text and opens a card of another board with open_task", async ({ page, context }) => {
  await useDemoSession(context, "manager@demo.vorn.test");
  await page.goto(`/c/${DEMO}/e/${MARKETING}/k`);
  await expect(companyName(page)).toHaveText("Demo");
  const queries: (string | null)[] = [];
  page.on("request", (request) => {
    if (request.url().includes("/api/card/global-search")) queries.push(new URL(request.url()).searchParams.get("q"));
  });

  await page.keyboard.press("Control+k");
  const dialog = page.locator('[data-slot="global-search"]');
  await expect(dialog).toBeVisible();
  const input = dialog.getByPlaceholder("Buscar...");
  await expect(input).toBeFocused();
  await expect(dialog).toContainText("Cards recentes");
  // one settled text, one search (how fast keys come is the debounce's unit test, not a browser's timing)
  await input.fill("abc");
  await expect(dialog).toContainText("Nenhum resultado encontrado.");
  expect(queries.filter((q) => q !== null)).toEqual(["abc"]);

  await input.fill("");
  await input.pressSequentially("Mapear jornada", { delay: 30 });
  const hit = dialog.locator('[cmdk-item]', { hasText: "Mapear jornada de cadastro" });
  await expect(hit).toBeVisible();
  await expect(hit).toContainText("Produto");
  await page.screenshot({ path: "test-results/search-dialog.png" });
  await hit.click();
  await expect(dialog).toBeHidden();
  // the address names the card to open; once the details take it, it names the open card
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}/e/${PRODUCT}/k\\?(open_task|task_id)=`));
  await expect(page.getByText("Mapear jornada de cadastro").first()).toBeVisible();
});

test("a card on a private board is not found by someone outside it", async ({ page, context }) => {
  await useDemoSession(context, "manager@demo.vorn.test");
  await page.goto(`/c/${DEMO}`);
  await expect(companyName(page)).toHaveText("Demo");
  await page.getByRole("button", { name: /Pesquisar/ }).click();
  const dialog = page.locator('[data-slot="global-search"]');
  // A card of the private finance board, which the manager is not on; the member, who is, finds it.
  await dialog.getByPlaceholder("Buscar...").fill("Reembolso da viagem");
  await expect(dialog).toContainText("Nenhum resultado encontrado.");
  const member = await signInDemo("member@demo.vorn.test");
  const asMember = await callAs(member, "GET", "/card/global-search?q=Reembolso%20da%20viagem", { headers: { "X-Enterprise-Id": DEMO } });
  expect(asMember.body.data.cards.map((card: { title: string }) => card.title)).toEqual(["Reembolso da viagem a Curitiba"]);
});
