// The company settings in Chromium against the stand-in: the owner's workspace
// form, logo and deletion; what a manager may not do; leaving while answering
// for leads; and a member's profile with a long activity list.
import { expect as baseExpect, test, type BrowserContext, type Page } from "@playwright/test";
import { companyApiAs as api, signInDemo, standInBase as base, useDemoSession, type DemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const FIRST_CARD = "3c4d5e6f-0001-4c00-8c00-000000000001";
const PNG = Buffer.from(
  "89504e470d0a1a0a0000000d49484452000000100000001008020000009091683600000017494441547801636460f8cf400a300e1a3e3060f80f00c4f80ffd7b7eea4b0000000049454e44ae426082",
  "hex",
);
const shots = "test-results/company-settings";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

type Session = DemoSession;
const signIn = signInDemo;

const as = (context: BrowserContext, email: string): Promise<Session> => useDemoSession(context, email);

const demoId = async (session: Session) => (await api(session, "GET", `/enterprise/${DEMO}/uuid`)).body.enterprise.id as number;
const toast = (page: Page, text: string) => page.locator("[data-sonner-toast]", { hasText: text });

test.beforeEach(async () => {
  baseExpect((await fetch(`${base()}/api/__test/reset`, { method: "POST" })).ok).toBe(true);
});

test("the owner saves the workspace with Brazil, uploads a logo, and deletes the company only after typing its exact name", async ({ context, page }) => {
  const owner = await as(context, "owner@demo.vorn.test");
  const id = await demoId(owner);
  // Start from another country so that choosing Brazil is a change.
  baseExpect((await api(owner, "PUT", `/enterprise/${id}`, { name: "Demo", ddi: "+351", links: "demo.vorn.test" })).status).toBe(200);

  await page.goto(`/c/${DEMO}/settings/workspace`);
  const form = page.locator('[data-slot="workspace-form"]');
  await expect(form.locator('[data-slot="country-select"]')).toContainText("+351");
  await form.locator('[data-slot="country-select"]').click();
  await page.getByPlaceholder("Buscar país...").fill("Brasil");
  await page.getByRole("option", { name: /Brasil/ }).click();
  await expect(form.locator('[data-slot="country-select"]')).toContainText("+55");
  await form.getByLabel("Descrição").fill("Empresa de demonstração no Brasil");
  await form.getByRole("button", { name: "Salvar" }).click();
  await expect(toast(page, "Empresa atualizada com sucesso!")).toBeVisible();
  const saved = await api(owner, "GET", `/enterprise/${DEMO}/uuid`);
  baseExpect(saved.body.enterprise).toMatchObject({ ddi: "+55", description: "Empresa de demonstração no Brasil" });
  await page.screenshot({ path: `${shots}/workspace.png` });

  await page.locator('[data-slot="logo-input"]').setInputFiles({ name: "logo.png", mimeType: "image/png", buffer: PNG });
  const dialog = page.getByRole("dialog", { name: "Editar avatar da empresa" });
  await expect(dialog).toBeVisible();
  await page.screenshot({ path: `${shots}/logo-dialog.png` });
  await dialog.getByRole("button", { name: "Salvar foto" }).click();
  await expect(toast(page, "Avatar da empresa atualizado com sucesso!")).toBeVisible();
  const logo = page.locator('[data-slot="logo-block"] [data-slot="company-logo"]');
  await expect(logo).toHaveAttribute("src", /\/api\/files\/[^?]+\?v=\d+/);
  await expect(page.locator('[data-slot="logo-block"]').getByRole("button", { name: "Remover" })).toBeVisible();
  await page.screenshot({ path: `${shots}/workspace-logo.png` });

  await page.locator('[data-settings-menu="danger-zone"]').click();
  await expect(page).toHaveURL(/\/settings\/danger-zone$/);
  await page.getByRole("button", { name: "Deletar empresa" }).click();
  const confirm = page.getByRole("dialog", { name: "Deletar empresa" });
  const input = confirm.getByPlaceholder("Demo");
  const remove = confirm.getByRole("button", { name: "Deletar empresa" });
  await input.fill("demo");
  await expect(remove).toBeDisabled();
  await input.fill("Demo ");
  await expect(remove).toBeEnabled();
  await page.screenshot({ path: `${shots}/danger-zone.png` });
  await remove.click();
  await expect(toast(page, "Empresa deletada com sucesso")).toBeVisible();
  await expect(page).not.toHaveURL(/\/settings\//);
  baseExpect((await api(owner, "GET", `/enterprise/${DEMO}/uuid`)).status).not.toBe(200);
});

test("a manager reaches no workspace route and cannot invite an owner, on the page or through the service", async ({ context, page }) => {
  const manager = await as(context, "manager@demo.vorn.test");
  await page.goto(`/c/${DEMO}/settings/members`);
  await expect(page.locator('[data-member-row]').first()).toBeVisible();
  await expect(page.locator('[data-settings-menu="workspace"]')).toHaveCount(0);
  await expect(page.locator('[data-settings-menu="danger-zone"]')).toHaveCount(0);
  await page.screenshot({ path: `${shots}/members-manager.png` });

  await page.getByRole("button", { name: "Novo" }).click();
  const dialog = page.getByRole("dialog", { name: "Convidar membro" });
  await dialog.getByLabel("E-mail do usuário").fill("nova.pessoa@demo.vorn.test");
  await dialog.getByRole("combobox", { name: "Nível na empresa" }).click();
  await expect(page.getByRole("option", { name: "Gerente" })).toBeVisible();
  await expect(page.getByRole("option", { name: "Proprietário" })).toHaveCount(0);
  await page.screenshot({ path: `${shots}/invite-roles.png` });
  await page.getByRole("option", { name: "Membro" }).click();
  const sent = page.waitForRequest((request) => request.url().endsWith("/api/enterprise/invite-user") && request.method() === "POST");
  await dialog.getByRole("button", { name: "Enviar convite" }).click();
  baseExpect((await sent).postDataJSON()).toMatchObject({ email: "nova.pessoa@demo.vorn.test", role_enterprise: "member", environment_ids: [], environment_role: "edit" });
  await expect(toast(page, "Convite enviado com sucesso")).toBeVisible();
  await page.getByRole("tab", { name: /Convites/ }).or(page.getByRole("button", { name: /Convites/ })).first().click();
  await expect(page.locator('[data-invite-row="nova.pessoa@demo.vorn.test"]')).toBeVisible();
  await page.screenshot({ path: `${shots}/invitations.png` });

  const refused = await api(manager, "POST", "/enterprise/invite-user", {
    email: "dono.novo@demo.vorn.test",
    enterprise_id: await demoId(manager),
    role_enterprise: "owner",
    environment_ids: [],
  });
  baseExpect(refused.status).toBe(403);

  await page.locator('[data-settings-menu="information"]').click();
  await expect(page.getByText("Atalhos para outras seções")).toBeVisible();
  await expect(page.getByRole("button", { name: /Convide e gerencie permissões/ })).toBeVisible();
  await expect(page.getByRole("button", { name: /Nome, descrição e marca visual/ })).toHaveCount(0);
  await page.screenshot({ path: `${shots}/information-manager.png`, animations: "disabled" });
  await page.setViewportSize({ width: 390, height: 800 });
  await expect(page.locator('[data-slot="company-settings"]').getByRole("combobox", { name: "Menu" })).toBeVisible();
  await expect(page.getByRole("button", { name: /Convide e gerencie permissões/ })).toBeVisible();
  await page.screenshot({ path: `${shots}/information-phone.png`, animations: "disabled" });
  await page.setViewportSize({ width: 1280, height: 720 });

  await page.goto(`/c/${DEMO}/settings/workspace`);
  await expect(page.getByRole("heading", { name: "Página não encontrada" })).toBeVisible();
  await expect(page.locator('[data-slot="workspace-form"]')).toHaveCount(0);
});

test("leaving while answering for leads opens the hand-over, then leaves and opens the start", async ({ context, page }) => {
  await as(context, "manager@demo.vorn.test");
  const lead = await fetch(`${base()}/api/__test/leads`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ enterprise_uuid: DEMO, email: "manager@demo.vorn.test", name: "Ótica Visão" }),
  });
  baseExpect(lead.status).toBe(201);

  await page.goto(`/c/${DEMO}/settings/members`);
  const own = page.locator("[data-member-row]", { hasText: "Você" });
  await own.getByRole("button", { name: "Ações" }).click();
  await page.getByRole("menuitem", { name: "Sair da empresa" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Sair da empresa" }).click();

  const transfer = page.locator('[data-slot="transfer-dialog"]');
  await expect(transfer).toBeVisible();
  await expect(transfer).toContainText("Transfira as tarefas para concluir esta ação.");
  await transfer.getByRole("combobox").click();
  await page.getByRole("option", { name: "Olívia Dono" }).click();
  await page.screenshot({ path: `${shots}/transfer.png` });
  await transfer.getByRole("button", { name: "Transferir" }).click();
  await expect(toast(page, "Você saiu da empresa com sucesso!")).toBeVisible();
  await expect(page).not.toHaveURL(new RegExp(`/c/${DEMO}/settings`));
});

test("a member profile with eleven activities shows ten and 'Ver mais'", async ({ context, page }) => {
  await as(context, "owner@demo.vorn.test");
  const member = await signIn("member@demo.vorn.test");
  const card = await api(member, "GET", `/card/${FIRST_CARD}`);
  const cardId = (card.body.card?.id ?? card.body.id) as number;
  for (let edit = 1; edit <= 11; edit += 1) {
    baseExpect((await api(member, "PUT", `/card/${cardId}`, { title: `Revisão ${edit}` })).status).toBe(200);
  }

  await page.goto(`/c/${DEMO}/settings/members`);
  await page.locator("[data-member-row]", { hasText: "Mariana Membro" }).getByRole("button").first().click();
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}/member/${member.user.id}$`));
  const activities = page.getByRole("list", { name: "Atividades recentes" }).locator('[data-slot="activity"]');
  await expect(activities).toHaveCount(10);
  await expect(page.locator('[data-slot="profile-cover"]')).toBeVisible();
  await page.screenshot({ path: `${shots}/member-profile.png`, fullPage: true });
  await page.getByRole("button", { name: "Ver mais" }).first().click();
  await expect(activities).toHaveCount(11);
  await expect(page.getByRole("button", { name: "Ver menos" }).first()).toBeVisible();
  await page.getByRole("button", { name: "Voltar" }).click();
  await expect(page).toHaveURL(/\/settings\/members$/);
});
