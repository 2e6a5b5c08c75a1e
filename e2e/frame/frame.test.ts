// The company frame in Chromium against the stand-in: moving between two
// companies, losing one, a role change, the sidebar's width, an environment
// opened offline, and card changes between two tabs through the push channel.
import { expect as baseExpect, test, type BrowserContext, type Page } from "@playwright/test";
import { callAs, signInDemo, standInBase as base, useDemoSession, type DemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const BRANCH = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a6c";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const FIRST_CARD = "3c4d5e6f-0001-4c00-8c00-000000000001";
const SECOND_CARD = "3c4d5e6f-0008-4c00-8c00-000000000008";

const pathOf = (page: Page) => new URL(page.url()).pathname;

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

type Session = DemoSession;
const signIn = signInDemo;
const api = callAs;

/** The manager (a member of both companies) signed in in this context, with the debug handle on. */
const asManager = (context: BrowserContext): Promise<Session> => useDemoSession(context, "manager@demo.vorn.test", { debug: true });

async function subscribers(channel: string): Promise<string[]> {
  const answer = await fetch(`${base()}/api/__test/push/subscribers?channel=${encodeURIComponent(channel)}`);
  return ((await answer.json()) as { socket_ids: string[] }).socket_ids;
}

async function push(channel: string, event: string, data: unknown, exceptSocketId?: string) {
  const answer = await fetch(`${base()}/api/__test/push`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ channel, event, data, ...(exceptSocketId ? { except_socket_id: exceptSocketId } : {}) }),
  });
  baseExpect(answer.ok).toBe(true);
}

const companyName = (page: Page) => page.locator('[data-slot="sidebar-company-name"]');

async function openCompany(page: Page, uuid: string, name: string, subPath = "") {
  await page.goto(`/c/${uuid}${subPath}`);
  await expect(companyName(page)).toHaveText(name);
}

/** An in-page link to another address (no reload), as a click on an anchor of the page would do. */
async function followLink(page: Page, path: string) {
  await page.evaluate((to) => {
    window.history.pushState({}, "", to);
    window.dispatchEvent(new PopStateEvent("popstate"));
  }, path);
}

test.beforeEach(async ({ request }) => {
  await request.post(`${base()}/api/__test/reset`);
});

test("a link to the other company switches with the splash and empties the company's cache", async ({ page, context }) => {
  await asManager(context);
  await openCompany(page, DEMO, "Demo");
  await page.waitForFunction(() => (window as any).vornDb?.qc !== undefined);
  await page.evaluate(() => {
    (window as any).vornDb.qc.setQueryData(["company-marker"], "Demo");
    (window as any).vornDb.qc.setQueryData(["user", "e2e-marker"], "kept");
  });

  await followLink(page, `/c/${BRANCH}`);
  const splash = page.locator('[data-slot="enterprise-switch-splash"]');
  await expect(splash).toBeVisible();
  await expect(splash).toContainText("Demo Filial");
  await page.screenshot({ path: "test-results/frame-switch-splash.png" });
  await expect(companyName(page)).toHaveText("Demo Filial");
  await expect(splash).toBeHidden();
  const cache = await page.evaluate(() => ({
    company: (window as any).vornDb.qc.getQueryData(["company-marker"]) ?? null,
    user: (window as any).vornDb.qc.getQueryData(["user", "e2e-marker"]) ?? null,
  }));
  expect(cache).toEqual({ company: null, user: "kept" });
  await page.screenshot({ path: "test-results/frame-branch.png" });
});

test("an unknown company address lands on a reachable company with a notice", async ({ page, context }) => {
  await asManager(context);
  await page.goto("/c/0b1c2d3e-4f50-4a61-8b72-c3d4e5f60718/notes");
  await expect(page.getByText("O link da empresa é inválido e não está disponível.")).toBeVisible();
  await expect.poll(() => pathOf(page)).toBe(`/c/${DEMO}`);
  await expect(companyName(page)).toHaveText("Demo");
  await page.screenshot({ path: "test-results/frame-unknown-company.png" });
});

test("removed from the company by its owner: the notice, then the other company on the same page", async ({ page, context }) => {
  const manager = await asManager(context);
  await openCompany(page, DEMO, "Demo", "/notes");
  const demo = (await api(manager, "GET", `/enterprise/${DEMO}/uuid`)).body.enterprise.id as number;
  await expect.poll(() => subscribers(`private-enterprise.${demo}.user.${manager.user.id}`)).toHaveLength(1);

  const owner = await signIn("owner@demo.vorn.test");
  const removed = await api(owner, "DELETE", `/enterprise/members-enterprise/${manager.user.id}`, { headers: { "X-Enterprise-Id": DEMO } });
  expect(removed.status).toBe(200);

  const dialog = page.getByRole("alertdialog").or(page.getByRole("dialog"));
  await expect(dialog.getByText("Acesso removido")).toBeVisible();
  await page.screenshot({ path: "test-results/frame-access-removed.png" });
  await dialog.getByRole("button", { name: "Entendi" }).click();
  await expect.poll(() => pathOf(page)).toBe(`/c/${BRANCH}/notes`);
  await expect(companyName(page)).toHaveText("Demo Filial");
});

