// The page opened, reloaded and used without a network in Chromium against the
// stand-in: what the local database holds is on show, changes waiting in the
// outbox stay on screen across a reload and are sent once each when the
// network is back, and the header says so meanwhile.
import { expect, test, type Page } from "@playwright/test";
import {
  COMPANY,
  PRODUCT,
  baseUrl,
  boardPath,
  boardShown,
  column,
  dragTo,
  environmentOf,
  gapBefore,
  openBoard,
  requests,
  resetStandIn,
  serviceColumns,
  signIn,
  signInTab,
  tiles,
  titlesIn,
  type Session,
} from "../board/board-kit";
import { companyPageShown } from "../support/page-shown";

test.use({ viewport: { width: 1600, height: 1200 } });

let session: Session;
test.beforeEach(async () => {
  await resetStandIn();
  session = await signIn();
});

const connection = (page: Page) => page.locator('[data-slot="connection-state"]');
const details = (page: Page) => page.locator('[data-slot="task-details"]');
const listPath = `/c/${COMPANY}/e/${PRODUCT}/list`;

/** From its next load on the service worker answers the page, so it starts without a network. */
async function installedForOffline(page: Page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.reload();
  await expect.poll(() => page.evaluate(() => navigator.serviceWorker.controller !== null)).toBe(true);
}

test("offline from the first load, the board and the list show the cards the local database holds", async ({ page, context }) => {
  // its first list alone may take the 30 s its wait allows on a loaded machine
  test.setTimeout(90_000);
  const environment = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, environment.id);
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  await page.goto(`${baseUrl()}${listPath}`);
  await expect(page.locator('[data-slot="grid-row"]').first()).toBeVisible({ timeout: 30_000 });
  await installedForOffline(page);
  await page.waitForLoadState("networkidle");

  await context.setOffline(true);
  await page.goto(`${baseUrl()}${boardPath(PRODUCT)}`);
  await companyPageShown(page);
  await boardShown(page);
  await expect.poll(async () => (await titlesIn(column(page, first!.name))).slice(0, 2)).toEqual(first!.titles.slice(0, 2));
  await expect(connection(page)).toHaveAttribute("data-state", "offline");
  await page.screenshot({ path: test.info().outputPath("offline-board.png") });

  await page.goto(`${baseUrl()}${listPath}`);
  // started again from the local database, as long as the first list online may take
  await expect(page.locator('[data-slot="grid-row"]').filter({ hasText: first!.titles[0]! }).first()).toBeVisible({ timeout: 30_000 });
  await page.screenshot({ path: test.info().outputPath("offline-list.png") });
  await context.setOffline(false);
});

test("offline, a new window opens the board and the home address opens the company the last window had, from the local database", async ({ page, context }) => {
  test.setTimeout(90_000);
  const environment = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, environment.id);
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  await installedForOffline(page);
  await boardShown(page);
  await page.waitForLoadState("networkidle");
  await page.close();

  // the desktop app's next launch, or a new tab: the window's own session store starts empty
  await context.setOffline(true);
  const board = await context.newPage();
  await board.goto(`${baseUrl()}${boardPath(PRODUCT)}`);
  await companyPageShown(board);
  await boardShown(board);
  await expect.poll(async () => (await titlesIn(column(board, first!.name))).slice(0, 2)).toEqual(first!.titles.slice(0, 2));
  expect(new URL(board.url()).pathname).toBe(boardPath(PRODUCT));
  await board.screenshot({ path: test.info().outputPath("offline-new-window-board.png") });
  await board.close();

  // "/" finds neither the last company nor the list without a network: the session stands and the company opens
  const home = await context.newPage();
  await home.goto(`${baseUrl()}/`);
  await companyPageShown(home);
  await expect.poll(() => new URL(home.url()).pathname).toMatch(new RegExp(`^/c/${COMPANY}`));
  await home.screenshot({ path: test.info().outputPath("offline-new-window-home.png") });
  await context.setOffline(false);
});

