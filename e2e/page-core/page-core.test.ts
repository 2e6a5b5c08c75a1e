// The page core in Chromium against the stand-in: local database, push
// connection, the user's private channel and the reconnect announcement.
import { expect, test, type Page, type WebSocket } from "@playwright/test";
import { companyPageShown } from "../support/page-shown";

const baseUrl = () => process.env.VORN_E2E_BASE_URL ?? "http://127.0.0.1:8787";

const LOCAL_TABLES = [
  "cardDetails",
  "cardPivots",
  "cards",
  "environments",
  "pendingActions",
  "pipelines",
  "queryCache",
  "syncState",
  "uploadBlobs",
  "uploadTasks",
];

interface SignIn {
  token: string;
  user: { id: number };
  role?: unknown;
  permissions?: unknown;
  user_session?: { id: number } | null;
}

async function signIn(): Promise<SignIn> {
  const answer = await fetch(`${baseUrl()}/api/auth`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: "owner@demo.vorn.test", password: "Demo1234" }),
  });
  expect(answer.status).toBe(200);
  return (await answer.json()) as SignIn;
}

/** Stores the session as the sign-in would, and counts reconnect announcements from the first script on. */
async function prepare(page: Page, session: SignIn) {
  await page.addInitScript((stored) => {
    localStorage.setItem("token", stored.token);
    localStorage.setItem("user", JSON.stringify(stored.user));
    localStorage.setItem("permissions", JSON.stringify(stored.permissions ?? []));
    if (stored.user_session?.id !== undefined) localStorage.setItem("user_session_id", String(stored.user_session.id));
    if (stored.role !== undefined) sessionStorage.setItem("role", JSON.stringify(stored.role));
    const counter = window as unknown as { __wsReconnected: number };
    counter.__wsReconnected = 0;
    window.addEventListener("vorn:ws-reconnected", () => {
      counter.__wsReconnected += 1;
    });
  }, session);
}

async function subscribers(channel: string): Promise<string[]> {
  const answer = await fetch(`${baseUrl()}/api/__test/push/subscribers?channel=${encodeURIComponent(channel)}`);
  return ((await answer.json()) as { socket_ids: string[] }).socket_ids;
}

function watchSockets(page: Page) {
  const sockets: WebSocket[] = [];
  const subscribed: string[] = [];
  page.on("websocket", (socket) => {
    if (!socket.url().includes("/app/")) return;
    sockets.push(socket);
    socket.on("framesent", (frame) => {
      const text = typeof frame.payload === "string" ? frame.payload : frame.payload.toString();
      const message = JSON.parse(text) as { event?: string; data?: { channel?: string } };
      if (message.event === "pusher:subscribe" && message.data?.channel) subscribed.push(message.data.channel);
    });
  });
  return { sockets, subscribed };
}

test("the page boots, opens its database, joins the user's channel and announces one reconnect", async ({ page }) => {
  const session = await signIn();
  const userChannel = `private-dev.user.${session.user.id}`;
  await prepare(page, session);
  const watched = watchSockets(page);

  await page.goto(`${baseUrl()}/`);
  await expect(page.locator("#root")).not.toBeEmpty();

  // The local database "vorn" with its ten tables.
  await expect
    .poll(() => page.evaluate(async () => (await indexedDB.databases()).some((db) => db.name === "vorn")))
    .toBe(true);
  const tables = await page.evaluate(
    () =>
      new Promise<string[]>((resolve, reject) => {
        const request = indexedDB.open("vorn");
        request.onsuccess = () => {
          const names = Array.from({ length: request.result.objectStoreNames.length }, (_, i) => request.result.objectStoreNames.item(i) ?? "");
          request.result.close();
          resolve(names);
        };
        request.onerror = () => reject(request.error);
      }),
  );
  expect(tables.sort()).toEqual(LOCAL_TABLES);

  // One push connection, subscribed to the signed-in user's private channel.
  await expect.poll(() => watched.sockets.length).toBe(1);
  await expect.poll(() => watched.subscribed).toContain(userChannel);
  await expect.poll(() => subscribers(userChannel)).toHaveLength(1);
  const [firstSocket] = await subscribers(userChannel);
  expect(await page.evaluate(() => (window as unknown as { __wsReconnected: number }).__wsReconnected)).toBe(0);

  // A restart of the push server drops the socket; the page comes back by itself.
  const restart = await fetch(`${baseUrl()}/api/__test/push/restart`, { method: "POST" });
  expect(((await restart.json()) as { dropped: number }).dropped).toBeGreaterThanOrEqual(1);
  await expect.poll(() => watched.sockets.length, { timeout: 20_000 }).toBe(2);
  await expect.poll(() => subscribers(userChannel), { timeout: 20_000 }).toHaveLength(1);
  expect((await subscribers(userChannel))[0]).not.toBe(firstSocket);
  await expect
    .poll(() => page.evaluate(() => (window as unknown as { __wsReconnected: number }).__wsReconnected))
    .toBe(1);

  // Nothing more arrives once the connection has settled: a marker pushed on the
  // user's channel now travels behind everything the handshake produced, so once
  // the page's socket has it every announcement of this reconnect is in.
  const secondSocket = watched.sockets[1];
  if (!secondSocket) throw new Error("no second push socket");
  const marker = secondSocket.waitForEvent("framereceived", {
    predicate: (frame) => String(frame.payload).includes("test.settled"),
  });
  const pushed = await fetch(`${baseUrl()}/api/__test/push`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ channel: userChannel, event: "test.settled", data: {} }),
  });
  expect(((await pushed.json()) as { delivered_to: number }).delivered_to).toBe(1);
  await marker;
  expect(await page.evaluate(() => (window as unknown as { __wsReconnected: number }).__wsReconnected)).toBe(1);
  expect(watched.sockets.length).toBe(2);
});

test("a screen whose module could not load says the network was the cause, and the page comes back on reload", async ({ page }) => {
  await prepare(page, await signIn());
  // The frame's module is the one the network drops on.
  await page.route(/\/assets\/SidebarLayout-[^/]+\.js$/, (route) => route.abort("internetdisconnected"));
  await page.goto("/");
  // the frame's module is asked for once the signed-in start has found the company: as long as the frame takes to show
  await expect(page.getByRole("alert")).toContainText("Sem conexão para carregar esta tela", { timeout: 20_000 });

  await page.unrouteAll();
  await page.getByRole("button", { name: "Recarregar" }).click();
  await companyPageShown(page);
  await expect(page.getByRole("alert").filter({ hasText: "Sem conexão" })).toHaveCount(0);
});
