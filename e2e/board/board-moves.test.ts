// Cards and columns moved on the kanban board in Chromium against the stand-in:
// where a drop lands, that it stays after a reload and reaches a second tab,
// that a slow or refused move neither undoes itself nor leaves traces, and
// that moves made offline land once each, in order.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import {
  afterLast,
  boardPath,
  baseUrl,
  call,
  column,
  dragTo,
  environmentListeners,
  environmentOf,
  gapBefore,
  openBoard,
  PRODUCT,
  requests,
  resetStandIn,
  serviceColumns,
  signIn,
  signInTab,
  tiles,
  titlesIn,
  type BoardRef,
  type Session,
} from "./board-kit";

// room for four tiles of a column and several columns without scrolling
test.use({ viewport: { width: 1600, height: 1200 } });
// drags and reloads on a loaded machine take longer than the defaults allow
test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

let session: Session;
let environment: BoardRef;

test.beforeEach(async () => {
  await resetStandIn();
  session = await signIn();
  environment = await environmentOf(session.token, PRODUCT);
});

/** A column of the product board with at least `min` cards, and another column. */
async function columns(min = 4) {
  const all = await serviceColumns(session.token, environment.id);
  const full = all.find((c) => c.titles.length >= min);
  expect(full, `a demo column with ${min} cards`).toBeTruthy();
  const other = all.find((c) => c.id !== full!.id)!;
  return { full: full!, other, all };
}

const moves = () => requests("/api/card/order");

async function board(page: Page) {
  await signInTab(page, session);
  await openBoard(page, environment.uuid);
}

test("under the custom sort a card dragged from index 1 to the gap before index 3 lands at index 2, also after a reload", async ({ page }, info) => {
  const { full } = await columns();
  await board(page);
  const col = column(page, full.name);
  await expect.poll(() => titlesIn(col)).toEqual(full.titles.slice(0, Math.min(full.titles.length, 8)));
  const [a, b, c, d] = full.titles;

  await dragTo(page, tiles(col).nth(1), await gapBefore(col, 3));
  await expect.poll(async () => (await titlesIn(col)).slice(0, 4)).toEqual([a, c, b, d]);
  await page.screenshot({ path: info.outputPath("board-after-drop.png") });

  await expect.poll(async () => (await moves()).filter((r) => r.status === 200).length).toBe(1);
  const [sent] = await moves();
  expect(sent!.body).toMatchObject({ pipeline_id: full.id, to_position: 2, sort_by: "sort", order: "asc" });
  expect((await serviceColumns(session.token, environment.id)).find((x) => x.id === full.id)!.titles.slice(0, 4)).toEqual([a, c, b, d]);

  await page.reload();
  await expect.poll(async () => (await titlesIn(column(page, full.name))).slice(0, 4)).toEqual([a, c, b, d]);
});

test("the copy under the pointer follows every move of a drag", async ({ page }) => {
  const { full } = await columns(1);
  await board(page);
  const from = (await tiles(column(page, full.name)).first().boundingBox())!;
  const copy = page.locator('[data-slot="drag-copy"]');
  await page.mouse.move(from.x + from.width / 2, from.y + 20);
  await page.mouse.down();
  await page.mouse.move(from.x + from.width / 2 + 6, from.y + 26, { steps: 3 });
  await expect(copy).toBeVisible();
  const at = async () => {
    const b = (await copy.boundingBox())!;
    return { x: Math.round(b.x), y: Math.round(b.y) };
  };
  const first = await at();
  for (const [dx, dy] of [[120, 40], [260, 90], [40, 200]] as const) {
    await page.mouse.move(from.x + from.width / 2 + 6 + dx, from.y + 26 + dy, { steps: 4 });
    await expect.poll(at).toEqual({ x: first.x + dx, y: first.y + dy });
  }
  await page.keyboard.press("Escape");
  await page.mouse.up();
  await expect(copy).toHaveCount(0);
});

