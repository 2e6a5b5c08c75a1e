// Answering a Vorn Connect invitation in Chromium against the stand-in: the
// mailed link through sign-in into the acceptance page; rejecting from company
// management after a confirmation; a new address that signs up from the
// invitation and lands in the connection's chat after onboarding; and the
// refusals: a member, a company the user does not own, an address segment
// that is no invitation.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callStandIn, companyApiAs, signInDemo, standInBase as base, type DemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const BRANCH = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a6c";
const shots = "test-results/connections";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const toast = (page: Page, text: string) => page.locator("[data-sonner-toast]", { hasText: text });

test.beforeEach(async () => {
  baseExpect((await fetch(`${base()}/api/__test/reset`, { method: "POST" })).ok).toBe(true);
});

/** The owner of "Demo" invites an address; answers the link of the mail it went out in. */
async function invite(owner: DemoSession, email: string): Promise<string> {
  baseExpect((await companyApiAs(owner, "POST", "/enterprise-connections/invite", { email })).status).toBe(200);
  const mail = (await callStandIn("GET", `/api/__test/mailbox?to=${encodeURIComponent(email)}`)).body.data[0];
  baseExpect(mail.link).toMatch(/\/connection-invite\/[0-9a-f-]{36}$/);
  return mail.link as string;
}

async function signInForm(page: Page, email: string, password = "Demo1234") {
  await page.getByPlaceholder("Digite seu e-mail").fill(email);
  await page.getByPlaceholder("Digite sua senha").fill(password);
  await page.getByRole("button", { name: "Entrar" }).click();
}

test("the mailed link leads through sign-in to the acceptance page; the manager connects Demo Filial", async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 860 });
  const owner = await signInDemo("owner@demo.vorn.test");
  const link = await invite(owner, "manager@demo.vorn.test");
  const path = new URL(link).pathname;

  await page.goto(path);
  await expect(page).toHaveURL((url) => url.pathname === "/login" && url.searchParams.get("redirect") === path);
  // The sign-up link carries the invitation on.
  await expect(page.getByRole("link", { name: "Registrar-se" })).toHaveAttribute("href", `/sign-up?invite_connection=${path.split("/").pop()}`);
  await signInForm(page, "manager@demo.vorn.test");
  await expect(page).toHaveURL((url) => url.pathname === path);

  const cards = page.locator('[data-slot="eligible-company"]');
  await expect(cards).toHaveCount(1);
  await expect(cards).toHaveAttribute("aria-pressed", "false");
  await expect(page.locator('[data-slot="chosen-company"]')).toContainText("Selecione abaixo");
  const connect = page.getByRole("button", { name: "Conectar" });
  await expect(connect).toBeDisabled();
  await page.screenshot({ path: `${shots}/accept-page.png` });
  await cards.filter({ hasText: "Demo Filial" }).click();
  await expect(page.locator('[data-slot="chosen-company"]')).toContainText("Demo Filial");
  await connect.click();
  await expect(toast(page, "Conexão estabelecida.")).toBeVisible();
  await expect(page).toHaveURL(new RegExp(`/c/${BRANCH}/settings/vorn-connect$`));
  await expect(page.locator('[data-slot="vorn-connect-row"]', { hasText: "Demo" })).toBeVisible();
});

test("an invitation is rejected from company management only after the confirmation", async ({ context, page }) => {
  await page.setViewportSize({ width: 1280, height: 860 });
  const owner = await signInDemo("owner@demo.vorn.test");
  await invite(owner, "manager@demo.vorn.test");
  const manager = await signInDemo("manager@demo.vorn.test");
  await context.addInitScript((stored) => {
    localStorage.setItem("token", stored.token);
    localStorage.setItem("user", JSON.stringify(stored.user));
  }, manager);

  await page.goto("/manage-enterprises?tab=convites");
  const section = page.getByRole("region", { name: "Convites de conexão entre empresas" });
  const card = section.locator('[data-testid="connection-invite-card"]', { hasText: "Demo" });
  await expect(card).toContainText("Conexão de empresa");
  await expect(card).toContainText("Convidado por Olívia Dono");
  await page.screenshot({ path: `${shots}/manage-invites.png` });
  await card.getByRole("button", { name: "Rejeitar empresa" }).click();
  const confirm = page.getByRole("alertdialog");
  await expect(confirm).toContainText("Tem certeza que quer rejeitar o convite de conexão da empresa Demo?");
  await confirm.getByRole("button", { name: "Rejeitar empresa" }).click();
  await expect(toast(page, "Convite de conexão rejeitado")).toBeVisible();
  await expect(confirm).toHaveCount(0);
  await expect(card).toHaveCount(0);
  const sent = (await companyApiAs(owner, "GET", "/enterprise-connections/invites/sent")).body.data as { recipient_email: string; status: string }[];
  expect(sent.find((i) => i.recipient_email === "manager@demo.vorn.test")?.status).toBe("rejected");
});

