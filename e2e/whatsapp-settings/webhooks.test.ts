// Inbound webhooks in Chromium against the stand-in: the company's webhooks page
// lists the demo channel's, a post lands in the channel live, regenerating
// refuses the old address at once while the page and the channel's own tab both
// show the new one, and switching it off refuses posts.
import { expect as baseExpect, test } from "@playwright/test";
import { callStandIn, callStandInOk, signInDemo, companyApiAs, useDemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async () => callStandInOk("POST", "/api/__test/reset", { body: {} }));

const postTo = (url: string, body: unknown) => callStandIn("POST", new URL(url).pathname, { body });

test("a channel webhook posts live, and a regenerated address shows in the page and the channel tab while the old one is refused", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/settings/webhooks`);
  const row = page.locator("li[data-webhook-id]").filter({ hasText: "Deploy" });
  await expect(row.getByTestId("webhook-url")).toContainText("/api/hooks/");
  const oldUrl = (await row.getByTestId("webhook-url").textContent())!;
  await row.getByRole("button", { name: "Ver exemplo de payload" }).click();
  await expect(row.locator('[data-slot="webhook-payload"] pre')).toHaveText('{\n  "message": "seu texto aqui"\n}');
  await page.screenshot({ path: test.info().outputPath("webhooks.png") });

  await row.getByRole("button", { name: "Ações" }).click();
  await page.getByRole("menuitem", { name: "Regenerar" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Regenerar" }).click();
  await expect(page.getByText("Webhook regenerado")).toBeVisible();
  await expect(row.getByTestId("webhook-url")).not.toHaveText(oldUrl);
  const newUrl = (await row.getByTestId("webhook-url").textContent())!;
  baseExpect((await postTo(oldUrl, { message: "velho" })).status).toBe(404);

  await row.getByText("Liderança").click();
  await expect(page.locator('[data-slot="page-header"] h1')).toContainText("Liderança");
  baseExpect((await postTo(newUrl, { title: "Deploy concluído", message: "A versão 3 está no ar.", source: "CI" })).status).toBe(202);
  await expect(page.getByText("A versão 3 está no ar.")).toBeVisible();

  await page.getByRole("button", { name: "Mais opções" }).click();
  await page.getByRole("menuitem", { name: "Configurações" }).click();
  await page.getByRole("tab", { name: "Webhook" }).click();
  await expect(page.getByTestId("channel-webhook-url")).toHaveValue(newUrl);
  await page.screenshot({ path: test.info().outputPath("channel-tab.png") });
  await page.getByRole("switch", { name: "Webhook ativo" }).click();
  await expect(page.getByText("Webhook desativado")).toBeVisible();
  baseExpect((await postTo(newUrl, { message: "desligado" })).status).toBe(404);
});

test("a member gets 403 on each webhook management route", async () => {
  const member = await signInDemo("member@demo.vorn.test");
  const companyId = (await callStandInOk("GET", `/api/enterprise/${DEMO}/uuid`, { token: member.token })).enterprise.id as number;
  for (const [method, path] of [
    ["GET", `/enterprise/${companyId}/webhooks`],
    ["DELETE", `/enterprise/${companyId}/webhooks/1`],
    ["POST", `/enterprise/${companyId}/webhooks/1/regenerate`],
  ]) {
    baseExpect((await companyApiAs(member, method!, path!)).status, `${method} ${path}`).toBe(403);
  }
});