test("a card moved and another renamed offline stay so across a reload, and each change is sent once when the network is back", async ({ page, context }) => {
  test.setTimeout(120_000);
  const environment = await environmentOf(session.token, PRODUCT);
  const [source, target] = await serviceColumns(session.token, environment.id);
  const [moved, renamed] = source!.titles;
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  await installedForOffline(page);
  // the reload starts the signed-in page again: its frame first, then the board's tiles
  await companyPageShown(page);
  await boardShown(page);
  await expect(tiles(column(page, source!.name)).first()).toBeVisible();
  await page.waitForLoadState("networkidle");

  const applied = async () => (await requests("/api/card")).filter((r) => r.method !== "GET" && r.status < 300 && !r.replayed);
  await context.setOffline(true);
  await dragTo(page, tiles(column(page, source!.name)).filter({ hasText: moved! }).first(), await gapBefore(column(page, target!.name), 0));
  await expect.poll(async () => (await titlesIn(column(page, target!.name)))[0]).toBe(moved);

  // a card never opened before opens from what the board holds
  await tiles(column(page, source!.name)).filter({ hasText: renamed! }).first().locator('[data-slot="tile-title"]').click();
  const title = details(page).locator('[data-slot="task-details-title"]');
  await expect(title).toHaveText(renamed!);
  await title.click();
  await details(page).getByRole("textbox", { name: "Nome da tarefa" }).fill("Renomeado sem rede");
  await details(page).getByRole("textbox", { name: "Nome da tarefa" }).press("Enter");
  await expect(title).toHaveText("Renomeado sem rede");
  await expect(connection(page).locator('[data-slot="pending-count"]')).toHaveText("2 alterações pendentes");

  await page.goto(`${baseUrl()}${boardPath(PRODUCT)}`);
  await companyPageShown(page);
  await boardShown(page);
  await expect.poll(async () => (await titlesIn(column(page, target!.name)))[0]).toBe(moved);
  expect(await titlesIn(column(page, source!.name))).not.toContain(moved);
  await expect(tiles(column(page, source!.name)).filter({ hasText: "Renomeado sem rede" })).toHaveCount(1);
  await expect(connection(page)).toHaveAttribute("data-state", "offline");
  await expect(connection(page).locator('[data-slot="pending-count"]')).toHaveText("2 alterações pendentes");
  await page.screenshot({ path: test.info().outputPath("offline-reloaded.png") });
  expect(await applied()).toEqual([]);

  await context.setOffline(false);
  await expect(connection(page)).toHaveCount(0, { timeout: 30_000 });
  await expect.poll(async () => (await applied()).length, { timeout: 30_000 }).toBe(2);
  // two cards, two chains: the outbox sends them in the same pass, in either order
  expect((await applied()).map((r) => `${r.method} ${r.path.split("?")[0]!.replace(/\d+$/, "{id}")}`).sort()).toEqual(["PUT /api/card/order", "PUT /api/card/{id}"]);
  await expect.poll(async () => (await titlesIn(column(page, target!.name)))[0]).toBe(moved);
  const after = await serviceColumns(session.token, environment.id);
  expect(after.find((c) => c.id === target!.id)!.titles[0]).toBe(moved);
  expect(after.find((c) => c.id === source!.id)!.titles).toContain("Renomeado sem rede");
  // the sync after the sends changes nothing and sends nothing again
  await page.waitForLoadState("networkidle");
  expect((await applied()).length).toBe(2);
});

