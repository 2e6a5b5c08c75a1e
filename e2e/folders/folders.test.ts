// The folder tree of the sidebar in Chromium against the stand-in: folders made,
// an environment dragged into one, folders reordered and collapsed across a
// reload, a sub-folder renamed in place, and a member without folder menus.
import { expect as baseExpect, test, type BrowserContext, type Page, type Request } from "@playwright/test";
import { companyApiAsOk as api, standInBase as base, useDemoSession, type DemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

type Session = DemoSession;

const companyId = async (session: Session): Promise<number> => (await api(session, "GET", "/environment/pipeline")).environment[0].enterprise_id;

const as = (context: BrowserContext, email: string): Promise<Session> => useDemoSession(context, email, { everyLoad: true });

const tree = (page: Page) => page.locator('[data-slot="sidebar-tree"]');
const folderRow = (page: Page, name: string) => tree(page).locator('[data-slot="sidebar-folder"]', { hasText: name }).first();
const folderHandle = (page: Page, name: string) => folderRow(page, name).getByRole("button", { name, exact: true }).first();

/** A pointer drag the way a person makes it: press, move in steps past the threshold, release. */
async function drag(page: Page, from: { x: number; y: number }, to: { x: number; y: number }) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x, from.y + 12, { steps: 4 });
  await page.mouse.move(to.x, to.y, { steps: 12 });
  await page.mouse.move(to.x, to.y + 1, { steps: 2 });
  await page.mouse.up();
}

const centre = async (locator: ReturnType<Page["locator"]>, fraction = 0.5) => {
  const box = (await locator.boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height * fraction };
};

async function createFolder(page: Page, name: string) {
  await page.getByRole("button", { name: "Cadastrar pasta ou ambiente" }).click();
  const dialog = page.locator('[data-slot="modal-folders"]');
  await dialog.getByRole("button", { name: "Nova pasta" }).click();
  await dialog.getByRole("textbox").first().fill(name);
  await dialog.getByRole("button", { name: "Cadastrar" }).click();
  await expect(folderRow(page, name)).toBeVisible();
}

const sent = (page: Page, test: (r: Request) => boolean) => {
  const seen: Request[] = [];
  page.on("request", (r) => test(r) && seen.push(r));
  return seen;
};

test.beforeEach(async () => {
  const reset = await fetch(`${base()}/api/__test/reset`, { method: "POST" });
  baseExpect(reset.ok).toBe(true);
});

