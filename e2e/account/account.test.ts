// Company management and the user's own account in Chromium against the stand-in:
// companies created and joined, invitations answered, a company restored by its
// mailed link, an e-mail changed by code, and the password form's outcomes.
import { expect as baseExpect, test, type BrowserContext, type Page } from "@playwright/test";
import { freshEmail, latestMail } from "../signup/mailbox";
import { callStandIn, DEMO_PASSWORD, signInDemo, standInBase as base, storeSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PASSWORD = DEMO_PASSWORD;
const SHOTS = "test-results/account";


test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

type Session = { token: string; user: { id: number; email: string } };

const api = (token: string, method: string, path: string, body?: unknown, headers: Record<string, string> = {}) => callStandIn(method, `/api${path}`, { token, body, headers });
const signIn = (email: string, password = PASSWORD): Promise<Session> => signInDemo(email, password);

/** The session stored in this context before the page starts, as a sign-in leaves it. */
const useSession = (context: BrowserContext, session: Session) => storeSession(context, session);

/** A finished company of the owner's, made through the service. */
async function companyOf(owner: Session, name: string): Promise<{ id: number; uuid: string }> {
  const made = await api(owner.token, "POST", "/enterprise", { name });
  baseExpect(made.status).toBe(201);
  const { id, uuid } = made.body.enterprise;
  baseExpect((await api(owner.token, "POST", "/onboarding/complete", undefined, { "X-Enterprise-Id": uuid })).status).toBe(200);
  return { id, uuid };
}

const shot = (page: Page, name: string) => page.screenshot({ path: `${SHOTS}/${name}.png` });

test.beforeEach(async ({ request }) => {
  await request.post(`${base()}/api/__test/reset`);
});

test("companies: one created from the list, one invitation accepted and one rejected", async ({ page, context }) => {
  const owner = await signIn("owner@demo.vorn.test");
  const member = await signIn("member@demo.vorn.test");
  const alfa = await companyOf(owner, "Alfa Consultoria");
  const beta = await companyOf(owner, "Beta Logística");
  for (const company of [alfa, beta]) {
    const sent = await api(owner.token, "POST", "/onboarding/members/invite", { invites: [{ email: member.user.email, role: "member" }] }, { "X-Enterprise-Id": company.uuid });
    baseExpect(sent.status).toBeLessThan(300);
  }
  await useSession(context, member);

  await page.goto("/manage-enterprises");
  const invitations = page.getByRole("region", { name: "Convites para entrar na empresa" });
  await expect(invitations.getByRole("article", { name: "Alfa Consultoria" })).toBeVisible();
  await expect(page.getByRole("link", { name: /Todos/ })).toHaveAttribute("aria-current", "page");
  await shot(page, "manage-all");

  const accepted = page.waitForResponse((r) => r.url().includes("/accept-invite-by-uuid/"));
  await invitations.getByRole("article", { name: "Alfa Consultoria" }).getByRole("button", { name: "Aceitar" }).click();
  baseExpect((await accepted).status()).toBe(200);
  // the shared translation of this key reads "Convite aceito com sucesso!"
  await expect(page.getByText(/^Convite aceito/)).toBeVisible();
  await expect(page.getByRole("region", { name: "Espaços ativos" }).getByRole("article", { name: "Alfa Consultoria" })).toBeVisible();

  await invitations.getByRole("article", { name: "Beta Logística" }).getByRole("button", { name: "Rejeitar convite" }).click();
  await expect(page.getByText("Tem certeza que quer rejeitar o convite para entrar na empresa Beta Logística?")).toBeVisible();
  await shot(page, "manage-reject-confirm");
  await page.getByRole("alertdialog").getByRole("button", { name: "Rejeitar convite" }).click();
  await expect(page.getByText("Convite rejeitado")).toBeVisible();
  await expect(page.getByRole("article", { name: "Beta Logística" })).toHaveCount(0);
  const list = await api(member.token, "GET", "/users/all-enterprises");
  // only the seeded invitation into "Demo Filial" is left
  baseExpect(list.body.data.pending_invites.data.map((i: any) => i.enterprise.name)).toEqual(["Demo Filial"]);

  await page.goto("/manage-enterprises?tab=foo");
  await expect(page.getByRole("link", { name: /Todos/ })).toHaveAttribute("aria-current", "page");
  await page.getByRole("button", { name: "Criar um novo espaço de trabalho" }).click();
  await expect.poll(() => new URL(page.url()).pathname).not.toBe("/manage-enterprises");
  const after = await api(member.token, "GET", "/users/all-enterprises");
  const names = [...after.body.data.enterprises.data, ...after.body.data.enterprises_pending.data].map((e: any) => e.name);
  baseExpect(names).toEqual(expect.arrayContaining(["Meu Espaco de Trabalho", "Alfa Consultoria"]));
});

test("a restore link's token leaves the address and goes with the restore", async ({ page, context }) => {
  const owner = await signIn("owner@demo.vorn.test");
  const gone = await companyOf(owner, "Gama Vendas");
  baseExpect((await api(owner.token, "DELETE", `/enterprise/${gone.id}`, undefined, { "X-Enterprise-Id": gone.uuid })).status).toBe(200);
  const mail = await latestMail(page.request, owner.user.email, "enterprise_restore");
  const link = new URL(mail.link as string);
  const token = link.searchParams.get("token");
  baseExpect(token).toBeTruthy();
  await useSession(context, owner);

  await page.goto(link.pathname + link.search);
  await expect(page.getByRole("heading", { name: "Gama Vendas" })).toBeVisible();
  await expect.poll(() => new URL(page.url()).search).toBe("");
  await expect(page.getByText("Ambientes a restaurar")).toBeVisible();
  await shot(page, "restore");

  const restore = page.waitForRequest((r) => r.url().endsWith(`/enterprise/${gone.uuid}/restore-confirmed`));
  await page.getByRole("button", { name: "Confirmar restauração" }).click();
  baseExpect((await restore).postDataJSON()).toEqual({ token });
  await expect(page.getByText("Empresa restaurada com sucesso")).toBeVisible();
  await expect.poll(() => new URL(page.url()).pathname).toBe(`/c/${gone.uuid}`);
});

test("an e-mail change completes with the code from the mailbox", async ({ page, context }) => {
  const member = await signIn("member@demo.vorn.test");
  await useSession(context, member);
  const fresh = freshEmail("mariana");

  await page.goto(`/c/${DEMO}/profile/profile-user`);
  await expect(page).toHaveURL(/tab=information/);
  const email = page.locator("#profile-email");
  await expect(email).toHaveValue(member.user.email);
  const emailRow = email.locator("xpath=..");
  await expect(emailRow.getByText("Verificado")).toBeVisible();
  await shot(page, "profile-information");

  await email.fill(fresh);
  await expect(page.getByText("O e-mail atual continua ativo até você validar o novo por código.")).toBeVisible();
  await emailRow.getByRole("button", { name: "Salvar" }).click();
  const dialog = page.getByRole("dialog", { name: "Verifique seu e-mail" });
  await expect(dialog.getByText(`Digite o código de 6 dígitos que enviamos para ${fresh}.`)).toBeVisible();
  await shot(page, "profile-email-code");
  const mail = await latestMail(page.request, fresh, "email_change");
  const confirm = page.waitForResponse((r) => r.url().endsWith("/user/email/verify-confirm"));
  // the toast is awaited from before the code is typed: it lasts only a few seconds
  const verified = expect(page.getByText("E-mail verificado com sucesso!")).toBeVisible();
  await page.keyboard.type(mail.code as string);
  baseExpect((await confirm).status()).toBe(200);
  await verified;
  await expect(dialog).toBeHidden();
  await expect(email).toHaveValue(fresh);
  await expect(emailRow.getByText("Verificado")).toBeVisible();
  baseExpect((await api(member.token, "GET", "/auth/me")).body.email).toBe(fresh);
});

test("a wrong current password says so; a network failure does not", async ({ page, context }) => {
  const member = await signIn("member@demo.vorn.test");
  await useSession(context, member);
  await page.goto(`/c/${DEMO}/profile/profile-user?tab=seguranca`);
  await expect(page).toHaveURL(/tab=security/);
  await expect(page.getByRole("heading", { name: "Alterar senha" })).toBeVisible();

  await page.getByLabel("Senha atual").fill("NaoEstaCerta1!");
  await page.getByLabel("Nova senha").fill("Nova!Senha");
  await page.getByLabel("Confirmar senha").fill("Nova!Senha");
  await page.getByRole("button", { name: "Salvar", exact: true }).click();
  await expect(page.getByRole("alert").filter({ hasText: "Senha atual inválida!" })).toBeVisible();
  await shot(page, "profile-security-wrong");

  await page.reload();
  await page.route("**/api/user/change-password", (route) => route.abort("internetdisconnected"));
  await page.getByLabel("Senha atual").fill(PASSWORD);
  await page.getByLabel("Nova senha").fill("Nova!Senha");
  await page.getByLabel("Confirmar senha").fill("Nova!Senha");
  await page.getByRole("button", { name: "Salvar", exact: true }).click();
  await expect(page.getByText("Não foi possível alterar a senha. Tente novamente.")).toBeVisible();
  await expect(page.getByText("Senha atual inválida!")).toHaveCount(0);
  await shot(page, "profile-security-network");
});

test("an account made with Google creates a password without a current one", async ({ page }) => {
  const email = freshEmail("google");
  await page.goto("/login");
  await page.getByRole("button", { name: "Google" }).click();
  await expect(page).toHaveURL(/\/o\/oauth2\/v2\/auth\?/);
  baseExpect((await page.request.post(`${base()}/api/__test/idp/identities`, { data: { email, name: "Gil Google" } })).status()).toBe(201);
  await page.reload();
  await page.getByRole("button", { name: new RegExp(email.replace(/[.+]/g, "\\$&")) }).click();
  await expect.poll(() => page.evaluate(() => localStorage.getItem("token"))).not.toBeNull();
  const token = (await page.evaluate(() => localStorage.getItem("token"))) as string;
  const company = await companyOf({ token, user: { id: 0, email } }, "Gil & Cia");

  await page.goto(`/c/${company.uuid}/profile/profile-user?tab=security`);
  await expect(page.getByRole("heading", { name: "Criar senha" })).toBeVisible();
  await expect(page.getByLabel("Senha atual")).toHaveCount(0);
  await shot(page, "profile-security-google");

  // eight characters of lower-case letters and a digit are refused by the rule
  await page.getByLabel("Nova senha").fill("abcdefg1");
  await page.getByLabel("Confirmar senha").fill("abcdefg1");
  await page.getByRole("button", { name: "Salvar", exact: true }).click();
  await expect(page.getByRole("alert").filter({ hasText: "minúscula" })).toBeVisible();

  await page.getByLabel("Nova senha").fill("Abcdefg!");
  await page.getByLabel("Confirmar senha").fill("Abcdefg!");
  const sent = page.waitForRequest((r) => r.url().endsWith("/user/change-password"));
  await page.getByRole("button", { name: "Salvar", exact: true }).click();
  baseExpect((await sent).postDataJSON()).toEqual({ passwordNew: "Abcdefg!", logout_others: false });
  await expect(page.getByText("Senha alterada com sucesso!", { exact: true })).toBeVisible();
  await expect(page.getByRole("heading", { name: "Alterar senha" })).toBeVisible();
  baseExpect((await signIn(email, "Abcdefg!")).token).toBeTruthy();
});

test("account deletion: the owner hands a company over, then deletes with e-mail and password", async ({ page, context }) => {
  const owner = await signIn("owner@demo.vorn.test");
  await useSession(context, owner);
  await page.goto(`/c/${DEMO}/profile/profile-user?tab=appearance`);
  await expect(page.getByRole("radio", { name: /Escuro/ })).toBeVisible();
  await shot(page, "profile-appearance");
  await page.goto(`/c/${DEMO}/profile/profile-user?tab=idioma`);
  await expect(page).toHaveURL(/tab=language/);
  await shot(page, "profile-language");

  await page.goto(`/c/${DEMO}/profile/profile-user?tab=danger_zone`);
  await page.getByRole("button", { name: "Excluir minha conta" }).click();
  const dialog = page.getByRole("dialog", { name: "Excluir conta" });
  await expect(dialog.getByText("Você possui empresas vinculadas.", { exact: false })).toBeVisible();
  const blocking = dialog.getByTestId("pendency").filter({ has: page.getByRole("button", { name: "Transferir propriedade" }) });
  const count = await blocking.count();
  baseExpect(count).toBeGreaterThan(0);
  await shot(page, "profile-danger-pendencies");
  for (let i = 0; i < count; i += 1) {
    await blocking.first().getByRole("button", { name: "Transferir propriedade" }).click();
    await page.getByPlaceholder("Buscar membro...").fill("Marcos");
    await page.getByRole("button", { name: /Marcos Gerente/ }).click();
    await expect(page.getByText(/Propriedade transferida para/).first()).toBeVisible();
  }
  await expect(dialog.getByText("Essa ação é irreversível.", { exact: false })).toBeVisible();
  const remove = dialog.getByRole("button", { name: "Excluir conta" });
  await dialog.getByLabel("Digite seu email para confirmar").fill(owner.user.email);
  await expect(remove).toBeDisabled();
  await dialog.getByLabel("Senha atual").fill(PASSWORD);
  await shot(page, "profile-danger-confirm");
  await remove.click();
  await expect(page).toHaveURL(/\/login/);
  baseExpect((await api(owner.token, "GET", "/auth/me")).status).toBe(401);
});

test("the avatar: a colour for this company, then a photo saved and removed", async ({ page, context }) => {
  const member = await signIn("member@demo.vorn.test");
  await useSession(context, member);
  await page.goto(`/c/${DEMO}/profile/profile-user`);
  await page.getByRole("button", { name: "Alterar" }).first().click();
  const dialog = page.getByRole("dialog", { name: "Trocar a cor do avatar" });
  await dialog.getByRole("button", { name: "Escolher cor #ea580c" }).click();
  await expect(page.getByText("Cor alterada com sucesso!")).toBeVisible();
  await expect(dialog).toBeHidden();

  await page.getByRole("button", { name: "Alterar" }).first().click();
  await dialog.getByRole("tab", { name: "Foto" }).click();
  // a one-pixel PNG
  const png = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64");
  await dialog.getByTestId("avatar-file").setInputFiles({ name: "eu.png", mimeType: "image/png", buffer: png });
  await shot(page, "profile-avatar-photo");
  await dialog.getByRole("button", { name: "Salvar foto" }).click();
  await expect(page.getByText("Foto atualizada")).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(page.getByRole("main").getByRole("img", { name: "Mariana Membro" })).toHaveAttribute("src", /\/api\/files\/.+\?v=1$/);
  await shot(page, "profile-avatar-saved");
  await page.getByRole("button", { name: "Remover foto" }).click();
  await dialog.getByRole("tab", { name: "Foto" }).click();
  await dialog.getByRole("button", { name: "Remover foto" }).click();
  await expect(page.getByText("Foto removida")).toBeVisible();
  baseExpect((await api(member.token, "GET", "/auth/me")).body.profile_photo_path).toBeNull();
});