test("a role change to member hides the staff entries without a reload", async ({ page, context }) => {
  const manager = await asManager(context);
  await openCompany(page, DEMO, "Demo");
  const staffEntry = page.locator('[data-slot="more-options"]').getByText("Lixeira");
  await expect(staffEntry).toBeVisible();
  const demo = (await api(manager, "GET", `/enterprise/${DEMO}/uuid`)).body.enterprise.id as number;
  await expect.poll(() => subscribers(`private-enterprise.${demo}.user.${manager.user.id}`)).toHaveLength(1);
  await page.evaluate(() => ((window as any).__sameDocument = true));

  const owner = await signIn("owner@demo.vorn.test");
  const changed = await api(owner, "POST", `/enterprise/role/${manager.user.id}`, { body: { role: "member", role_id: null, enterprise_id: demo } });
  expect(changed.status).toBe(200);

  await expect(staffEntry).toBeHidden();
  await expect(page.locator('[data-slot="more-options"]').getByText("Ajuda")).toBeVisible();
  expect(await page.evaluate(() => (window as any).__sameDocument)).toBe(true);
  await page.screenshot({ path: "test-results/frame-member-role.png" });
});

test("the sidebar keeps the width it was dragged to across a reload", async ({ page, context }) => {
  await asManager(context);
  await openCompany(page, DEMO, "Demo");
  const handle = page.locator('[data-slot="sidebar-resize-handle"]');
  // the frame may still settle (role, presence) and lay the sidebar out again: start once the handle stays put
  let last: number | null = null;
  await expect
    .poll(async () => {
      const x = (await handle.boundingBox())?.x ?? null;
      const settled = x !== null && x === last;
      last = x;
      return settled;
    })
    .toBe(true);
  const start = (await handle.boundingBox())!;
  const x = start.x + start.width / 2;
  const y = start.y + start.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x - 30, y, { steps: 4 });
  await page.mouse.move(x - 60, y, { steps: 4 });
  await page.mouse.up();
  await expect.poll(async () => Math.round((await handle.boundingBox())!.x)).toBe(Math.round(start.x - 60));
  const stored = await page.evaluate(() => localStorage.getItem("vorn:sidebar-width"));
  expect(Number(stored)).toBeGreaterThan(170);

  await page.reload();
  await expect(companyName(page)).toHaveText("Demo");
  await expect.poll(async () => Math.round((await handle.boundingBox())!.x)).toBe(Math.round(start.x - 60));
  expect(await page.evaluate(() => localStorage.getItem("vorn:sidebar-width"))).toBe(stored);
  await page.screenshot({ path: "test-results/frame-sidebar-width.png" });
});

const currentEnvironment = (page: Page) =>
  page.evaluate(() => {
    const text = sessionStorage.getItem("selectedEnvironment");
    return text ? ((JSON.parse(text) as { uuid?: string; name?: string }).name ?? null) : null;
  });

test("an environment opened before opens offline from the local database", async ({ page, context }) => {
  await asManager(context);
  await openCompany(page, DEMO, "Demo", `/e/${PRODUCT}/k`);
  await expect.poll(() => currentEnvironment(page)).toBe("Produto");
  await page.waitForFunction(() => (window as any).vornDb?.peek !== undefined);
  await expect
    .poll(() => page.evaluate((uuid) => (window as any).vornDb.peek("environments", 50).then((rows: any[]) => rows.some((r) => r.uuid === uuid)), PRODUCT))
    .toBe(true);
  // The service worker answers the page from its next load on.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.reload();
  await expect(companyName(page)).toHaveText("Demo");
  await expect.poll(() => page.evaluate(() => navigator.serviceWorker.controller !== null)).toBe(true);

  await context.setOffline(true);
  // A tab without the session's copy: only the local database knows the environment.
  await page.evaluate(() => sessionStorage.removeItem("selectedEnvironment"));
  await page.reload();
  await expect(companyName(page)).toHaveText("Demo");
  await expect.poll(() => currentEnvironment(page)).toBe("Produto");
  expect(pathOf(page)).toBe(`/c/${DEMO}/e/${PRODUCT}/k`);
  await page.screenshot({ path: "test-results/frame-offline-environment.png" });
  await context.setOffline(false);
});