test("folders made, an environment dragged into one, reordered and collapsed across a reload, a sub-folder renamed in place", async ({ page, context }) => {
  const owner = await as(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}`);
  await expect(tree(page)).toBeVisible();
  await createFolder(page, "F1");
  await createFolder(page, "F2");

  // An environment at the root dropped on F1: one move with its place at F1's end.
  const moves = sent(page, (r) => r.url().includes("/folder/move-item"));
  const marketing = tree(page).locator('[data-slot="sidebar-environment"]', { hasText: "Marketing" }).first();
  await drag(page, await centre(marketing.getByRole("button", { name: "Marketing", exact: true })), await centre(folderRow(page, "F1").locator("> div").first()));
  await expect.poll(() => moves.length).toBe(1);
  baseExpect(moves[0]!.postDataJSON()).toMatchObject({ item_type: "environment", target_folder_id: baseExpect.any(Number), position: 0 });
  await expect(tree(page).locator('[data-slot="sidebar-environment"]', { hasText: "Marketing" })).toHaveCount(0);
  await folderHandle(page, "F1").click();
  await expect(folderRow(page, "F1").locator('[data-slot="sidebar-environment"]', { hasText: "Marketing" })).toBeVisible();

  // F2 above F1: one save of the whole order map, kept by a reload.
  const orders = sent(page, (r) => r.url().includes("/folder/sidebar-style"));
  const names = () => tree(page).locator('[data-slot="sidebar-folder"] > div > div button[aria-expanded]').allInnerTexts();
  const topNames = async () => (await names()).map((n) => n.trim()).filter((n) => n === "F1" || n === "F2");
  baseExpect(await topNames()).toEqual(["F1", "F2"]);
  await drag(page, await centre(folderHandle(page, "F2")), await centre(folderHandle(page, "F1"), 0.2));
  await expect.poll(() => orders.length).toBe(1);
  await expect.poll(topNames).toEqual(["F2", "F1"]);
  await page.reload();
  await expect(folderRow(page, "F1")).toBeVisible();
  await expect.poll(topNames).toEqual(["F2", "F1"]);

  // F1 collapsed stays collapsed after a reload.
  await expect(folderHandle(page, "F1")).toHaveAttribute("aria-expanded", "true");
  await folderHandle(page, "F1").click();
  await expect(folderHandle(page, "F1")).toHaveAttribute("aria-expanded", "false");
  await expect.poll(() => orders.length).toBe(2);
  await page.reload();
  await expect(folderHandle(page, "F1")).toHaveAttribute("aria-expanded", "false");
  await expect(folderRow(page, "F1").locator('[data-slot="sidebar-environment"]')).toHaveCount(0);

  // A sub-folder renamed stays inside its parent.
  await folderRow(page, "Administrativo").getByRole("button", { name: "Opções da pasta Administrativo" }).click();
  await page.getByRole("menuitem", { name: "Nova subpasta" }).click();
  const form = page.locator('[data-slot="folder-form"]');
  await expect(form.getByRole("heading", { name: 'Nova subpasta em "Administrativo"' })).toBeVisible();
  await form.getByPlaceholder("Minha pasta").fill("Notas fiscais");
  await form.getByRole("button", { name: "Criar" }).click();
  await expect(page.getByText("Subpasta criada")).toBeVisible();
  const admin = folderRow(page, "Administrativo");
  if ((await folderHandle(page, "Administrativo").getAttribute("aria-expanded")) !== "true") await folderHandle(page, "Administrativo").click();
  const sub = admin.locator('[data-slot="sidebar-folder"]', { hasText: "Notas fiscais" });
  await sub.getByRole("button", { name: "Opções da pasta Notas fiscais" }).click();
  await page.getByRole("menuitem", { name: "Editar" }).click();
  const edits = sent(page, (r) => r.method() === "PUT" && /\/folder\/\d+$/.test(r.url()));
  await form.getByPlaceholder("Minha pasta").fill("NF-e");
  await form.getByRole("button", { name: "Salvar" }).click();
  await expect(page.getByText("Pasta editada com sucesso!")).toBeVisible();
  const answer = await api(owner, "GET", `/folder?enterprise_id=${await companyId(owner)}`);
  const adminFolder = answer.folders.map((f: any) => f.folder).find((f: any) => f.name === "Administrativo");
  baseExpect(adminFolder.children.map((c: any) => c.name)).toContain("NF-e");
  baseExpect(edits[0]!.postDataJSON()).toMatchObject({ name: "NF-e", parent_id: adminFolder.id });
  await expect(admin.locator('[data-slot="sidebar-folder"]', { hasText: "NF-e" })).toBeVisible();
  await tree(page).screenshot({ path: test.info().outputPath("sidebar-tree.png") });
});

test("a plain member sees the tree without folder menus or the + button", async ({ page, context }) => {
  await as(context, "member@demo.vorn.test");
  await page.goto(`/c/${DEMO}`);
  await expect(folderRow(page, "Administrativo")).toBeVisible();
  await expect(tree(page).getByRole("button", { name: /^Opções da pasta/ })).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Cadastrar pasta ou ambiente" })).toHaveCount(0);
  await expect(tree(page).getByText("Adicionar ambiente")).toHaveCount(0);
});

const post = (path: string, body: unknown, token?: string) =>
  fetch(`${base()}/api${path}`, {
    method: "POST",
    headers: { "Content-Type": "application/json", ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify(body),
  });

/** A fourth person in the demo company: invited, signed up, confirmed and joined. */
async function newColleague(owner: Session): Promise<void> {
  const email = `colega.${Date.now()}@e2e.vorn.test`;
  const invite = await api(owner, "POST", "/onboarding/members/invite", { invites: [{ email, role: "member" }] });
  baseExpect((await post("/user", { name: "Carla Colega", email, phone: "+5511977776666", password: "Segura123" })).status).toBe(201);
  const { token } = (await (await post("/auth", { email, password: "Segura123" })).json()) as Session;
  let code: string | undefined;
  await expect
    .poll(async () => {
      const mail = (await (await fetch(`${base()}/api/__test/mailbox?to=${encodeURIComponent(email)}`)).json()) as { data: { kind: string; code?: string }[] };
      code = mail.data.find((m) => m.kind === "email_verification")?.code;
      return code !== undefined;
    })
    .toBe(true);
  baseExpect((await post("/email/verify-code", { code }, token)).ok).toBe(true);
  baseExpect((await post(`/users/accept-invite/${invite.data[0].uuid}`, {}, token)).ok).toBe(true);
}

test("sharing an environment: public lists everyone, made private, three invited at once; the sole owner cannot leave; demoting oneself asks first", async ({ page, context }) => {
  const owner = await as(context, "owner@demo.vorn.test");
  const company = await companyId(owner);
  await newColleague(owner);
  const made = await api(owner, "POST", "/environment", { name: "Lançamento", enterprise_id: company, permission: "public", photo: "", folder_id: null, color: "#3b82f6" });
  const people = (await api(owner, "GET", `/enterprise/all-users/${company}`)).users.length as number;
  await page.goto(`/c/${DEMO}`);
  const launch = () => tree(page).locator('[data-slot="sidebar-environment"]', { hasText: "Lançamento" }).first();
  await launch().getByRole("button", { name: "Opções do ambiente Lançamento" }).click();
  await page.getByRole("menuitem", { name: "Compartilhar" }).click();
  const dialog = page.locator('[data-slot="share-modal"]');
  await expect(dialog.getByRole("heading", { name: "Compartilhar ambiente" })).toBeVisible();
  await expect(dialog.locator('[data-slot="share-member"]')).toHaveCount(people);
  await expect(dialog.getByText(`${people} pessoas da empresa têm acesso`)).toBeVisible();

  await dialog.getByLabel("Visibilidade").selectOption("private");
  await expect(dialog.locator('[data-slot="public-access"]')).toHaveCount(0);
  await expect.poll(async () => (await api(owner, "GET", `/permission-environment/see-permissions/${made.environment.id}`)).permissions.length).toBe(1);
  await page.reload();
  await launch().getByRole("button", { name: "Opções do ambiente Lançamento" }).click();
  await page.getByRole("menuitem", { name: "Compartilhar" }).click();
  const members = dialog.locator('[data-slot="share-member"]');
  await expect(members).toHaveCount(1);
  await dialog.getByPlaceholder("Adicionar pessoas").click();
  await expect(dialog.locator('[data-slot="share-candidates"] [role="option"] button')).toHaveCount(3);
  for (let i = 0; i < 3; i++) await dialog.locator('[data-slot="share-candidates"] [role="option"][aria-selected="false"] button').first().click();
  await dialog.getByRole("button", { name: "Adicionar 3 pessoas" }).click();
  await expect(page.getByText("3 pessoas adicionadas")).toBeVisible();
  await expect(members).toHaveCount(4);
  await dialog.screenshot({ path: test.info().outputPath("sharing-dialog.png") });

  const self = dialog.locator('[data-slot="share-member"]', { hasText: "(você)" });
  await self.getByRole("button", { name: /^Cargo de/ }).click();
  await page.getByRole("menuitem", { name: "Sair do ambiente" }).click();
  const leave = page.locator('[data-slot="leave-environment"]');
  await expect(leave.getByText("Você é o único com Acesso completo")).toBeVisible();
  await leave.getByRole("button", { name: "Entendi" }).click();

  const writes = sent(page, (r) => r.method() === "POST" && r.url().includes("/permission-environment"));
  await self.getByRole("button", { name: /^Cargo de/ }).click();
  await page.getByRole("menuitem", { name: /^Pode editar o conteúdo/ }).click();
  const demote = page.locator('[data-slot="demote-self"]');
  await expect(demote.getByText("Rebaixar seu acesso?")).toBeVisible();
  await demote.getByRole("button", { name: "Cancelar" }).click();
  await expect(demote).toHaveCount(0);
  await expect(self.getByRole("button", { name: /^Cargo de/ })).toHaveText("Acesso completo");
  baseExpect(writes).toHaveLength(0);
});

test("the organiser sums up and opens or closes every folder; the folder page searches without accents and leaves an unknown folder", async ({ page, context }) => {
  const owner = await as(context, "owner@demo.vorn.test");
  const company = await companyId(owner);
  const tree0 = await api(owner, "GET", `/folder?enterprise_id=${company}`);
  const admin = tree0.folders.map((f: any) => f.folder).find((f: any) => f.name === "Administrativo");
  await api(owner, "POST", "/environment", { name: "Ação", enterprise_id: company, permission: "public", photo: "", folder_id: admin.id, color: "#3b82f6" });
  const folderCount = 2;
  const environmentCount = tree0.environments.length + admin.environments.length + 1;

  await page.goto(`/c/${DEMO}/environments`);
  const organiser = page.locator('[data-slot="environment-organiser"]');
  await expect(organiser.locator('[data-slot="organiser-summary"]')).toHaveText(`${folderCount} pastas · ${environmentCount} ambientes`);
  const contracts = organiser.locator('[data-slot="organiser-folder"]', { hasText: "Contratos" }).last();
  await expect(contracts).toHaveAttribute("data-open", "true");
  await organiser.getByRole("button", { name: "Recolher tudo" }).click();
  await expect(organiser.locator('[data-slot="organiser-folder"][data-open]')).toHaveCount(0);
  await organiser.getByRole("button", { name: "Expandir tudo" }).click();
  await expect(organiser.locator('[data-slot="organiser-folder"][data-open]')).toHaveCount(folderCount);
  await expect(page).toHaveTitle("Ambientes | Vorn");
  await organiser.screenshot({ path: test.info().outputPath("organiser.png") });

  await organiser.locator('[data-slot="organiser-folder-row"]', { hasText: "Administrativo" }).getByRole("button", { name: "Abrir" }).click();
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}/f/${admin.id}$`));
  await expect(page).toHaveTitle("Administrativo | Vorn");
  const cards = page.locator('[data-slot="folder-environment"]');
  await expect(cards).toHaveCount(admin.environments.length + 1);
  await page.getByRole("textbox", { name: "Pesquisar" }).fill("acao");
  await expect(cards).toHaveCount(1);
  await expect(cards.first()).toContainText("Ação");

  await page.goto(`/c/${DEMO}/f/999999`);
  await expect(page.getByText("Pasta não encontrada")).toBeVisible();
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}$`));
});

test("a one-folder company reads 1 pasta · 1 ambiente", async ({ page, context }) => {
  const owner = await as(context, "owner@demo.vorn.test");
  const company = await companyId(owner);
  const tree0 = await api(owner, "GET", `/folder?enterprise_id=${company}`);
  // Only the finance board in Administrativo remains: the root ones and the sub-folder go.
  for (const f of tree0.folders.map((x: any) => x.folder)) for (const c of f.children) await api(owner, "DELETE", `/folder/${c.id}`);
  for (const e of tree0.environments) await api(owner, "DELETE", `/environment/${e.id}`, { migrate_shared_cards: false, copy_custom_fields: false, copy_field_files: false });
  await page.goto(`/c/${DEMO}/environments`);
  await expect(page.locator('[data-slot="organiser-summary"]')).toHaveText("1 pasta · 1 ambiente");
});
