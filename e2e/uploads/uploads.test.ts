// Files on cards in Chromium against the stand-in's object storage: a small
// picture attached through the annex upload becomes the board tile's cover; a
// large file goes through the background queue in 5 MiB parts, three at a
// time, survives a pause and a reload and sends only the parts it lacked; a
// storage that hides ETags from a service without ListParts gets one PUT; a
// task left by one tab is taken up by another only once the first is gone.
import { expect, test, type BrowserContext, type Page, type Request } from "@playwright/test";
import { call, column, environmentOf, openBoard, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab, tiles, type Session } from "../board/board-kit";

const MiB = 1_048_576;
// A 4 × 4 PNG picture.
const PNG = "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEklEQVR4nGNgYGD4jwbRxdAFAN4ZE+1b9UIDAAAAAElFTkSuQmCC";

let session: Session;

test.beforeEach(async () => {
  await resetStandIn();
  session = await signIn();
});

interface TaskView {
  id: string;
  status: string;
  progress: number;
  error?: string;
  multipart?: { parts: Array<{ partNumber: number }> };
}

const tasks = (page: Page) => page.evaluate(() => (window as any).vornDb.uploadQueue.snapshot() as TaskView[]);
const taskOf = async (page: Page, id: string) => (await tasks(page)).find((t) => t.id === id);
/** The task as the queue's database holds it: what a reload brings back. */
const storedTaskOf = (page: Page, id: string) =>
  page.evaluate(
    (taskId) =>
      new Promise<TaskView | undefined>((resolve, reject) => {
        const open = indexedDB.open("vorn-uploads");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const read = db.transaction("tasks").objectStore("tasks").get(taskId);
          read.onsuccess = () => resolve(read.result?.task);
          read.onerror = () => reject(read.error);
          db.close();
        };
      }),
    id,
  );

/** Queues a generated file of the given size for the card; each 5 MiB region starts with its part number. */
const enqueueLarge = (page: Page, cardUuid: string, size: number) =>
  page.evaluate(
    ([uuid, bytes, part]) => {
      const data = new Uint8Array(bytes);
      for (let i = 0; i * part < bytes; i++) data[i * part] = i + 1;
      const file = new File([data], "gravação.mp4", { type: "video/mp4" });
      return (window as any).vornDb.uploadQueue.enqueue(file, { kind: "card-annex", cardUuid: uuid }) as string;
    },
    [cardUuid, size, 5 * MiB] as const,
  );

/** The storage PUTs of the page: part numbers sent, and the most in flight at once. */
function watchStorage(page: Page) {
  const sent: number[] = [];
  const whole: string[] = [];
  let inFlight = 0;
  let most = 0;
  const isPut = (r: Request) => r.method() === "PUT" && r.url().includes("/api/storage/object?");
  const partOf = (r: Request) => Number(new URL(r.url()).searchParams.get("part") ?? "0");
  page.on("request", (r) => {
    if (!isPut(r)) return;
    inFlight++;
    most = Math.max(most, inFlight);
    if (partOf(r) > 0) sent.push(partOf(r));
    else whole.push(r.url());
  });
  const done = (r: Request) => {
    if (isPut(r)) inFlight--;
  };
  page.on("requestfinished", done);
  page.on("requestfailed", done);
  return { sent, whole, most: () => most, reset: () => sent.splice(0) };
}

/** Each part takes a moment on loopback, so a test can pause in the middle of an upload. */
const slowParts = (target: Page | BrowserContext) =>
  target.route(/\/api\/storage\/object\?.*part=/, async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 250));
    await route.continue();
  });

async function firstCard(token: string) {
  const environment = await environmentOf(token, PRODUCT);
  const [first] = await serviceColumns(token, environment.id);
  const board = await call("GET", `/api/environment/${environment.id}/board?per_page=8`, token);
  const entry = board.pipelines[0].cards.data[0];
  return { environment, columnName: first!.name, uuid: entry.card.uuid as string, title: entry.card.title as string };
}

const annexesOf = async (token: string, cardUuid: string) => (await call("GET", `/api/cards/${cardUuid}/annexes`, token)).data as Array<{ name: string; size: number }>;

test("a picture attached to a card becomes the cover of its board tile", async ({ page }, info) => {
  const card = await firstCard(session.token);
  await signInTab(page, session);
  await openBoard(page, card.environment.uuid);
  const tile = tiles(column(page, card.columnName)).filter({ hasText: card.title });
  await expect(tile.locator('[data-slot="tile-cover"]')).toHaveCount(0);

  await page.evaluate(
    async ([uuid, png]) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      await (window as any).vornDb.uploadAnnexBatch([new File([bytes], "capa.png", { type: "image/png" })], true, { cardUuid: uuid });
    },
    [card.uuid, PNG] as const,
  );
  const cover = tile.locator('[data-slot="tile-cover"]');
  await expect(cover).toBeVisible();
  await expect.poll(() => cover.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(4);
  await tile.screenshot({ path: info.outputPath("tile-with-cover.png") });
  expect((await annexesOf(session.token, card.uuid)).map((a) => a.name)).toEqual(["capa.png"]);

  // the stored picture is the tile's cover after a reload too, from the service's address
  await page.reload();
  await expect(cover).toBeVisible({ timeout: 30_000 });
  expect(await cover.getAttribute("src")).toMatch(/\/api\/storage\/object\?/);
});

