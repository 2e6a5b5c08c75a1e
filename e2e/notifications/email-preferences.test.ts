// The e-mail notification preferences of the notifications tab: per company,
// saved per group with the newest values, and a choice the service acts on.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { companyApiAs as api, signInDemo, standInBase as base, useDemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const BRANCH = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a6c";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async ({ request }) => {
  await request.post(`${base()}/api/__test/reset`);
});

const section = (page: Page) => page.locator('[data-slot="email-notification-settings"]');
const saves = (page: Page) => {
  const sent: unknown[] = [];
  page.on("request", (request) => {
    if (request.method() === "POST" && request.url().includes("/api/notification-preferences")) sent.push(request.postDataJSON());
  });
  return sent;
};

test("switching 'Manhã (06:00)' on while 06:00 is a custom time sends one save without it; a company switch shows only the new company's record", async ({ page, context }) => {
  const manager = await useDemoSession(context, "manager@demo.vorn.test");
  await api(manager, "POST", "/notification-preferences", { summary_morning: false, summary_times: ["06:00", "08:30"] });
  await page.goto(`/c/${DEMO}/profile/profile-user?tab=notifications`);
  await expect(section(page).getByRole("listitem").filter({ hasText: "06:00" })).toBeVisible();
  const sent = saves(page);
  await section(page).getByRole("switch", { name: "Manhã (06:00)" }).click();
  await expect(section(page).getByRole("listitem").filter({ hasText: "06:00" })).toHaveCount(0);
  await expect.poll(() => sent.length).toBe(1);
  baseExpect(sent[0]).toMatchObject({ summary_morning: true, summary_times: ["08:30"] });

  // a fixed period's time is refused as a custom one and named
  await section(page).getByLabel("Horários personalizados", { exact: true }).first().fill("06:00");
  await expect(section(page).getByText("Esse horário já está definido em Manhã (06:00).")).toBeVisible();
  await expect(section(page).getByRole("button", { name: "Adicionar horário" })).toBeDisabled();
  await section(page).getByLabel("Horários personalizados", { exact: true }).first().fill("21:15");
  await section(page).getByLabel("Horários personalizados", { exact: true }).first().press("Enter");
  await expect(section(page).getByRole("listitem").filter({ hasText: "21:15" })).toBeVisible();
  await expect.poll(async () => (await api(manager, "GET", "/notification-preferences")).body.summary_times).toEqual(["08:30", "21:15"]);

  const address = section(page).getByLabel("E-mail para Notificações");
  await expect(address).toHaveValue(manager.user.email as string);
  await page.screenshot({ path: "test-results/email-notification-settings.png", fullPage: true });

  // the other company: its own address and limit, never this one's times
  await page.goto(`/c/${BRANCH}/profile/profile-user?tab=notifications`);
  await expect(section(page).getByLabel("E-mail para Notificações")).toHaveValue("marcos.filial@demo.vorn.test");
  await expect(section(page).getByRole("combobox", { name: "Limite de itens no e-mail" })).toContainText("25");
  await expect(section(page).getByRole("listitem").filter({ hasText: "21:15" })).toHaveCount(0);
});

test("an invalid address is not saved and says so on leaving; clearing it saves none", async ({ page, context }) => {
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/profile/profile-user?tab=notifications`);
  const address = section(page).getByLabel("E-mail para Notificações");
  await expect(address).toHaveValue("owner@demo.vorn.test");
  const sent = saves(page);
  await address.fill("olivia@empresa");
  await address.blur();
  await expect(section(page).getByText("Digite um e-mail válido!")).toBeVisible();
  baseExpect(sent).toEqual([]);
  await address.fill("");
  await expect.poll(() => sent.at(-1)).toMatchObject({ preferred_notification_email: null });
  baseExpect((await api(owner, "GET", "/notification-preferences")).body.preferred_notification_email).toBeNull();
});

test("an assignment mails only while 'Atribuído a mim' is on, and quick toggles end with the last choice", async ({ page, context }) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const owner = await signInDemo("owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/profile/profile-user?tab=notifications`);
  const assigned = section(page).getByRole("switch", { name: "Atribuído a mim" });
  await expect(assigned).toBeChecked();

  // three quick clicks, the first save held back: the last one sent carries the last choice
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  const sent: any[] = [];
  await page.route("**/api/notification-preferences", async (route) => {
    if (route.request().method() !== "POST") return route.fallback();
    sent.push(route.request().postDataJSON());
    if (sent.length === 1) await held;
    await route.fallback();
  });
  await assigned.click();
  await assigned.click();
  await assigned.click();
  await expect(assigned).not.toBeChecked();
  release();
  await expect.poll(() => sent.length).toBe(2);
  baseExpect(sent.map((s) => s.work_assigned_to_me)).toEqual([false, false]);
  await expect.poll(async () => (await api(member, "GET", "/notification-preferences")).body.work_assigned_to_me).toBe(false);

  const boards = (await api(owner, "GET", "/environment/pipeline")).body.environment as { uuid: string; pipelines: { id: number }[] }[];
  const column = boards.find((b) => b.uuid === PRODUCT)!.pipelines[0]!.id;
  const task = async (title: string) => (await api(owner, "POST", "/card", { uuid: crypto.randomUUID(), title, pipeline_id: column })).body.card_id;
  const mails = async () => ((await (await fetch(`${base()}/api/__test/mailbox?to=member@demo.vorn.test`)).json()) as any).data.filter((m: any) => m.kind === "task_assigned");

  baseExpect((await api(owner, "POST", "/responsablecard", { card_id: await task("Sem e-mail"), user_id: member.user.id })).status).toBe(200);
  baseExpect(await mails()).toEqual([]);
  await assigned.click();
  await expect.poll(async () => (await api(member, "GET", "/notification-preferences")).body.work_assigned_to_me).toBe(true);
  baseExpect((await api(owner, "POST", "/responsablecard", { card_id: await task("Com e-mail"), user_id: member.user.id })).status).toBe(200);
  const [mail] = await mails();
  baseExpect(mail.subject).toContain("Com e-mail");
});
