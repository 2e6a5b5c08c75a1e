// The outbox in Chromium against the stand-in, through the debug handle and a
// test resource that writes to the stand-in's test store: offline and back,
// a reload in the middle of a send, a refusal with rollback and cancellation.
import { expect, test, type Page } from "@playwright/test";
import { companyPageShown } from "../support/page-shown";
import { openWithTestResource, testStore } from "../support/test-outbox";

interface Receipt {
  key: string;
  n: number;
  action_id: string;
  replayed: boolean;
}
interface StoreLog {
  receipts: Receipt[];
  applied: { action_id: string; key: string; n: number }[];
}
interface QueuedAction {
  id: string;
  entityId: string;
  status: string;
  error?: string;
  payload: { n: number };
}

const api = testStore;
const storeLog = () => api("GET", "/log") as Promise<StoreLog>;

/**
 * The test resource over the local "cards" table, then the company's home screen
 * on show with its figures: its start is over, so going offline cuts no load of
 * its modules or data short, and nothing of it competes with the sends once back.
 */
async function prepare(page: Page) {
  await openWithTestResource(page, { table: "cards", unansweredAs408: true });
  await companyPageShown(page);
  await expect(page.locator('[data-slot="dashboard-counters"]')).toBeVisible({ timeout: 20_000 });
  await page.waitForLoadState("networkidle");
}

async function enqueue(page: Page, entityId: string, n: number, previousState?: Record<string, unknown>) {
  return page.evaluate(
    ([id, value, previous]) =>
      (window as any).vornDb.queueApi.enqueueAction({
        entity: "e2eObjects",
        entityId: id,
        type: "update",
        payload: { op: "update", n: value },
        ...(previous ? { previousState: previous } : {}),
      }) as Promise<QueuedAction>,
    [entityId, n, previousState] as const,
  );
}

const queue = (page: Page) => page.evaluate(() => (window as any).vornDb.queue() as Promise<QueuedAction[]>);

/** Runs the outbox until nothing of ours is open (a run ends early while another tab's send is in doubt). */
async function drain(page: Page) {
  await expect
    .poll(async () => {
      await page.evaluate(() => (window as any).vornDb.queueRun());
      return (await queue(page)).filter((a) => a.status === "pending" || a.status === "sending").length;
    })
    .toBe(0);
}

test.beforeEach(async () => {
  await api("DELETE", "/");
});

test("changes made offline all reach the service once online, each once and in order", async ({ page, context }) => {
  await prepare(page);
  await context.setOffline(true);
  for (const n of [1, 2, 3]) await enqueue(page, "alpha", n);
  await enqueue(page, "beta", 1);
  await page.evaluate(() => (window as any).vornDb.queueRun());
  const deferred = await queue(page);
  expect(deferred.map((a) => [a.status, (a as { waitedForNetwork?: boolean }).waitedForNetwork])).toContainEqual([
    "pending",
    true,
  ]);
  expect((await storeLog()).receipts).toEqual([]);

  await context.setOffline(false);
  // Chromium in the test sandbox (loopback only) keeps reporting no network, so
  // it never fires `online` itself; the page's listener is what is under test.
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  await expect.poll(async () => (await storeLog()).applied.length).toBe(4);
  const log = await storeLog();
  expect(log.applied.filter((a) => a.key === "alpha").map((a) => a.n)).toEqual([1, 2, 3]);
  expect(log.applied.filter((a) => a.key === "beta").map((a) => a.n)).toEqual([1]);
  expect(log.receipts).toHaveLength(4);
  expect(new Set(log.receipts.map((r) => r.action_id)).size).toBe(4);
  await drain(page);
  expect((await queue(page)).every((a) => a.status === "done")).toBe(true);
});

test("a reload in the middle of a send loses nothing and applies nothing twice", async ({ page }) => {
  await prepare(page);
  await api("POST", "/hold", { on: true });
  const first = await enqueue(page, "gamma", 1);
  await enqueue(page, "gamma", 2);
  // the run is left going: its send is held by the store until the page is gone
  await page.evaluate(() => void (window as any).vornDb.queueRun());
  await expect.poll(async () => (await storeLog()).receipts.length).toBe(1);

  await page.reload();
  await page.waitForFunction(() => (window as { vornDb?: unknown }).vornDb !== undefined);
  // the reloaded page sends the action whose answer it never got again, under the same key
  await expect
    .poll(async () => {
      await page.evaluate(() => void (window as any).vornDb.queueRun());
      return (await storeLog()).receipts.length;
    })
    .toBeGreaterThanOrEqual(2);
  await api("POST", "/hold", { on: false });
  await drain(page);

  const log = await storeLog();
  expect(log.applied.map((a) => [a.key, a.n])).toEqual([
    ["gamma", 1],
    ["gamma", 2],
  ]);
  expect(log.receipts.filter((r) => r.action_id === first.id && !r.replayed)).toHaveLength(1);
  expect((await queue(page)).map((a) => a.status)).toEqual(["done", "done"]);
});

test("a refused action rolls back its local row and cancels the rest of its chain", async ({ page }) => {
  await prepare(page);
  await api("POST", "/refuse", { key: "9001" });
  await page.evaluate(() =>
    (window as any).vornDb.db.cards.put({
      localId: "e2e-row-9001",
      id: 9001,
      serverId: 9001,
      title: "changed here",
      dirty: 1,
      deleted: 0,
      syncedAt: 0,
      updatedAt: 0,
    }),
  );
  // a background run may send the first action while the others are still
  // being queued: held, its refusal comes only once all three are in the chain
  await api("POST", "/hold", { on: true });
  await enqueue(page, "9001", 1, { id: 9001, title: "before" });
  await enqueue(page, "9001", 2, { id: 9001, title: "changed here" });
  await enqueue(page, "9001", 3, { id: 9001, title: "changed here" });
  await api("POST", "/hold", { on: false });
  await drain(page);

  const actions = await queue(page);
  expect(actions.map((a) => [a.status, a.error])).toEqual([
    ["failed", "Valor recusado."],
    ["canceled", "Cancelada porque a ação anterior da mesma entidade falhou"],
    ["canceled", "Cancelada porque a ação anterior da mesma entidade falhou"],
  ]);
  const row = await page.evaluate(() => (window as any).vornDb.db.cards.get("e2e-row-9001"));
  expect(row).toMatchObject({ title: "before", dirty: 0, deleted: 0, serverId: 9001 });
  expect((await storeLog()).receipts).toHaveLength(1);
});