test("a large file goes in parts, three at a time, and after a pause and a reload sends only what it lacked", async ({ page }, info) => {
  test.setTimeout(180_000);
  const card = await firstCard(session.token);
  await slowParts(page);
  const storage = watchStorage(page);
  let completeBody: { parts: unknown[]; expected_parts: number } | undefined;
  page.on("request", (r) => {
    if (r.url().endsWith("/api/uploads/multipart/complete")) completeBody = r.postDataJSON();
  });
  await signInTab(page, session);
  await openBoard(page, card.environment.uuid);

  const id = await enqueueLarge(page, card.uuid, 120 * MiB);
  await expect.poll(async () => (await taskOf(page, id))?.multipart?.parts.length ?? 0, { timeout: 60_000 }).toBeGreaterThanOrEqual(6);
  await page.evaluate((taskId) => (window as any).vornDb.uploadQueue.pause(taskId), id);
  await expect.poll(async () => (await taskOf(page, id))?.status, { timeout: 30_000 }).toBe("paused");
  const stored = (await taskOf(page, id))!.multipart!.parts.map((p) => p.partNumber);
  const pausedAt = (await taskOf(page, id))!.progress;
  expect(stored.length).toBeLessThan(24);
  // a reload keeps only what was written: wait for the pause in the queue's database
  await expect.poll(async () => (await storedTaskOf(page, id))?.status, { timeout: 30_000 }).toBe("paused");
  expect((await storedTaskOf(page, id))?.multipart?.parts.map((p) => p.partNumber)).toEqual(stored);

  await page.reload();
  await page.waitForFunction(() => (window as any).vornDb?.uploadQueue !== undefined);
  await expect.poll(async () => (await taskOf(page, id))?.status, { timeout: 30_000 }).toBe("paused");
  const restored = (await taskOf(page, id))!;
  expect(restored.multipart!.parts.map((p) => p.partNumber)).toEqual(stored);
  expect(restored.progress).toBeGreaterThanOrEqual(Math.min(pausedAt, Math.round((stored.length * 5 * 100) / 120)));

  storage.reset();
  await page.evaluate((taskId) => (window as any).vornDb.uploadQueue.resume(taskId), id);
  await expect.poll(async () => (await taskOf(page, id))?.status, { timeout: 120_000 }).toBe("done");

  const missing = Array.from({ length: 24 }, (_, i) => i + 1).filter((n) => !stored.includes(n));
  expect([...storage.sent].sort((a, b) => a - b)).toEqual(missing);
  expect(storage.most()).toBeLessThanOrEqual(3);
  expect(completeBody).toMatchObject({ expected_parts: 24 });
  expect(completeBody!.parts).toHaveLength(24);
  expect(await annexesOf(session.token, card.uuid)).toEqual([expect.objectContaining({ name: "gravação.mp4", size: 120 * MiB })]);
  await page.screenshot({ path: info.outputPath("board-after-upload.png") });
});

test("with ETags hidden and no ListParts the large file goes in one presigned PUT", async ({ page }) => {
  test.setTimeout(120_000);
  await call("POST", "/api/__test/storage", undefined, { etag_hidden: true, list_parts_missing: true });
  const card = await firstCard(session.token);
  const storage = watchStorage(page);
  await signInTab(page, session);
  await openBoard(page, card.environment.uuid);

  const id = await enqueueLarge(page, card.uuid, 60 * MiB);
  await expect.poll(async () => (await taskOf(page, id))?.status, { timeout: 90_000 }).toBe("done");
  expect(storage.whole).toHaveLength(1);
  // the first parts went out together before the first answer showed no ETag
  expect(storage.sent.length).toBeLessThanOrEqual(3);
  expect(await annexesOf(session.token, card.uuid)).toEqual([expect.objectContaining({ name: "gravação.mp4", size: 60 * MiB })]);
});

test("a task left in one tab is restored by another only once the first tab is gone", async ({ page, context }) => {
  test.setTimeout(180_000);
  const card = await firstCard(session.token);
  await slowParts(context);
  await signInTab(page, session);
  await openBoard(page, card.environment.uuid);
  const id = await enqueueLarge(page, card.uuid, 60 * MiB);
  await expect.poll(async () => (await taskOf(page, id))?.multipart?.parts.length ?? 0, { timeout: 60_000 }).toBeGreaterThanOrEqual(2);
  await page.evaluate((taskId) => (window as any).vornDb.uploadQueue.pause(taskId), id);
  await expect.poll(async () => (await taskOf(page, id))?.status, { timeout: 30_000 }).toBe("paused");

  const second = await context.newPage();
  await openBoard(second, card.environment.uuid);
  await second.waitForFunction(() => (window as any).vornDb?.uploadQueue !== undefined);
  // its start has read the stored tasks: the first tab's task is not among them
  await second.evaluate(() => (window as any).vornDb.uploadQueue.start());
  expect(await taskOf(second, id)).toBeUndefined();

  await page.close();
  await second.reload();
  await second.waitForFunction(() => (window as any).vornDb?.uploadQueue !== undefined);
  await expect.poll(async () => (await taskOf(second, id))?.status, { timeout: 30_000 }).toBe("paused");
  await second.evaluate((taskId) => (window as any).vornDb.uploadQueue.resume(taskId), id);
  await expect.poll(async () => (await taskOf(second, id))?.status, { timeout: 120_000 }).toBe("done");
  expect(await annexesOf(session.token, card.uuid)).toEqual([expect.objectContaining({ size: 60 * MiB })]);
});
