import { expect, test, type Page } from "@playwright/test";
import { freshEmail, latestMail } from "./mailbox";

const PASSWORD = "Segura123";

async function signUp(page: Page, email: string) {
  await page.goto("/sign-up");
  await page.getByLabel("Nome").fill("Nova Pessoa");
  await page.getByLabel("E-mail").fill(email);
  await page.locator("input[type=tel]").fill("11999999999");
  await page.getByLabel("Senha", { exact: true }).fill(PASSWORD);
  await page.getByLabel("Confirmar senha").fill(PASSWORD);
  await page.getByRole("checkbox").check();
  await page.getByRole("button", { name: "Registrar-se" }).click();
  await page.waitForURL("**/verify-email");
}

test("a new user signs up, confirms the code and is led to the onboarding; resend counts down across a reload", async ({ page, request }) => {
  const email = freshEmail("signup");
  await signUp(page, email);
  const sent = await latestMail(request, email, "email_verification");
  expect(sent.code).toMatch(/^\d{6}$/);
  // The phone went out as E.164.
  const phone = await latestMail(request, "+5511999999999", "phone_verification");
  expect(phone.code).toMatch(/^\d{6}$/);

  await page.getByRole("button", { name: "Reenviar código" }).click();
  await expect(page.getByRole("button", { name: /Reenviar e-mail em (30|29)s/ })).toBeVisible();
  await page.reload();
  await expect(page.getByRole("button", { name: /Reenviar e-mail em \d+s/ })).toBeDisabled();
  await page.screenshot({ path: "test-results/verify-email.png", fullPage: true });

  const fresh = await latestMail(request, email, "email_verification");
  await page.locator("#activation-code").fill(fresh.code as string);
  await expect(page.getByText("E-mail verificado com sucesso!")).toBeVisible();
  await page.waitForURL("**/onboarding/welcome");
});

test("the onboarding creates the company, invites, and lands in it with the stages in the order shown", async ({ page, request }) => {
  const email = freshEmail("onboard");
  await signUp(page, email);
  const code = (await latestMail(request, email, "email_verification")).code as string;
  await page.locator("#activation-code").fill(code);
  await page.waitForURL("**/onboarding/welcome");
  await page.screenshot({ path: "test-results/onboarding-welcome.png", fullPage: true });

  await page.getByRole("button", { name: "Começar agora" }).click();
  await page.getByRole("button", { name: /Empresarial/ }).click();
  await page.waitForURL("**/onboarding/enterprise");
  await expect(page.getByRole("heading", { name: "Crie sua empresa" })).toBeVisible();
  await page.getByPlaceholder("Ex: Minha Empresa").fill("Empresa E2E");
  await page.getByRole("button", { name: "Continuar" }).click();
  await page.waitForURL("**/onboarding/invite");

  // A reload mid-wizard resumes at the step the service reports.
  await page.reload();
  await page.waitForURL("**/onboarding/invite");
  const invited = freshEmail("colleague");
  await page.getByLabel("E-mail").fill(invited);
  await page.getByRole("button", { name: "Adicionar" }).click();
  await expect(page.getByText(invited)).toBeVisible();
  await page.screenshot({ path: "test-results/onboarding-invite.png", fullPage: true });
  await page.getByRole("button", { name: "Continuar" }).click();
  await page.waitForURL("**/onboarding/environment");
  expect((await latestMail(request, invited, "invitation")).link).toContain("/sign-up/invite/");

  await page.getByPlaceholder("Nome do ambiente").fill("Operações");
  const stages = page.getByLabel("Nome da etapa");
  await stages.nth(2).fill("Entregue");
  // Drag the renamed last stage onto the first, moving the pointer as a hand does.
  await page.getByLabel("Arrastar etapa").nth(2).dragTo(page.locator("[data-stage-row='0']"), { steps: 10 });
  await expect(stages.nth(0)).toHaveValue("Entregue");
  // And by keyboard: the second stage picked up, moved down one, dropped; each
  // key once the list has taken the one before.
  const grip = page.getByLabel("Arrastar etapa").nth(1);
  await grip.focus();
  await page.keyboard.press("Space");
  await expect(grip).toHaveAttribute("aria-pressed", "true");
  // the drag library listens for the arrows a moment after the pick-up: a key sent before is
  // pressed again (the stage then sits last, where a further ArrowDown moves nothing)
  await expect(async () => {
    await page.keyboard.press("ArrowDown");
    await expect(page.locator("[data-stage-row='2']")).toHaveAttribute("style", /translate3d\(0px, -\d/, { timeout: 1_000 });
  }).toPass();
  await page.keyboard.press("Space");
  for (const [at, name] of ["Entregue", "Em progresso", "Pendente"].entries()) await expect(stages.nth(at)).toHaveValue(name);
  await page.screenshot({ path: "test-results/onboarding-environment.png", fullPage: true });
  const saved = page.waitForResponse((r) => r.url().includes("/api/onboarding/environment") && r.request().method() === "PUT");
  await page.getByRole("button", { name: "Continuar" }).click();
  const answer = await (await saved).json();
  // The service holds the stages in the order shown.
  expect(answer.data.pipelines.map((p: { name: string }) => p.name)).toEqual(["Entregue", "Em progresso", "Pendente"]);

  await page.waitForURL(/\/c\/[0-9a-f-]{36}/);
  await expect(page.getByText("Parabéns! Sua nova jornada começa agora.")).toBeVisible();
  await page.screenshot({ path: "test-results/onboarding-complete.png" });
  const uuid = /\/c\/([0-9a-f-]{36})/.exec(page.url())?.[1] as string;

  await page.getByRole("button", { name: "Começar a usar" }).click();
  await expect(page.getByText("Parabéns! Sua nova jornada começa agora.")).toBeHidden();
  await expect(page).toHaveURL(new RegExp(`/c/${uuid}`));
});
