// The company's WhatsApp numbers in Chromium against the stand-in: an owner
// registers a number for a free environment, the QR codes refresh on their
// clock (60 s, then 20 s, the session restarted after the sixth), the phone
// pairs through the stand-in's control and the tabs unlock; then disconnect,
// reconnect and delete. A member is refused every management call.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callStandInOk, companyApiAs, signInDemo, useDemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });
const control = (path: string, body: unknown) => callStandInOk("POST", `/api/__test${path}`, { body });

test.beforeEach(async () => control("/reset", {}));

const dialog = (page: Page) => page.getByTestId("wp-qr-dialog");
const qrImage = (page: Page) => dialog(page).getByRole("img", { name: "QR Code do WhatsApp" });

test("an owner registers a number, watches its QR codes refresh, pairs it, and then disconnects, reconnects and deletes it", async ({ page, context }) => {
  await page.clock.install();
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/settings/whatsapp`);
  await expect(page.getByText("Atendimento", { exact: true })).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("numbers.png") });

  await page.getByRole("button", { name: "Conectar número" }).click();
  await page.getByLabel("Nome da conta").fill("Cobrança");
  await page.getByRole("combobox", { name: "Ambiente" }).click();
  // Environments with a number are struck through and cannot be chosen.
  await expect(page.getByRole("option", { name: /Produto.*Já possui número vinculado/ })).toHaveAttribute("aria-disabled", "true");
  await page.getByRole("option", { name: "Financeiro" }).click();
  await page.getByRole("combobox", { name: "Coluna/Status" }).click();
  await page.getByRole("option").first().click();
  await page.screenshot({ path: test.info().outputPath("register.png") });
  await page.getByRole("button", { name: "Conectar", exact: true }).click();

  await expect(qrImage(page)).toHaveAttribute("data-count", "1");
  await expect(dialog(page).getByTestId("wp-qr-seconds")).toHaveText("60s");
  await page.screenshot({ path: test.info().outputPath("qr.png") });
  await page.clock.runFor(1_000);
  await expect(dialog(page).getByTestId("wp-qr-seconds")).toHaveText("59s");
  // The first code runs out at 60 s; the second lives 20 s.
  await page.clock.runFor(59_000);
  await expect(qrImage(page)).toHaveAttribute("data-count", "2");
  await expect(dialog(page).getByTestId("wp-qr-seconds")).toHaveText("20s");
  for (const count of ["3", "4", "5", "6"]) {
    await page.clock.runFor(20_000);
    await expect(qrImage(page)).toHaveAttribute("data-count", count);
  }
  // After the sixth the session restarts, and the next code lives 60 s again.
  await page.clock.runFor(20_000);
  await expect(qrImage(page)).toHaveAttribute("data-count", "1");
  await expect(dialog(page).getByTestId("wp-qr-seconds")).toHaveText("60s");

  const numbers = (await companyApiAs(owner, "GET", "/wp/numbers")).body.data as any[];
  const created = numbers.find((number) => number.name === "Cobrança");
  await control("/wp/pair", { number_id: created.id, phone: "5511944443333" });
  await expect(page.getByText("WhatsApp conectado com sucesso")).toBeVisible();
  await expect(dialog(page)).toHaveCount(0);

  await page.locator(`li[data-number-id="${created.id}"]`).getByRole("button", { name: "Gerenciar" }).click();
  await expect(page.getByTestId("wp-number-phone")).not.toHaveText("—");
  await expect(page.getByRole("tab", { name: "Automações" })).toBeEnabled();
  await page.screenshot({ path: test.info().outputPath("manage.png") });

  await page.getByRole("button", { name: "Desconectar", exact: true }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Desconectar" }).click();
  await expect(page.getByText("Número desconectado com sucesso")).toBeVisible();
  await expect(page.getByTestId("wp-number-profile").getByTestId("wp-number-status")).toHaveText("Desconectado");
  await page.getByRole("button", { name: "Reconectar", exact: true }).click();
  await expect(page.getByText("WhatsApp reconectado com sucesso")).toBeVisible();
  await expect(page.getByTestId("wp-number-profile").getByTestId("wp-number-status")).toHaveText("Conectado");

  await page.getByRole("button", { name: "Excluir", exact: true }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Excluir" }).click();
  await expect(page.getByText("Número excluído com sucesso")).toBeVisible();
  await expect(page.locator(`li[data-number-id="${created.id}"]`)).toHaveCount(0);
});

test("a member gets 403 on the numbers' management routes", async () => {
  const member = await signInDemo("member@demo.vorn.test");
  const number = ((await companyApiAs(member, "GET", "/wp/numbers")).body.data as any[])[0];
  for (const [method, path] of [
    ["POST", `/wp/numbers/${number.id}/disconnect`],
    ["GET", `/wp/numbers/${number.id}/qr`],
    ["DELETE", `/wp/numbers/${number.id}`],
    ["GET", `/wp/numbers/${number.id}/automations`],
  ]) {
    baseExpect((await companyApiAs(member, method!, path!)).status, `${method} ${path}`).toBe(403);
  }
});
