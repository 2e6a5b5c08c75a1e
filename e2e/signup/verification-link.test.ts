import { expect, test } from "@playwright/test";
import { freshEmail, latestMail } from "./mailbox";

const PASSWORD = "Segura123";

test("the e-mailed link confirms the account, and a failed workspace save stops on its step with a message", async ({ page, request }) => {
  const email = freshEmail("link");
  await page.goto("/sign-up");
  await page.getByLabel("Nome").fill("Pessoa do Link");
  await page.getByLabel("E-mail").fill(email);
  await page.locator("input[type=tel]").fill("21988887777");
  await page.getByLabel("Senha", { exact: true }).fill(PASSWORD);
  await page.getByLabel("Confirmar senha").fill(PASSWORD);
  await page.getByRole("checkbox").check();
  await page.screenshot({ path: "test-results/signup-form.png", fullPage: true });
  await page.getByRole("button", { name: "Registrar-se" }).click();
  await page.waitForURL("**/verify-email");

  const link = (await latestMail(request, email, "email_verification")).link as string;
  await page.goto(new URL(link).pathname + new URL(link).search);
  await expect(page.getByText("Verificando sua conta...")).toBeVisible();
  await page.waitForURL("**/onboarding/welcome");

  await page.getByRole("button", { name: "Começar agora" }).click();
  await page.getByRole("button", { name: /Uso individual/ }).click();
  await expect(page.getByRole("heading", { name: "Crie seu espaço de trabalho" })).toBeVisible();
  await page.getByPlaceholder("Ex: Meu Espaço").fill("Espaço do Link");
  await page.route("**/api/onboarding/enterprise", (route) => route.fulfill({ status: 500, json: { message: "Falha ao salvar." } }));
  await page.getByRole("button", { name: "Continuar" }).click();
  await expect(page.getByRole("alert")).toHaveText("Falha ao salvar.");
  await expect(page).toHaveURL(/\/onboarding\/enterprise$/);

  await page.unroute("**/api/onboarding/enterprise");
  await page.getByRole("button", { name: "Continuar" }).click();
  await page.waitForURL("**/onboarding/invite");
});