test.describe("the settings pages", () => {
  const frame = (page: Page) => page.locator('[data-slot="company-settings"]');
  const heading = (page: Page) => frame(page).locator('[data-slot="settings-hero"], section[data-page] [data-slot="empty-title"]');
  const ROLE = { method: "GET", path: "/api/auth/permission" };

  /** The settings addresses the frame's menu lists for the owner. */
  async function settingsPaths(page: Page): Promise<string[]> {
    await page.goto(`${baseUrl()}/c/${COMPANY}/settings/information`);
    await expect(heading(page)).toBeVisible({ timeout: 30_000 });
    await expect(frame(page).locator("[data-settings-menu]")).not.toHaveCount(2);
    const keys = await frame(page).locator("aside [data-settings-menu]").evaluateAll((items) => items.map((item) => item.getAttribute("data-settings-menu")!));
    expect(keys).toContain("danger-zone");
    return keys.map((key) => `/c/${COMPANY}/settings/${key}`);
  }

  test("opened by address with a slow service, each shows its frame at once and its heading when the role comes", async ({ page }) => {
    // ten whole starts of the page, each waiting for the role's answer to be let go
    test.setTimeout(180_000);
    await signInTab(page, session);
    const paths = await settingsPaths(page);
    const delays = `${baseUrl()}/api/__test/route-delays`;
    try {
      for (const path of paths) {
        // the role's answer is held until the frame has been seen checking: a fixed delay
        // would run out before a slow machine has even drawn the page
        await page.request.post(delays, { data: { ...ROLE, ms: 30_000 } });
        await page.goto(`${baseUrl()}${path}`);
        // a whole start of the page, as for the first screen elsewhere
        await expect(frame(page).locator('[data-slot="settings-access-checking"]')).toBeVisible({ timeout: 20_000 });
        await expect(heading(page)).toHaveCount(0);
        await page.request.delete(delays);
        await expect(heading(page)).toBeVisible({ timeout: 10_000 });
      }
    } finally {
      await page.request.delete(delays);
    }
  });

  test("reloaded offline, each shows its frame with its page or its offline state, never a blank panel", async ({ page, context }) => {
    test.setTimeout(120_000);
    await signInTab(page, session);
    const paths = await settingsPaths(page);
    await installedForOffline(page);
    await expect(heading(page)).toBeVisible({ timeout: 30_000 });
    await page.waitForLoadState("networkidle");
    await context.setOffline(true);
    for (const path of paths) {
      await page.goto(`${baseUrl()}${path}`);
      await expect(frame(page)).toBeVisible();
      await expect(heading(page).or(frame(page).locator('[data-slot="offline-state"]')).first()).toBeVisible();
      await expect(frame(page).locator('[data-slot="settings-offline-notice"]')).toBeVisible();
    }
    await page.screenshot({ path: test.info().outputPath("offline-settings.png") });
    await context.setOffline(false);
  });
});

test("the sign-in page asks for no sync; signed in, the sync starts", async ({ page }) => {
  const syncs: string[] = [];
  page.on("request", (request) => {
    if (new URL(request.url()).pathname === "/api/sync") syncs.push(request.url());
  });
  await page.goto(`${baseUrl()}/login`);
  await expect(page.getByRole("button", { name: "Entrar" })).toBeVisible();
  await page.waitForLoadState("networkidle");
  expect(syncs).toEqual([]);

  await page.getByLabel("E-mail").fill("owner@demo.vorn.test");
  await page.getByLabel("Senha", { exact: true }).fill("Demo1234");
  const asked = page.waitForRequest((request) => new URL(request.url()).pathname === "/api/sync");
  await page.getByRole("button", { name: "Entrar" }).click();
  await asked;
});

test("a toast raised while the sync runs shows beside the \"Sincronizando…\" bar, not behind it", async ({ page, context }) => {
  // the board's first tiles alone may take the 30 s openBoard allows on a loaded machine
  test.setTimeout(90_000);
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  // a bar of an earlier sync may still be sliding out beside the new one: only toasts staying count
  const staying = page.locator('[data-sonner-toast]:not([data-removed="true"])');
  const syncing = staying.filter({ hasText: "Sincronizando…" });
  const back = staying.filter({ hasText: "Você está online novamente!" });
  // the start's syncs are over and none is due: one still applying its answer would be joined by the
  // sync the connection's return asks for, and end with its bar long before the held request
  await expect
    .poll(async () => !(await page.evaluate(() => (window as any).vornDb.clock().atrasado)) && (await syncing.count()) === 0, { timeout: 20_000 })
    .toBe(true);
  // the sync is held past every wait below: released early, its bar would leave before a slow machine read both toasts
  await page.request.post(`${baseUrl()}/api/__test/route-delays`, { data: { method: "GET", path: "/api/sync", ms: 30_000 } });
  try {
    // back online: the sync starts (held by the service) and the page says the connection is back
    await context.setOffline(true);
    await context.setOffline(false);
    await expect(syncing).toBeVisible();
    await expect(back).toBeVisible();
    // read once both have slid into place: mid-animation a toast may still cross the other's spot
    // the notice leaves after its few seconds: read often, so a slow machine still reads both once they settled
    const apart = async () => {
      const [a, b] = [await syncing.boundingBox(), await back.boundingBox()];
      if (!a || !b) return "one of the toasts is gone";
      return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    await expect.poll(apart, { message: "the two toasts do not cover each other", intervals: [50] }).toBe(true);
    await page.screenshot({ path: test.info().outputPath("toasts.png") });
  } finally {
    await page.request.delete(`${baseUrl()}/api/__test/route-delays`);
  }
});
