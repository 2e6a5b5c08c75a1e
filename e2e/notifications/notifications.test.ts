// Notifications in Chromium against the stand-in: the inbox panel with its pages
// and read marks across two tabs, a chat mention alerting once, do-not-disturb
// silencing it, and the presence heartbeat with the user's own dot.
import { expect as baseExpect, test, type BrowserContext, type Page } from "@playwright/test";
import { companyApiAs as api, signInDemo, standInBase as base, useDemoSession, type DemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

type Session = DemoSession;
const signIn = signInDemo;

async function push(channel: string, event: string, data: unknown) {
  const answer = await fetch(`${base()}/api/__test/push`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ channel, event, data }) });
  baseExpect(answer.ok).toBe(true);
}

async function subscribed(channel: string): Promise<number> {
  const answer = await fetch(`${base()}/api/__test/push/subscribers?channel=${encodeURIComponent(channel)}`);
  return ((await answer.json()) as { socket_ids: string[] }).socket_ids.length;
}

/** Signs the owner in for this context and records every browser notification the page creates. */
async function asOwner(context: BrowserContext): Promise<Session> {
  const session = await useDemoSession(context, "owner@demo.vorn.test");
  await context.addInitScript(() => {
    const alerts: { title: string; body: string }[] = [];
    (window as any).__alerts = alerts;
    class RecordedNotification {
      static permission = "granted";
      static requestPermission = async () => "granted";
      onclick: (() => void) | null = null;
      onclose: (() => void) | null = null;
      constructor(title: string, options?: { body?: string }) {
        alerts.push({ title, body: options?.body ?? "" });
      }
      close() {}
    }
    (window as any).Notification = RecordedNotification;
    // Every pushed message, recorded in a task after the one that delivered it to the page's own handlers.
    const handled: string[] = [];
    (window as any).__handledPushes = handled;
    const NativeSocket = window.WebSocket;
    window.WebSocket = class extends NativeSocket {
      constructor(...args: ConstructorParameters<typeof WebSocket>) {
        super(...args);
        this.addEventListener("message", (event) => setTimeout(() => handled.push(String(event.data))));
      }
    };
  });
  return session;
}

/**
 * Waits until the page has handled a pushed message carrying the text, and so
 * every message pushed before it (one connection, handled in order): what did
 * not happen by then does not happen.
 */
const pushHandled = (page: Page, text: string) =>
  expect.poll(() => page.evaluate((wanted) => ((window as any).__handledPushes as string[]).some((data) => data.includes(wanted)), text)).toBe(true);

const alertsOf = (page: Page) => page.evaluate(() => (window as any).__alerts as { title: string; body: string }[]);
const bell = (page: Page) => page.locator('[data-slot="app-top-bar"]').getByRole("button", { name: "Notificações", exact: true });
const panel = (page: Page) => page.getByRole("dialog", { name: "Notificações" });

/** The panel has finished sliding in: its right edge is the window's. */
async function settled(page: Page) {
  const width = page.viewportSize()?.width ?? 0;
  await expect.poll(async () => Math.round(((await panel(page).boundingBox())?.x ?? 0) + ((await panel(page).boundingBox())?.width ?? 0))).toBe(width);
}

async function openDemo(page: Page) {
  await page.goto(`/c/${DEMO}`);
  await expect(page.locator('[data-slot="sidebar-company-name"]')).toHaveText("Demo");
}

/** Sends a message as the manager into the company channel, mentioning the owner. */
async function mentionOwner(manager: Session, owner: Session, text: string) {
  const lists = (await api(manager, "GET", "/chats/directories")).body.data;
  const general = [...lists.favorites, ...lists.channel, ...lists.environments].find((c: any) => c.kind === "enterprise");
  const form = new FormData();
  form.append("content[text]", text);
  form.append("content[mentions][]", String(owner.user.id));
  const answer = await fetch(`${base()}/api/chats/${general.id}/messages`, { method: "POST", headers: { Authorization: `Bearer ${manager.token}`, "X-Enterprise-Id": DEMO }, body: form });
  baseExpect(answer.status).toBe(201);
  return { chat: general, message: ((await answer.json()) as any).data };
}