test("a card dragged to another column shows there in a second tab", async ({ page, context }) => {
  const { full, other } = await columns();
  await board(page);
  const second = await context.newPage();
  await second.goto(`${baseUrl()}${boardPath(environment.uuid)}`);
  await expect(tiles(column(second, full.name)).first()).toBeVisible({ timeout: 30_000 });
  // the second tab listens on the environment channel before the move is made
  await expect
    .poll(() => environmentListeners(environment), { timeout: 15_000 })
    .toBeGreaterThanOrEqual(2);

  const moved = full.titles[0]!;
  const target = column(page, other.name);
  // the tab opened last is in front: input to one behind it waits on its throttled frames
  await page.bringToFront();
  await dragTo(page, tiles(column(page, full.name)).first(), (await tiles(target).count()) > 0 ? await gapBefore(target, 0) : await afterLast(target));
  await expect.poll(() => titlesIn(target)).toContain(moved);
  await expect.poll(() => titlesIn(column(second, other.name))).toContain(moved);
  expect(await titlesIn(column(second, full.name))).not.toContain(moved);
});

test("with the move's answer held back 1 s, a board refetch meanwhile does not undo the drop", async ({ page }) => {
  const { full } = await columns();
  await call("POST", "/api/__test/route-delays", undefined, { method: "PUT", path: "/api/card/order", ms: 1000 });
  await board(page);
  const col = column(page, full.name);
  const [a, b, c, d] = full.titles;
  await expect.poll(async () => (await titlesIn(col)).slice(0, 4)).toEqual([a, b, c, d]);

  await dragTo(page, tiles(col).nth(1), await gapBefore(col, 3));
  await expect.poll(async () => (await titlesIn(col)).slice(0, 4)).toEqual([a, c, b, d]);
  // while the move is on its way: the board families are refetched (as after a reconnect)
  await page.evaluate(() => window.dispatchEvent(new Event("vorn:ws-reconnected")));
  await expect.poll(async () => (await requests("/api/environment/")).some((r) => r.path.includes("/board"))).toBe(true);
  expect((await titlesIn(col)).slice(0, 4)).toEqual([a, c, b, d]);

  await expect.poll(async () => (await moves()).filter((r) => r.status === 200).length).toBe(1);
  await page.evaluate(() => window.dispatchEvent(new Event("vorn:ws-reconnected")));
  await page.waitForLoadState("networkidle");
  expect((await titlesIn(col)).slice(0, 4)).toEqual([a, c, b, d]);
});

test("a refused move puts the board back exactly and says so", async ({ page }, info) => {
  const { full, other } = await columns();
  await call("POST", "/api/__test/route-delays", undefined, { method: "PUT", path: "/api/card/order", ms: 0, status: 422 });
  await board(page);
  const source = column(page, full.name);
  const target = column(page, other.name);
  const before = { source: await titlesIn(source), target: await titlesIn(target) };
  const countsBefore = await page.locator('[data-slot="column-count"]').allInnerTexts();

  await dragTo(page, tiles(source).first(), (await tiles(target).count()) > 0 ? await gapBefore(target, 0) : await afterLast(target));
  await expect(page.getByText("Erro ao mover card")).toBeVisible();
  await expect.poll(() => titlesIn(source)).toEqual(before.source);
  expect(await titlesIn(target)).toEqual(before.target);
  expect(await page.locator('[data-slot="column-count"]').allInnerTexts()).toEqual(countsBefore);
  await page.screenshot({ path: info.outputPath("board-refused-move.png") });
});