test.describe("two tabs on one environment", () => {
  const boardKey = (environmentId: number) => ["environment-board", environmentId, 1, 8, "", "asc", "sort", null, null, null];

  /** Puts a board answer with the two cards into the tab's cache, as the board would after its first load. */
  async function seedBoard(page: Page, environmentId: number, pipelineId: number, cards: Record<string, unknown>[]) {
    await page.evaluate(
      ([key, pipeline, entries]) => {
        (window as any).vornDb.qc.setQueryData(key, {
          pipelines: [
            {
              id: pipeline,
              cards: { data: entries.map((card) => ({ card_id: card.id, pipeline_id: pipeline, card })), total: entries.length, per_page: 8, current_page: 1, last_page: 1 },
            },
          ],
        });
      },
      [boardKey(environmentId), pipelineId, cards] as const,
    );
  }

  const titleIn = (page: Page, environmentId: number, cardId: number) =>
    page.evaluate(
      ([key, id]) => {
        const board = (window as any).vornDb.qc.getQueryData(key);
        const entry = board?.pipelines?.[0]?.cards?.data?.find((e: any) => e.card_id === id);
        return (entry?.card?.title as string | undefined) ?? null;
      },
      [boardKey(environmentId), cardId] as const,
    );

  async function openTab(context: BrowserContext) {
    const page = await context.newPage();
    await openCompany(page, DEMO, "Demo", `/e/${PRODUCT}/k`);
    await expect.poll(() => currentEnvironment(page)).toBe("Produto");
    await page.waitForFunction(() => (window as any).vornDb?.qc !== undefined);
    return page;
  }

  /** Two cards of the product board as the service has them, and the board's channel. */
  async function productCards(manager: Session) {
    const read = async (uuid: string) => (await api(manager, "GET", `/card/${uuid}`, { headers: { "X-Enterprise-Id": DEMO } })).body.card;
    const first = await read(FIRST_CARD);
    const second = await read(SECOND_CARD);
    return { first, second, channel: `private-enterprise.${first.enterprise_id}.environment.${first.environment_id}` };
  }

  test("a change made in one tab appears in the other and is not sent back to the first", async ({ context }) => {
    const manager = await asManager(context);
    const { first, second, channel } = await productCards(manager);

    const maker = await openTab(context);
    await expect.poll(() => subscribers(channel)).toHaveLength(1);
    const [makerSocket] = await subscribers(channel);
    const viewer = await openTab(context);
    await expect.poll(() => subscribers(channel)).toHaveLength(2);
    for (const tab of [maker, viewer]) await seedBoard(tab, first.environment_id, first.pipeline_id, [first, second]);

    const changed = await api(manager, "PUT", `/card/${first.id}`, {
      headers: { "X-Enterprise-Id": DEMO, "X-Socket-ID": makerSocket! },
      body: { title: "Jornada revisada" },
    });
    expect(changed.status).toBe(200);
    await expect.poll(() => titleIn(viewer, first.environment_id, first.id)).toBe("Jornada revisada");

    // A later event for both tabs: once the first tab has it, an echo would have arrived before it.
    await push(channel, "card.updated", {
      card: { card_id: second.id, pipeline_id: second.pipeline_id, card: { ...second, title: "Marcador", updated_at: "2099-01-01 00:00:00" } },
      environment_id: second.environment_id,
      pipeline_id: second.pipeline_id,
    });
    await expect.poll(() => titleIn(maker, first.environment_id, second.id)).toBe("Marcador");
    expect(await titleIn(maker, first.environment_id, first.id)).toBe(first.title);
    await viewer.screenshot({ path: "test-results/frame-two-tabs.png" });
  });

  test("a card update older than the cached card changes nothing", async ({ context }) => {
    const manager = await asManager(context);
    const { first, second, channel } = await productCards(manager);
    const page = await openTab(context);
    await expect.poll(() => subscribers(channel)).toHaveLength(1);
    await seedBoard(page, first.environment_id, first.pipeline_id, [first, second]);

    const entry = (card: Record<string, unknown>, title: string, updatedAt: string) => ({
      card: { card_id: card.id, pipeline_id: card.pipeline_id, card: { ...card, title, updated_at: updatedAt } },
      environment_id: card.environment_id,
      pipeline_id: card.pipeline_id,
    });
    // The tab binds the card events a moment after it joins the channel: repeat a newer update until it lands.
    await expect
      .poll(async () => {
        await push(channel, "card.updated", entry(second, "Pronto", "2098-01-01 00:00:00"));
        return titleIn(page, first.environment_id, second.id);
      })
      .toBe("Pronto");
    await push(channel, "card.updated", entry(first, "Cópia antiga", "2000-01-01 00:00:00"));
    await push(channel, "card.updated", entry(second, "Marcador", "2099-01-01 00:00:00"));
    await expect.poll(() => titleIn(page, first.environment_id, second.id)).toBe("Marcador");
    expect(await titleIn(page, first.environment_id, first.id)).toBe(first.title);
  });
});