async function companyId(owner: Session): Promise<number> {
  return (await api(owner, "GET", `/enterprise/${DEMO}/uuid`)).body.enterprise.id as number;
}

test.beforeEach(async ({ request }) => {
  await request.post(`${base()}/api/__test/reset`);
});

test("the inbox lists the seeded records without the chat-side ones, pages on scroll, and read marks cross tabs", async ({ page, context }) => {
  const owner = await asOwner(context);
  await openDemo(page);
  await expect(page.locator('[data-slot="inbox-unread-dot"]')).toBeVisible();
  await bell(page).click();
  const rows = panel(page).locator("[data-notification-id]");
  // 15 a page; page 1 holds two chat-side records, which are hidden.
  await expect(rows).toHaveCount(13);
  await expect(panel(page).getByText("Você foi mencionado")).toHaveCount(0);
  await settled(page);
  await page.screenshot({ path: "test-results/notifications-inbox-panel.png" });
  await panel(page).locator('[data-slot="inbox-list"]').evaluate((list) => list.scrollTo(0, list.scrollHeight));
  await expect(rows).toHaveCount(24);

  const second = await context.newPage();
  await openDemo(second);
  await bell(second).click();
  const first = rows.first();
  const id = await first.getAttribute("data-notification-id");
  await expect(panel(second).locator(`[data-notification-id="${id}"]`)).toHaveAttribute("data-unread", "");
  const requests: string[] = [];
  second.on("request", (request) => {
    if (request.url().includes("/notifications")) requests.push(request.url());
  });
  await first.getByRole("button", { name: "Mais opções" }).click();
  await page.getByRole("menuitem", { name: "Marcar como lida" }).click();
  await expect(panel(page).locator(`[data-notification-id="${id}"]`)).not.toHaveAttribute("data-unread", "");
  await expect(panel(second).locator(`[data-notification-id="${id}"]`)).not.toHaveAttribute("data-unread", "");
  expect(requests.filter((url) => url.includes("/verify"))).toEqual([]);

  // A refused "verify all": every dot goes at once and comes back with the refusal.
  let refuse!: () => void;
  const refused = new Promise<void>((resolve) => (refuse = resolve));
  await page.route("**/api/notifications/verify-all", async (route) => {
    await refused;
    await route.fulfill({ status: 500, contentType: "application/json", body: "{}" });
  });
  await panel(page).getByRole("button", { name: "Marcar todas como lidas" }).click();
  await expect(panel(page).locator("[data-unread]")).toHaveCount(0);
  refuse();
  await expect.poll(() => panel(page).locator("[data-unread]").count()).toBeGreaterThan(0);
  await page.unroute("**/api/notifications/verify-all");
  await panel(page).getByRole("button", { name: "Marcar todas como lidas" }).click();
  await expect(panel(page).locator("[data-unread]")).toHaveCount(0);
  await expect(panel(second).locator("[data-unread]")).toHaveCount(0);
  await settled(page);
  await page.screenshot({ path: "test-results/notifications-inbox-read.png" });
  await panel(page).getByRole("button", { name: "Fechar" }).click();
  await expect(page.locator('[data-slot="inbox-unread-dot"]')).toHaveCount(0);
});

