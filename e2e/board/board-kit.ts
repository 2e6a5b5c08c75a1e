// What the board's end-to-end tests share: the stand-in's calls, signing a
// tab in, the board's columns and tiles, and a real pointer drag.
import { expect, type Locator, type Page } from "@playwright/test";
import { companyCall, standInBase, storeSession } from "../support/demo-session";

export const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
export const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
export const baseUrl = standInBase;

export interface LoggedRequest {
  method: string;
  path: string;
  idempotency_key: string | null;
  status: number;
  replayed: boolean;
  body: Record<string, unknown> | null;
}

export interface Session {
  token: string;
  user: unknown;
}

export const call = companyCall;

export const signIn = (email = "owner@demo.vorn.test") => call("POST", "/api/auth", undefined, { email, password: "Demo1234" }) as Promise<Session>;

export async function resetStandIn() {
  await call("POST", "/api/__test/reset");
  await call("DELETE", "/api/__test/card-requests");
  await call("DELETE", "/api/__test/route-delays");
}

export const requests = async (prefix: string) =>
  ((await call("GET", "/api/__test/card-requests")).data as LoggedRequest[]).filter((r) => r.path.startsWith(prefix));

/** The columns of an environment with their cards' titles, in the order the service keeps them. */
export interface ServiceColumn {
  id: number;
  name: string;
  titles: string[];
  links: { card_id: number; card_pivot_id: number; title: string }[];
}

export async function serviceColumns(token: string, environmentId: number): Promise<ServiceColumn[]> {
  const board = await call("GET", `/api/environment/${environmentId}/board?per_page=100&order=asc&sort_by=sort`, token);
  return (board.pipelines as any[])
    .filter((p) => !p.hide)
    .sort((a, b) => a.sort - b.sort)
    .map((p) => {
      const entries = (p.cards?.data ?? []) as any[];
      return {
        id: p.id,
        name: p.name,
        titles: entries.map((e) => e.card.title as string),
        links: entries.map((e) => ({ card_id: e.card_id as number, card_pivot_id: e.card_pivot_id as number, title: e.card.title as string })),
      };
    });
}

export interface BoardRef {
  id: number;
  uuid: string;
  enterprise_id: number;
}

export async function environmentOf(token: string, uuid: string): Promise<BoardRef> {
  const boards = (await call("GET", "/api/environment/pipeline", token)).environment as BoardRef[];
  return boards.find((b) => b.uuid === uuid)!;
}

/** How many sockets hold the environment's channel. */
export async function environmentListeners(board: BoardRef): Promise<number> {
  const channel = `private-enterprise.${board.enterprise_id}.environment.${board.id}`;
  return (await call("GET", `/api/__test/push/subscribers?channel=${encodeURIComponent(channel)}`)).socket_ids.length;
}

/** Signs the tab in (debug handle on) before its first page. */
export async function signInTab(page: Page, session: Session) {
  await storeSession(page, session, { everyLoad: true, debug: true });
}

export const boardPath = (environmentUuid: string) => `/c/${COMPANY}/e/${environmentUuid}/k`;

export async function openBoard(page: Page, environmentUuid: string) {
  await page.goto(`${baseUrl()}${boardPath(environmentUuid)}`);
  await boardShown(page);
}

/** The board has drawn its first tile: a page just started, online or from the local database, may take long on a loaded machine. */
export async function boardShown(page: Page) {
  await expect(page.locator('[data-slot="card-tile"]').first()).toBeVisible({ timeout: 30_000 });
}

export const column = (page: Page, name: string) => page.locator(`[data-slot="board-column"][aria-label="${name}"]`);
export const tiles = (col: Locator) => col.locator('[data-slot="card-tile"]');
export const titlesIn = (col: Locator) => col.locator('[data-slot="tile-title"]').allInnerTexts();

async function box(locator: Locator) {
  const b = await locator.boundingBox();
  if (!b) throw new Error("the element has no box on screen");
  return b;
}

type Point = { x: number; y: number };

/** Resolves once nothing on the page has scrolled for a few frames (the board's auto-scroll has reached its end). */
async function scrollingSettled(page: Page) {
  await page.evaluate(
    () =>
      new Promise<void>((resolve) => {
        let quiet = 0;
        const scrolled = () => (quiet = 0);
        document.addEventListener("scroll", scrolled, true);
        const frame = () => {
          if (++quiet < 5) return requestAnimationFrame(frame);
          document.removeEventListener("scroll", scrolled, true);
          resolve();
        };
        requestAnimationFrame(frame);
      }),
  );
}

/**
 * Drags with the mouse as a person would: bring the source into view, press
 * on it, pass the 3 px that start a drag, then move in steps to the point and
 * release there. A point near the board's edge scrolls the board while the
 * card hovers there; given as a function, the point is taken again once that
 * scrolling has stopped, so the drop lands where it was aimed.
 */
export async function dragTo(page: Page, source: Locator, target: Point | (() => Promise<Point>)) {
  await source.scrollIntoViewIfNeeded();
  const aim = typeof target === "function" ? target : async () => target;
  const from = await box(source);
  const start = { x: from.x + from.width / 2, y: from.y + Math.min(20, from.height / 2) };
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x + 6, start.y + 6, { steps: 3 });
  let point = await aim();
  await page.mouse.move(point.x, point.y, { steps: 12 });
  if (typeof target === "function") {
    await scrollingSettled(page);
    point = await aim();
    await page.mouse.move(point.x, point.y, { steps: 2 });
  }
  // one more small move so the target under the pointer is settled before the drop
  await page.mouse.move(point.x + 1, point.y, { steps: 2 });
  await page.mouse.up();
}

/** The point on the space between tile index-1 and tile index of a column (before tile `index`). */
export async function gapBefore(col: Locator, index: number) {
  const list = tiles(col);
  const below = await box(list.nth(index));
  if (index === 0) return { x: below.x + below.width / 2, y: below.y - 2 };
  const above = await box(list.nth(index - 1));
  return { x: below.x + below.width / 2, y: (above.y + above.height + below.y) / 2 };
}

/** The point just below a column's last tile. */
export async function afterLast(col: Locator) {
  const list = tiles(col);
  const last = await box(list.nth((await list.count()) - 1));
  return { x: last.x + last.width / 2, y: last.y + last.height + 3 };
}
