// The unread count in the tab title, what blocks alerts (the title bar's
// indicator and the settings' diagnostics), and the web's desktop banner, in
// Chromium against the stand-in.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { companyApiAs as api, signInDemo, standInBase as base, useDemoSession, type DemoSession } from "../support/demo-session";
import { companyPageShown } from "../support/page-shown";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const DAY = 24 * 60 * 60 * 1000;

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async ({ request }) => {
  await request.post(`${base()}/api/__test/reset`);
});

/** Marks every chat of the person read, so the counts that follow are the test's own. */
async function readEverything(session: DemoSession) {
  const lists = (await api(session, "GET", "/chats/directories")).body.data;
  const chats = [...(Array.isArray(lists.favorites) ? lists.favorites : []), ...lists.channel, ...lists.environments, ...lists.directs, ...lists.connections];
  for (const chat of chats) {
    if (chat.unread_messages > 0 && chat.last_message) await api(session, "POST", `/chats/${chat.id}/messages/read`, { message_id: chat.last_message.id });
  }
}

async function sendDirect(from: DemoSession, to: DemoSession, text: string) {
  const chat = (await api(from, "POST", "/chats/direct", { user_id: to.user.id })).body.data;
  const form = new FormData();
  form.append("content[text]", text);
  const answer = await fetch(`${base()}/api/chats/${chat.id}/messages`, { method: "POST", headers: { Authorization: `Bearer ${from.token}`, "X-Enterprise-Id": DEMO }, body: form });
  baseExpect(answer.status).toBe(201);
  return { chat, message: ((await answer.json()) as any).data };
}

const titleIs = (page: Page, title: string) => page.waitForFunction((wanted) => document.title === wanted, title);

test("three unread messages blink in the title beside the board's own, stop at 0, and never start on the chat", async ({ page, context }) => {
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  await readEverything(owner);
  let last!: { chat: any; message: any };
  for (const text of ["um", "dois", "três"]) last = await sendDirect(member, owner, text);

  await page.clock.install();
  await page.goto(`/c/${DEMO}/e/${PRODUCT}/k`);
  await companyPageShown(page);
  await titleIs(page, "(3) Novas Notificações");
  await titleIs(page, "Produto | Vorn");
  await titleIs(page, "(3) Novas Notificações");

  // opening the chat reads it: the blink that started on the board stops there at 0
  await page.locator('[data-slot="app-top-bar"]').getByRole("button", { name: "Conversas" }).click();
  await page.locator('[data-slot="sidebar"]').getByText("Mariana Membro", { exact: true }).first().click();
  await expect(page).toHaveURL(new RegExp(`/chat/${last.chat.id}/`));
  // the blink goes on until the read reaches the page's unread count, which the
  // top bar's dot shows: between two blinks the title alone says nothing
  await expect(page.locator('[data-slot="app-top-bar"] [data-slot="unread-dot"]')).toHaveCount(0);
  await page.waitForFunction(() => !document.title.includes("Notificaç"));
  const chatTitle = await page.title();
  await page.clock.runFor(5000);
  expect(await page.title()).toBe(chatTitle);

  // already in the chat section, a new message never starts one
  await page.goto(`/c/${DEMO}/chat/directories/people`);
  await companyPageShown(page);
  const directoriesTitle = await page.title();
  const manager = await signInDemo("manager@demo.vorn.test");
  await sendDirect(manager, owner, "quatro");
  await expect(page.locator('[data-slot="app-top-bar"] [data-slot="unread-dot"]')).toBeVisible();
  await page.clock.runFor(5000);
  expect(await page.title()).toBe(directoriesTitle);
  expect(directoriesTitle).not.toContain("Notificaç");
});

const indicator = (page: Page) => page.locator('[data-slot="app-top-bar"]').getByRole("button", { name: "Notificações bloqueadas" });
const diagnostics = (page: Page) => page.locator('[data-slot="notification-diagnostics"]');