test("a mention in another person's chat message alerts once, also when it arrives on two channels; do-not-disturb silences it", async ({ page, context }) => {
  const owner = await asOwner(context);
  const manager = await signIn("manager@demo.vorn.test");
  const company = await companyId(owner);
  await page.goto(`/c/${DEMO}`);
  await expect(page.locator('[data-slot="sidebar-company-name"]')).toHaveText("Demo");
  await expect.poll(() => subscribed(`private-enterprise.${company}.user.${owner.user.id}`)).toBeGreaterThan(0);
  await expect.poll(() => subscribed(`private-user.${owner.user.id}`)).toBeGreaterThan(0);

  const { chat, message } = await mentionOwner(manager, owner, "@Olívia Dono pode revisar o roteiro?");
  await expect.poll(() => alertsOf(page)).toEqual([{ title: `Empresa · ${chat.name}`, body: "Marcos Gerente: @Olívia Dono pode revisar o roteiro?" }]);
  // The same message again on the user channel: no second alert.
  await push(`private-user.${owner.user.id}`, "chat.message.received", { data: { chat_id: chat.id, last_message: message, notification_level: "all" } });
  await expect.poll(async () => (await api(owner, "GET", "/user-session")).status).toBe(200);
  const sessionId = (await api(owner, "GET", "/user-session")).body.data.id as number;
  await expect.poll(() => subscribed(`private-user.${owner.user.id}.session.${sessionId}`)).toBeGreaterThan(0);
  await push(`private-user.${owner.user.id}.session.${sessionId}`, "notification.push", { title: "x", body: "y", route: `/c/${DEMO}/chat/${chat.id}/messages?jumpTo=${message.id}` });
  await pushHandled(page, "notification.push");
  expect(await alertsOf(page)).toHaveLength(1);

  // A schedule covering now: the next mention stays silent.
  await api(owner, "POST", "/user-preferences", { notifications: { dnd: { enabled: true, start: "00:00", end: "23:59", days: [0, 1, 2, 3, 4, 5, 6], timezone: "UTC" } } });
  const preferences = page.waitForResponse((answer) => answer.url().endsWith("/api/user-preferences") && answer.request().method() === "GET");
  await page.reload();
  await expect(page.locator('[data-slot="sidebar-company-name"]')).toHaveText("Demo");
  await preferences;
  await expect.poll(() => subscribed(`private-enterprise.${company}.user.${owner.user.id}`)).toBeGreaterThan(0);
  await mentionOwner(manager, owner, "@Olívia Dono e agora?");
  await pushHandled(page, "e agora?");
  expect(await alertsOf(page)).toEqual([]);
});

test("heartbeats keep one connection id across a reload, and the own dot follows idleness", async ({ page, context }) => {
  const owner = await asOwner(context);
  await page.clock.install();
  await page.goto(`/c/${DEMO}`);
  await expect(page.locator('[data-slot="sidebar-company-name"]')).toHaveText("Demo");
  const dot = page.locator('[data-slot="sidebar-company"] [data-presence]');
  await expect.poll(async () => (await api(owner, "GET", "/presence/connections")).body.data).toEqual([{ connection_id: expect.any(String), device: "web", state: "active" }]);
  const [{ connection_id: id }] = (await api(owner, "GET", "/presence/connections")).body.data;
  await expect(dot).toHaveAttribute("data-presence", "online");

  await page.clock.fastForward("30:01");
  await expect.poll(async () => (await api(owner, "GET", "/presence/connections")).body.data[0]?.state).toBe("idle");
  await expect(dot).toHaveAttribute("data-presence", "absent");
  await page.screenshot({ path: "test-results/notifications-presence-away.png" });
  await page.mouse.move(200, 200);
  await page.mouse.move(220, 240);
  await expect(dot).toHaveAttribute("data-presence", "online");

  await page.reload();
  await expect(page.locator('[data-slot="sidebar-company-name"]')).toHaveText("Demo");
  await page.clock.fastForward("00:31");
  await expect.poll(async () => (await api(owner, "GET", "/presence/connections")).body.data.map((c: any) => c.connection_id)).toEqual([id]);
});

test("the notifications page lists the pending invitations", async ({ page, context }) => {
  const member = await signIn("member@demo.vorn.test");
  await context.addInitScript((stored) => {
    localStorage.setItem("token", stored.token);
    localStorage.setItem("user", JSON.stringify(stored.user));
  }, member);
  await page.goto(`/c/${DEMO}/notification`);
  await expect(page.getByRole("heading", { name: "Minhas notificações" })).toBeVisible();
  await expect(page.getByRole("list", { name: "Convites" }).getByText("Demo Filial")).toBeVisible();
  await expect(page.getByText("Convidado por Marcos Gerente")).toBeVisible();
  await expect(page).toHaveTitle("Minhas notificações | Vorn");
  await page.screenshot({ path: "test-results/notifications-page.png" });
});

