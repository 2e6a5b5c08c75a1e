// What the list view's end-to-end tests share: a fresh signed-in stand-in,
// the product environment with its columns and fields, opening its list and
// finding its sections, rows and cells.
import { expect, type Locator, type Page } from "@playwright/test";
import { baseUrl, call, COMPANY, environmentOf, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab, type Session } from "../board/board-kit";

/** The stand-in back at its demo data, and a session of its owner. */
export async function freshSession(): Promise<Session> {
  await resetStandIn();
  return signIn();
}

export interface InputField {
  id: number;
  name: string;
  type: string;
  option_selects: { id: number; content: string }[];
}

/** The product environment as the service has it (its columns and custom fields), with the tab signed in. */
export async function productList(page: Page, session: Session) {
  const environment = await environmentOf(session.token, PRODUCT);
  const columns = await serviceColumns(session.token, environment.id);
  const fields = (await call("GET", `/api/inputs/${environment.id}`, session.token)).inputs as InputField[];
  await signInTab(page, session);
  return { environment, columns, fields };
}

export const listPath = (environmentUuid: string, query = "") => `/c/${COMPANY}/e/${environmentUuid}/list${query}`;

/** How long the list may take to come up after a navigation or a reload: signed-in start-up and the first pages take several seconds on 2 cores. */
export const LIST_LOAD_MS = 30_000;

export async function openList(page: Page, environmentUuid: string, query = "") {
  await page.goto(`${baseUrl()}${listPath(environmentUuid, query)}`);
  await expect(page.locator('[data-slot="list-section"]').first()).toBeVisible({ timeout: LIST_LOAD_MS });
}

export const section = (page: Page, name: string) => page.locator(`[data-slot="list-section"][aria-label="${name}"]`);
export const rows = (scope: Locator) => scope.locator('[data-slot="grid-row"][data-card-id]');
export const rowTitled = (scope: Locator | Page, title: string) => {
  const page = "goto" in scope ? scope : scope.page();
  return scope.locator('[data-slot="grid-row"]').filter({ has: page.locator('[data-slot="list-row-title"]', { hasText: title }) });
};
export const rowTitles = (scope: Locator) => scope.locator('[data-slot="list-row-title"]').allInnerTexts();
export const cellOf = (row: Locator, column: string) => row.locator(`[role="gridcell"][data-column-id="${column}"]`);

/**
 * Ticks a row's box, which shows while the pointer is over the row. The click
 * first scrolls the box into view, which can leave the resting pointer off the
 * row and the box hidden again: the pointer then goes back to it, as a
 * person's would.
 */
export async function tickRow(row: Locator) {
  const box = cellOf(row, "select").getByRole("checkbox", { name: "Selecionar linha" });
  await expect(async () => {
    await cellOf(row, "select").hover();
    await box.click({ timeout: 2_000 });
  }).toPass({ timeout: 20_000 });
}

/** Scrolls the list down until every section is drawn and no table has more to load. */
export async function loadWholeList(page: Page) {
  const area = page.locator('[data-slot="list-area"]');
  await expect
    .poll(
      async () => {
        await area.evaluate((el) => el.scrollBy({ top: el.clientHeight * 0.8 }));
        return (await page.locator('[data-slot="list-section-waiting"], [data-slot="list-rows-loading"]').count()) === 0 &&
          (await area.evaluate((el) => el.scrollTop + el.clientHeight >= el.scrollHeight - 2));
      },
      { timeout: LIST_LOAD_MS, intervals: [150] },
    )
    .toBe(true);
  await area.evaluate((el) => el.scrollTo({ top: 0 }));
}

/** Scrolls the list's area sideways to its start: the pinned title column covers what passes under it. */
export const scrollListToStart = (page: Page) => page.locator('[data-slot="list-area"]').evaluate((el) => el.scrollTo({ left: 0 }));

/** Scrolls a table's column into view: the grid draws only the columns in view sideways, its header all of them. */
export const showColumn = (table: Locator, column: string) => table.locator(`[data-slot="grid-header-cell"][data-column-id="${column}"]`).scrollIntoViewIfNeeded();