test("delivery switched off shows the indicator and the diagnostic; 'Ativar' clears both once saved", async ({ page, context }) => {
  await context.grantPermissions(["notifications"]);
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  await api(owner, "POST", "/user-preferences", { notifications: { deliver_desktop: false } });
  await page.goto(`/c/${DEMO}/profile/profile-user?tab=notifications`);
  const item = diagnostics(page).locator('[data-diagnostic="desktop"]');
  await expect(item).toContainText("Entrega no computador desligada");
  await expect(indicator(page)).toBeVisible();
  await indicator(page).hover();
  await expect(page.getByRole("tooltip")).toContainText("A entrega de notificações neste computador está desligada.");
  await page.screenshot({ path: "test-results/notifications-diagnostics.png", fullPage: true });

  const saved = page.waitForResponse((r) => r.url().endsWith("/api/user-preferences") && r.request().method() === "POST");
  await item.getByRole("button", { name: "Ativar" }).click();
  baseExpect((await saved).request().postDataJSON().notifications.deliver_desktop).toBe(true);
  await expect(item).toHaveCount(0);
  await expect(indicator(page)).toHaveCount(0);
  await expect(diagnostics(page)).toContainText("Nada bloqueando no Vorn.");
  await expect(page.getByRole("switch", { name: "Notificações no desktop" })).toBeChecked();
  baseExpect((await api(owner, "GET", "/user-preferences")).body.data.notifications.deliver_desktop).toBe(true);
});

test("without the notification API there is no permission item and no indicator", async ({ page, context }) => {
  await context.addInitScript(() => {
    delete (window as any).Notification;
  });
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/profile/profile-user?tab=notifications`);
  await expect(diagnostics(page)).toContainText("Nada bloqueando no Vorn.");
  await expect(diagnostics(page).locator('[data-diagnostic="permission"]')).toHaveCount(0);
  await expect(indicator(page)).toHaveCount(0);
});

test("a permission never asked offers 'Permitir' and the title bar says why", async ({ page, context }) => {
  // the page asks once at sign-in; a browser that leaves the question open keeps "default"
  await context.addInitScript(() => {
    class Undecided {
      static permission = "default";
      static requestPermission = async () => "default";
    }
    (window as any).Notification = Undecided;
  });
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/profile/profile-user?tab=notifications`);
  const item = diagnostics(page).locator('[data-diagnostic="permission"]');
  await expect(item).toContainText("O navegador está bloqueando as notificações.");
  await expect(item.getByRole("button", { name: "Permitir" })).toBeVisible();
  await indicator(page).hover();
  await expect(page.getByRole("tooltip")).toContainText("O Vorn ainda não tem permissão para enviar notificações do sistema.");
  await indicator(page).click();
  await expect(page).toHaveURL(/profile\/profile-user\?tab=notifications$/);
});

test.describe("the desktop banner", () => {
  const NOW = new Date("2026-06-01T12:00:00Z").getTime();
  const banner = (page: Page) => page.locator('[data-slot="desktop-app-banner"]');

  /** Nothing answers the presence probe: the browser refuses it, whatever runs on this machine. */
  async function probeRefused(page: Page) {
    const probes: string[] = [];
    await page.route("http://127.0.0.1:49200/**", (route) => {
      probes.push(route.request().url());
      return route.abort("connectionrefused");
    });
    return probes;
  }

  test("shows when nothing answers the probe; '✕' hides it and it stays away", async ({ page, context }) => {
    await useDemoSession(context, "owner@demo.vorn.test", { desktopBanner: true });
    await page.clock.install({ time: NOW });
    const probes = await probeRefused(page);
    await page.goto(`/c/${DEMO}`);
    await expect(banner(page)).toContainText("Não tem o Vorn Desktop?");
    const link = banner(page).getByRole("link", { name: "Baixar aqui" });
    await expect(link).toHaveAttribute("rel", "noopener noreferrer");
    await expect(link).toHaveAttribute("target", "_blank");
    baseExpect(probes).toEqual(["http://127.0.0.1:49200/ping"]);
    await page.screenshot({ path: "test-results/desktop-banner.png" });
    await banner(page).getByRole("button", { name: "Fechar" }).click();
    await expect(banner(page)).toHaveCount(0);
    const dismissed = Number(await page.evaluate(() => localStorage.getItem("vorn:desktop-banner-dismissed")));
    baseExpect(dismissed).toBeGreaterThanOrEqual(NOW);
    baseExpect(dismissed).toBeLessThan(NOW + DAY);
  });

  for (const [days, shown] of [
    [29, false],
    [31, true],
  ] as const) {
    test(`dismissed ${days} days ago it is ${shown ? "shown again" : "still hidden"}`, async ({ page, context }) => {
      await useDemoSession(context, "owner@demo.vorn.test");
      await context.addInitScript((at) => localStorage.setItem("vorn:desktop-banner-dismissed", String(at)), NOW - days * DAY);
      await page.clock.install({ time: NOW });
      const probes = await probeRefused(page);
      await page.goto(`/c/${DEMO}`);
      await companyPageShown(page);
      if (shown) {
        await expect(banner(page)).toBeVisible();
      } else {
        // the probe is asked only when the banner may show: none went out
        baseExpect(probes).toEqual([]);
        await expect(banner(page)).toHaveCount(0);
      }
    });
  }
});