test("three cards moved offline land in order after a reload, each once", async ({ page, context }) => {
  test.setTimeout(120_000);
  const { full, all } = await columns(3);
  const other = all.filter((c) => c.id !== full.id).sort((a, b) => a.titles.length - b.titles.length)[0]!;
  await board(page);
  await page.waitForLoadState("networkidle");
  const source = column(page, full.name);
  const target = column(page, other.name);
  const moved = full.titles.slice(0, 3);

  await context.setOffline(true);
  for (let i = 0; i < 3; i++) {
    // the target may sit by the board's right edge: hovering there scrolls the board, so the gap is taken again once it stops
    await dragTo(page, tiles(source).first(), () => gapBefore(target, 0));
    await expect.poll(async () => (await titlesIn(target))[0]).toBe(moved[i]);
  }
  const landed = [...moved].reverse();
  // a try that the missing network ends goes back to pending in its place
  const queued = () => page.evaluate(() => (window as any).vornDb.queue() as Promise<{ status: string; payload: { op: string } }[]>);
  await expect.poll(async () => (await queued()).filter((a) => a.payload.op === "move" && a.status === "pending").length).toBe(3);
  expect(await moves()).toEqual([]);

  await context.setOffline(false);
  await page.reload();
  await page.waitForFunction(() => (window as any).vornDb !== undefined);
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  await expect
    .poll(
      async () => {
        await page.evaluate(() => (window as any).vornDb.queueRun());
        return (await moves()).filter((r) => r.status === 200 && !r.replayed).length;
      },
      { timeout: 60_000 },
    )
    .toBe(3);
  const applied = (await moves()).filter((r) => r.status === 200 && !r.replayed);
  expect(new Set(applied.map((r) => r.idempotency_key)).size).toBe(3);
  expect(applied.map((r) => r.body?.to_position)).toEqual([0, 0, 0]);
  const after = (await serviceColumns(session.token, environment.id)).find((c) => c.id === other.id)!;
  expect(after.titles.slice(0, 3)).toEqual(landed);
  await expect.poll(async () => (await titlesIn(column(page, other.name))).slice(0, 3)).toEqual(landed);
  // the column's own answer may have been read before the moves were applied: it follows once refreshed
  await expect.poll(async () => (await titlesIn(column(page, full.name))).some((t) => moved.includes(t))).toBe(false);
});

test("a card shown in two columns moves only the copy that was dragged", async ({ page }) => {
  const { full, all } = await columns(1);
  const [second, third] = all.filter((c) => c.id !== full.id);
  const twice = full.links[0]!;
  const { card_pivot_id: copy } = await call("POST", "/api/__test/card-links", undefined, { card_id: twice.card_id, pipeline_id: second!.id });
  await board(page);
  const inSecond = tiles(column(page, second!.name)).filter({ hasText: twice.title });
  await expect(inSecond).toHaveCount(1);
  await expect(tiles(column(page, full.name)).filter({ hasText: twice.title })).toHaveCount(1);

  const target = column(page, third!.name);
  await dragTo(page, inSecond, await gapBefore(target, 0));
  await expect.poll(async () => (await titlesIn(target))[0]).toBe(twice.title);
  await expect(tiles(column(page, second!.name)).filter({ hasText: twice.title })).toHaveCount(0);
  await expect(tiles(column(page, full.name)).filter({ hasText: twice.title })).toHaveCount(1);
  await expect.poll(async () => (await moves()).filter((r) => r.status === 200).length).toBe(1);
  expect((await moves())[0]!.body).toMatchObject({ card_pivots_id: copy, pipeline_id: third!.id, to_position: 0 });

  await page.reload();
  await expect.poll(async () => (await titlesIn(column(page, third!.name)))[0]).toBe(twice.title);
  await expect(tiles(column(page, full.name)).filter({ hasText: twice.title })).toHaveCount(1);
  expect(await titlesIn(column(page, second!.name))).not.toContain(twice.title);
});

test("a column dropped on another sends its new place among all columns", async ({ page }) => {
  const { all } = await columns(1);
  await board(page);
  const [first, , third] = all;
  const header = column(page, first!.name).locator('[data-slot="column-header"]');
  const onto = await column(page, third!.name).locator('[data-slot="column-header"]').boundingBox();
  await dragTo(page, header, { x: onto!.x + onto!.width / 2, y: onto!.y + onto!.height / 2 });
  await expect(page.getByText("Coluna reordenada!")).toBeVisible();
  const sent = await requests(`/api/pipeline/order/${first!.id}`);
  expect(sent.map((r) => r.body?.sort)).toEqual([2]);
  const names = await page.locator('[data-slot="board-column"]').evaluateAll((els) => els.map((e) => e.getAttribute("aria-label")));
  expect(names.slice(0, 3)).toEqual([all[1]!.name, all[2]!.name, first!.name]);
});
