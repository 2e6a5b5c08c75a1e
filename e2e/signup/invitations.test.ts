import { expect, test, type APIRequestContext, type Page } from "@playwright/test";
import { freshEmail, latestMail } from "./mailbox";

const DEMO_COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const SEED_INVITATION = "5e6f7a8b-9c0d-4e1f-a2b3-c4d5e6f7a8b9";

async function tokenOf(request: APIRequestContext, email: string, password = "Demo1234"): Promise<string> {
  const answer = await request.post("/api/auth", { data: { email, password } });
  expect(answer.status()).toBe(200);
  return ((await answer.json()) as { token: string }).token;
}

/** The demo owner invites an address into the demo company; answers the invitation's uuid. */
async function ownerInvites(request: APIRequestContext, email: string): Promise<string> {
  const token = await tokenOf(request, "owner@demo.vorn.test");
  const answer = await request.post("/api/onboarding/members/invite", {
    headers: { Authorization: `Bearer ${token}`, "X-Enterprise-Id": DEMO_COMPANY },
    data: { invites: [{ email, role: "member" }] },
  });
  expect(answer.ok()).toBe(true);
  return ((await answer.json()) as { data: { uuid: string }[] }).data[0]?.uuid as string;
}

/** A confirmed account with no company, made as the sign-up page would. */
async function verifiedAccount(request: APIRequestContext, email: string): Promise<void> {
  expect((await request.post("/api/user", { data: { name: "Convidada", email, phone: "+5511988887777", password: "Segura123" } })).status()).toBe(201);
  const token = await tokenOf(request, email, "Segura123");
  const code = (await latestMail(request, email, "email_verification")).code;
  expect((await request.post("/api/email/verify-code", { headers: { Authorization: `Bearer ${token}` }, data: { code } })).ok()).toBe(true);
}

async function signIn(page: Page, email: string, password: string) {
  await page.goto("/login");
  await page.getByLabel("E-mail").fill(email);
  await page.getByLabel("Senha", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Entrar" }).click();
  await page.waitForURL((url) => !url.pathname.startsWith("/login"));
}

test.beforeAll(async ({ request }) => {
  await request.post("/api/__test/reset");
});
test.afterAll(async ({ request }) => {
  await request.post("/api/__test/reset");
});

test("sign-up from an invitation locks the invited e-mail and arrives in the company", async ({ page }) => {
  await page.goto(`/sign-up/invite/${SEED_INVITATION}`);
  const email = page.getByLabel("E-mail");
  await expect(email).toHaveValue("invited@demo.vorn.test");
  await expect(email).toHaveAttribute("readonly", "");
  await expect(page.getByText("E-mail definido pelo convite e não pode ser alterado.")).toBeVisible();
  await page.screenshot({ path: "test-results/invite-signup.png", fullPage: true });

  await page.getByLabel("Nome").fill("Pessoa Convidada");
  await page.getByLabel("Senha", { exact: true }).fill("abc1");
  await page.getByLabel("Confirmar senha").fill("abc1");
  await page.getByRole("checkbox").check();
  await page.getByRole("button", { name: "Registrar-se" }).click();
  await expect(page.getByText("A senha deve ter no mínimo 8 caracteres.")).toBeVisible();

  await page.getByLabel("Senha", { exact: true }).fill("Convite123");
  await page.getByLabel("Confirmar senha").fill("Convite123");
  await page.getByRole("button", { name: "Registrar-se" }).click();
  await page.waitForURL(`**/c/${DEMO_COMPANY}/**`);
});

test("an invitation opened in another account says so and offers to switch", async ({ page, request }) => {
  const invited = freshEmail("someone");
  const uuid = await ownerInvites(request, invited);
  await signIn(page, "member@demo.vorn.test", "Demo1234");
  await page.goto(`/invite/${uuid}`);
  await expect(page.getByRole("heading", { name: "Você está em outra conta" })).toBeVisible();
  await expect(page.getByText(invited)).toBeVisible();
  await expect(page.getByText("member@demo.vorn.test")).toBeVisible();
  await page.screenshot({ path: "test-results/invite-wrong-account.png", fullPage: true });
  await page.getByRole("button", { name: "Sair e entrar com a conta do convite" }).click();
  await page.waitForURL(`**/login?invite=${uuid}`);
});

test("the invited user accepts while signed in and arrives in the company", async ({ page, request }) => {
  const email = freshEmail("guest");
  await verifiedAccount(request, email);
  const uuid = await ownerInvites(request, email);
  await signIn(page, email, "Segura123");
  await page.goto(`/invite/${uuid}`);
  await expect(page.getByText("Convite aceito com sucesso!")).toBeVisible();
  await page.waitForURL("**/manage-enterprises?tab=convites");
  const selected = await page.evaluate(() => JSON.parse(sessionStorage.getItem("selectedEnterprise") ?? "null") as { uuid?: string } | null);
  expect(selected?.uuid).toBe(DEMO_COMPANY);
  await page.goto("/");
  await page.waitForURL(`**/c/${DEMO_COMPANY}**`);
});