test("the settings tab: a schedule covering now holds the switch on and asks before turning it off; quick toggles save twice", async ({ page, context }) => {
  const owner = await asOwner(context);
  await api(owner, "POST", "/user-preferences", { notifications: { dnd: { enabled: true, start: "00:00", end: "23:59", days: [0, 1, 2, 3, 4, 5, 6], timezone: "UTC" } } });
  await page.goto(`/c/${DEMO}/profile/profile-user?tab=notifications`);
  const dndSwitch = page.getByRole("switch", { name: "Não Perturbe", exact: true });
  await expect(dndSwitch).toBeChecked();
  await expect(page.locator('[data-slot="dnd-summary"]')).toHaveText("Suas notificações ficam silenciadas das 00:00 às 23:59, todos os dias.");
  await expect(page.getByRole("region", { name: "Exceções aos padrões" })).toBeVisible();
  await page.screenshot({ path: "test-results/notifications-settings.png", fullPage: true });
  await dndSwitch.click();
  await expect(page.getByRole("alertdialog", { name: "Não Perturbe agendado" })).toBeVisible();
  await page.getByRole("button", { name: "Cancelar" }).click();
  await expect(dndSwitch).toBeChecked();

  const saves: unknown[] = [];
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route("**/api/user-preferences", async (route) => {
    if (route.request().method() !== "POST") return route.fallback();
    saves.push(route.request().postDataJSON());
    if (saves.length === 1) await held;
    await route.fallback();
  });
  const desktop = page.getByRole("switch", { name: "Notificações no desktop" });
  await desktop.click();
  await desktop.click();
  await desktop.click();
  await expect(desktop).not.toBeChecked();
  release();
  await expect.poll(() => saves.length).toBe(2);
  expect(saves[1]).toEqual({ notifications: { deliver_desktop: false, deliver_mobile: true, notify_whatsapp_leads: true } });
  expect((await api(owner, "GET", "/user-preferences")).body.data.notifications.deliver_desktop).toBe(false);
  // One more toggle: the next save is its own, so nothing else went out after the second.
  await desktop.click();
  await expect.poll(() => saves.length).toBeGreaterThanOrEqual(3);
  expect(saves).toHaveLength(3);
  expect(saves[2]).toEqual({ notifications: { deliver_desktop: true, deliver_mobile: true, notify_whatsapp_leads: true } });
});

test("the service's own alert shows only in the last focused tab, with the coalesced count", async ({ page, context }) => {
  const owner = await asOwner(context);
  await openDemo(page);
  const second = await context.newPage();
  await openDemo(second);
  await second.bringToFront();
  await second.evaluate(() => window.dispatchEvent(new Event("focus")));
  await expect.poll(() => second.evaluate(() => localStorage.getItem("vorn_active_tab_id"))).not.toBeNull();
  await expect.poll(async () => (await api(owner, "GET", "/user-session")).status).toBe(200);
  const sessionId = (await api(owner, "GET", "/user-session")).body.data.id as number;
  const channel = `private-user.${owner.user.id}.session.${sessionId}`;
  await expect.poll(() => subscribed(channel)).toBe(2);
  await push(channel, "notification.push", {
    title: "Novo comentário",
    body: "Marcos comentou no card Roteiro",
    route: `/c/${DEMO}/k?task=1`,
    coalesced_count: 3,
    data: { type: "card_comment", notification_id: 77 },
  });
  await expect.poll(() => alertsOf(second)).toEqual([{ title: "Novo comentário (+3)", body: "Marcos comentou no card Roteiro" }]);
  await pushHandled(page, "Marcos comentou no card Roteiro");
  expect(await alertsOf(page)).toEqual([]);
});
