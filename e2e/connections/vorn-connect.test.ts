// Vorn Connect in Chromium against the stand-in, as the owner of "Demo": the
// connections page with its totals, pending invitation and the partner; the
// invitation dialog's checks, a sent invitation and the pending refusal; a
// cancellation; and the partner's detail page with sharing, taking one member
// back and ending the connection.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { standInBase as base, useDemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const shots = "test-results/connections";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const toast = (page: Page, text: string) => page.locator("[data-sonner-toast]", { hasText: text });
const pendingRows = (page: Page) => page.locator('[data-slot="vorn-connect-pending-row"]');
const dialog = (page: Page) => page.locator('[data-slot="connection-invite-dialog"]');

test.beforeEach(async () => {
  baseExpect((await fetch(`${base()}/api/__test/reset`, { method: "POST" })).ok).toBe(true);
});

test("the owner sees the totals, the pending invitation and the partner, invites the manager and cancels it", async ({ context, page }) => {
  await page.setViewportSize({ width: 1280, height: 860 });
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/settings/vorn-connect`);

  const totals = page.locator('[data-slot="vorn-connect-totals"]');
  await expect(totals).toContainText("1Conexões");
  await expect(totals).toContainText("1Compartilhados");
  await expect(totals).toContainText("2Recebidos");
  await expect(pendingRows(page)).toHaveCount(1);
  await expect(pendingRows(page)).toContainText("contato@fornecedor.vorn.test");
  await expect(pendingRows(page)).toContainText("Enviado por Marcos Gerente");
  await expect(pendingRows(page)).toContainText("Convidado há 2 dias");
  await expect(pendingRows(page)).toContainText(/Expira em (5|4) dias/);
  const partnerRow = page.locator('[data-slot="vorn-connect-row"]', { hasText: "Parceira" });
  await expect(partnerRow).toContainText("1 compartilhados · 2 recebidos");
  await page.screenshot({ path: `${shots}/connections-page.png` });

  // The dialog's own checks, then a real invitation.
  await page.getByRole("button", { name: "Convidar empresa" }).first().click();
  const email = dialog(page).getByLabel("Email do proprietário");
  await dialog(page).getByRole("button", { name: "Enviar convite" }).click();
  await expect(dialog(page)).toContainText("Informe um email");
  await email.fill("a@b");
  await dialog(page).getByRole("button", { name: "Enviar convite" }).click();
  await expect(dialog(page)).toContainText("Email inválido");
  await page.screenshot({ path: `${shots}/invite-dialog.png` });
  await email.fill("manager@demo.vorn.test");
  await dialog(page).getByRole("button", { name: "Enviar convite" }).click();
  await expect(toast(page, "Convite enviado com sucesso.")).toBeVisible();
  await expect(dialog(page)).toHaveCount(0);
  await expect(pendingRows(page)).toHaveCount(2);
  const managerRow = pendingRows(page).filter({ hasText: "manager@demo.vorn.test" });
  await expect(managerRow).toContainText("Enviado por Olívia Dono");

  // The same address again: the translated pending text, the dialog keeps the address.
  await page.getByRole("button", { name: "Convidar empresa" }).first().click();
  await expect(email).toHaveValue("");
  await email.fill("manager@demo.vorn.test");
  await dialog(page).getByRole("button", { name: "Enviar convite" }).click();
  await expect(toast(page, "Já existe um convite pendente para este email")).toBeVisible();
  await expect(email).toHaveValue("manager@demo.vorn.test");
  await dialog(page).getByRole("button", { name: "Cancelar" }).click();
  await expect(dialog(page)).toHaveCount(0);

  // Cancelling asks first.
  await page.getByRole("button", { name: "Cancelar convite para manager@demo.vorn.test" }).click();
  const confirm = page.getByRole("alertdialog");
  await expect(confirm).toContainText("Cancelar convite?");
  await expect(confirm.locator("b")).toHaveText("manager@demo.vorn.test");
  await confirm.getByRole("button", { name: "Cancelar convite" }).click();
  await expect(toast(page, "Convite cancelado.")).toBeVisible();
  await expect(confirm).toHaveCount(0);
  await expect(pendingRows(page)).toHaveCount(1);
});

test("in the partner's page the owner shares two members, takes one back and ends the connection", async ({ context, page }) => {
  await page.setViewportSize({ width: 1280, height: 900 });
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/settings/vorn-connect`);
  await page.locator('[data-slot="vorn-connect-row"]', { hasText: "Parceira" }).click();
  await expect(page).toHaveURL(/\/settings\/vorn-connect\/6a7b8c9d-0001-4e00-8e00-000000000001$/);

  const people = page.getByRole("tab", { name: /Pessoas/ });
  await expect(people).toHaveAttribute("aria-selected", "true");
  await expect(people).toContainText("1");
  const sections = page.locator('[data-slot="connection-members-section"]');
  const mine = sections.filter({ hasText: "Sua empresa" });
  const theirs = sections.filter({ hasText: "Membros liberados pela empresa parceira" });
  await expect(mine.locator('[data-slot="connection-member"]')).toHaveCount(1);
  await expect(mine).toContainText("Olívia Dono");
  await expect(theirs.locator('[data-slot="connection-member"]')).toHaveCount(2);
  await expect(theirs).toContainText("Paula Parceira");
  // The partner's members cannot be taken out from here.
  await expect(theirs.getByRole("button", { name: /^Remover/ })).toHaveCount(0);
  await page.screenshot({ path: `${shots}/detail-page.png` });

  await mine.getByRole("button", { name: "Compartilhar membros" }).click();
  const share = page.locator('[data-slot="share-connection-members"]');
  await expect(share.locator('[data-slot="share-candidate"]')).toHaveCount(2);
  await share.getByRole("checkbox", { name: /Marcos Gerente/ }).click();
  await share.getByRole("checkbox", { name: /Mariana Membro/ }).click();
  await expect(share).toContainText("2 selecionados");
  await page.screenshot({ path: `${shots}/share-dialog.png` });
  await share.getByRole("button", { name: "Compartilhar (2)" }).click();
  await expect(toast(page, "2 membros compartilhados com sucesso.")).toBeVisible();
  await expect(share).toHaveCount(0);
  await expect(people).toContainText("3");
  await expect(mine.locator('[data-slot="connection-member"]')).toHaveCount(3);

  // Taking one back asks first.
  await mine.locator('[data-slot="connection-member"]', { hasText: "Mariana Membro" }).hover();
  await mine.getByRole("button", { name: "Remover Mariana Membro" }).click();
  const confirm = page.getByRole("alertdialog");
  await expect(confirm).toContainText("Remover Mariana Membro dessa conexão?");
  await expect(confirm).toContainText("Mariana Membro perderá acesso aos chats em comum com Parceira imediatamente.");
  await confirm.getByRole("button", { name: "Remover" }).click();
  await expect(toast(page, "Membro removido da conexão.")).toBeVisible();
  await expect(mine.locator('[data-slot="connection-member"]')).toHaveCount(2);
  await expect(people).toContainText("2");

  // Ending the connection returns to the list, which no longer has the partner.
  await page.getByRole("button", { name: "Mais opções" }).click();
  await page.getByRole("menuitem", { name: "Cancelar conexão" }).click();
  const end = page.getByRole("alertdialog");
  await expect(end).toContainText("Cancelar conexão com Parceira?");
  await end.getByRole("button", { name: "Cancelar conexão" }).click();
  await expect(toast(page, "Conexão cancelada.")).toBeVisible();
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}/settings/vorn-connect$`));
  await expect(page.getByText("Nenhuma empresa conectada")).toBeVisible();
});
