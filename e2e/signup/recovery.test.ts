import { expect as baseExpect, test } from "@playwright/test";
import { latestMail } from "./mailbox";

// A sign-in click can land on the page the document draws before the
// application has taken it over; the answer then waits for the application's
// start, which a busy machine stretches. No assertion is about speed.
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async ({ request }) => {
  await request.post("/api/__test/reset");
});
test.afterAll(async ({ request }) => {
  await request.post("/api/__test/reset");
});

test("a forgotten password is reset with the e-mailed code and the new one signs in", async ({ page, request }) => {
  const email = "member@demo.vorn.test";
  await page.goto("/login");
  await page.getByRole("link", { name: "Esqueceu sua senha?" }).click();
  await page.waitForURL("**/forgot-password");
  await expect(page.getByRole("heading", { name: "Esqueceu sua senha?" })).toBeVisible();
  await page.getByLabel("E-mail").fill(email);
  await page.getByRole("button", { name: "Enviar código" }).click();
  const code = (await latestMail(request, email, "password_reset")).code as string;
  await page.locator("#reset-code").fill(code.toLowerCase());
  await expect(page.getByRole("heading", { name: "Redefinir senha" })).toBeVisible();

  // The reset applies the sign-up rule.
  await page.getByLabel("Nova Senha", { exact: true }).fill("abcdefgh");
  await page.getByLabel("Confirmar Nova Senha").fill("abcdefgh");
  await page.getByRole("button", { name: "Alterar senha" }).click();
  await expect(page.getByText("A senha deve ter pelo menos 8 caracteres, com letras e números.")).toBeVisible();
  await page.getByLabel("Nova Senha", { exact: true }).fill("Trocada123");
  await page.getByLabel("Confirmar Nova Senha").fill("Trocada123");
  await page.screenshot({ path: "test-results/reset-password.png", fullPage: true });
  await page.getByRole("button", { name: "Alterar senha" }).click();
  await expect(page.getByRole("heading", { name: "Senha redefinida" })).toBeVisible();
  await page.getByRole("link", { name: "Voltar para o Login" }).click();
  await expect(page.getByRole("button", { name: "Entrar" })).toBeVisible();

  await page.getByLabel("E-mail").fill(email);
  await page.getByLabel("Senha", { exact: true }).fill("Trocada123");
  await page.getByRole("button", { name: "Entrar" }).click();
  await page.waitForURL(/\/c\/[0-9a-f-]{36}/);
});

test("an account in its deletion period gets the recovery dialog and is restored", async ({ page, request }) => {
  const email = "deleting@demo.vorn.test";
  await page.goto("/login");
  await page.getByLabel("E-mail").fill(email);
  await page.getByLabel("Senha", { exact: true }).fill("Demo1234");
  await page.getByRole("button", { name: "Entrar" }).click();
  const dialog = page.getByRole("dialog");
  await expect(dialog.getByRole("heading", { name: "Conta em processo de exclusão" })).toBeAttached();
  await expect(dialog.getByText("Você solicitou a exclusão desta conta. Ainda dá para recuperar").first()).toBeVisible();
  await expect(dialog.getByText(/você tem \d+ dias para recuperá-la/)).toBeVisible();
  await page.screenshot({ path: "test-results/recovery-dialog.png" });
  await dialog.getByRole("button", { name: "Recuperar minha conta" }).click();
  await expect(dialog.getByText("Código de verificação")).toBeVisible();
  const code = (await latestMail(request, email, "account_recovery")).code as string;
  await page.locator("#recovery-code").fill(code);
  await expect(page.getByText("Conta restaurada com sucesso")).toBeVisible();
  await expect.poll(() => page.evaluate(() => localStorage.getItem("token"))).not.toBeNull();
  // Restored: an ordinary sign-in works again.
  expect((await request.post("/api/auth", { data: { email, password: "Demo1234" } })).status()).toBe(200);
});