test("accepting from company management, with a company picked, opens the new connection", async ({ context, page }) => {
  await page.setViewportSize({ width: 1280, height: 860 });
  const owner = await signInDemo("owner@demo.vorn.test");
  await invite(owner, "manager@demo.vorn.test");
  const manager = await signInDemo("manager@demo.vorn.test");
  await context.addInitScript((stored) => {
    localStorage.setItem("token", stored.token);
    localStorage.setItem("user", JSON.stringify(stored.user));
  }, manager);

  await page.goto("/manage-enterprises?tab=convites");
  const card = page.locator('[data-testid="connection-invite-card"]', { hasText: "Demo" });
  // Two active companies: nothing is chosen for the card until the manager picks one.
  const accept = card.getByRole("button", { name: "Aceitar" });
  await expect(accept).toBeDisabled();
  await card.getByRole("button", { name: "Selecione uma empresa" }).click();
  await page.getByRole("button", { name: "Demo Filial" }).click();
  await expect(card.getByRole("button", { name: "Demo Filial" })).toBeVisible();
  await accept.click();
  await expect(toast(page, "Conexão aceita!")).toBeVisible();
  await expect(page).toHaveURL(new RegExp(`/c/${BRANCH}/settings/vorn-connect/[0-9a-f-]{36}$`));
  await expect(page.locator('[data-slot="vorn-connect-partner"]')).toContainText("Demo");
});

test("a new address signs up from the invitation and lands in the connection's chat after onboarding", async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 860 });
  const owner = await signInDemo("owner@demo.vorn.test");
  const email = `nova-${Date.now()}@fora.vorn.test`;
  const link = await invite(owner, email);
  const uuid = link.split("/").pop();

  await page.goto(`/sign-up?invite_connection=${uuid}`);
  await page.getByLabel("Nome").fill("Nova Parceira");
  await page.getByLabel("E-mail").fill(email);
  await page.locator("input[type=tel]").fill("11999999999");
  await page.getByLabel("Senha", { exact: true }).fill("Segura123");
  await page.getByLabel("Confirmar senha").fill("Segura123");
  await page.getByRole("checkbox").check();
  await page.getByRole("button", { name: "Registrar-se" }).click();
  await page.waitForURL("**/onboarding/welcome");
  await page.getByRole("button", { name: "Começar agora" }).click();
  await page.getByRole("button", { name: /Empresarial/ }).click();
  await page.waitForURL("**/onboarding/enterprise");
  await page.getByPlaceholder("Ex: Minha Empresa").fill("Nova Parceira Ltda");
  await page.getByRole("button", { name: "Continuar" }).click();
  await page.waitForURL("**/onboarding/invite");
  await page.getByLabel("E-mail").fill(`colega-${Date.now()}@fora.vorn.test`);
  await page.getByRole("button", { name: "Adicionar" }).click();
  await page.getByRole("button", { name: "Continuar" }).click();
  await page.waitForURL("**/onboarding/environment");
  await page.getByPlaceholder("Nome do ambiente").fill("Operações");
  await page.getByRole("button", { name: "Continuar" }).click();

  await expect(toast(page, "Conexão com Demo estabelecida")).toBeVisible();
  await expect(page).toHaveURL(/\/c\/[0-9a-f-]{36}\/chat\/\d+\/messages$/);
  await expect(page.locator('[data-slot="chat-timeline"]')).toBeVisible();
  await page.screenshot({ path: `${shots}/onboarding-chat.png` });
});

test("members, other companies and addresses that are no invitation are refused", async ({ page }) => {
  const owner = await signInDemo("owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  expect((await companyApiAs(member, "GET", "/enterprise-connections")).status).toBe(403);

  // The manager owns "Demo Filial", not "Demo", which is also the inviter.
  const link = await invite(owner, "manager@demo.vorn.test");
  const manager = await signInDemo("manager@demo.vorn.test");
  const refused = await callStandIn("POST", `/api/enterprise-connections/invites/${link.split("/").pop()}/accept`, {
    token: manager.token,
    body: { enterprise_id: DEMO },
  });
  expect(refused.status).toBe(403);

  await page.addInitScript((stored) => {
    localStorage.setItem("token", stored.token);
    localStorage.setItem("user", JSON.stringify(stored.user));
  }, manager);
  const asked: string[] = [];
  page.on("request", (request) => {
    if (request.url().includes("/api/enterprise-connections")) asked.push(request.url());
  });
  await page.goto("/connection-invite/..%2F..%2Fadmin%2Fclients");
  await expect(page.getByText("Convite inválido ou expirado")).toBeVisible();
  await page.screenshot({ path: `${shots}/invalid-invite.png` });
  expect(asked).toEqual([]);
});
