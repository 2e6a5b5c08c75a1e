// The environment calendar in Chromium against the stand-in: due dates in the
// month grid, a card dragged to another day (the board's tile follows).
import { expect, test } from "@playwright/test";
import { dragTo, signInTab, column } from "../board/board-kit";
import {
  cardDueDate,
  dayCell,
  environmentOf,
  nextMonthDay,
  openCalendar,
  PRODUCT,
  serviceColumns,
  setDueDate,
  signIn,
  tileDayLabel,
  dayKey,
  call,
  type BoardRef,
  type Session,
} from "./calendar-kit";

test.use({ viewport: { width: 1400, height: 1100 } });
// a journey through the calendar, a drop and the board: on a loaded machine it outlasts the default 30 s
test.setTimeout(90_000);

let session: Session;
let environment: BoardRef;

test.beforeEach(async () => {
  await call("POST", "/api/__test/reset");
  session = await signIn();
  environment = await environmentOf(session.token, PRODUCT);
});

/** A card of the product board's first column with its column's name. */
async function someCard() {
  const [first] = await serviceColumns(session.token, environment.id);
  const link = first!.links[0]!;
  const card = (await call("GET", `/api/card/get-with-relatition/${link.card_id}`, session.token)).card;
  return { id: link.card_id, title: link.title, column: first!.name, uuid: card.uuid as string };
}

test("the month view shows due dates; a card dragged to another day gets that due date and the board tile's label follows", async ({ page }, info) => {
  const card = await someCard();
  const from = nextMonthDay(10);
  const to = nextMonthDay(17);
  await setDueDate(session, card.id, `${dayKey(from)} 00:00:00`);
  await signInTab(page, session);
  await openCalendar(page, environment.uuid);
  await page.getByRole("button", { name: "Próximo" }).click();
  const tile = dayCell(page, from).locator('[data-slot="calendar-event"]', { hasText: card.title });
  await expect(tile).toBeVisible();
  await page.screenshot({ path: info.outputPath("calendar-month.png"), fullPage: true });

  const target = await dayCell(page, to).boundingBox();
  await dragTo(page, tile, { x: target!.x + target!.width / 2, y: target!.y + target!.height / 2 });
  await expect(dayCell(page, to).locator('[data-slot="calendar-event"]', { hasText: card.title })).toBeVisible();
  await expect.poll(() => cardDueDate(session, card.uuid)).toBe(`${dayKey(to)} 00:00:00`);

  // the pointer leaves the dropped tile (its hover card closes) before the board's tab is pressed
  await page.mouse.move(5, 5);
  await page.getByRole("tab", { name: "Oportunidades" }).first().click();
  await expect(page).toHaveURL(/\/k(\?|$)/);
  const boardTile = column(page, card.column).locator('[data-slot="card-tile"]', { hasText: card.title });
  await expect(boardTile.locator('[data-slot="tile-due-date"]')).toContainText(tileDayLabel(to));
});

test("a recurring card is drawn from tomorrow on and its occurrences cannot be dragged", async ({ page }, info) => {
  const card = await someCard();
  const [first] = await serviceColumns(session.token, environment.id);
  await call("PUT", "/api/card/recurrent/config", session.token, {
    card_type: "card",
    card_id: card.id,
    frequency: "daily",
    interval: 1,
    quantity: 1,
    // today's run is already past, wherever the browser is
    time: "00:00",
    environment_id: environment.id,
    pipeline_id: first!.id,
  });
  const today = new Date();
  const tomorrow = new Date(today.getFullYear(), today.getMonth(), today.getDate() + 1);
  const later = new Date(today.getFullYear(), today.getMonth(), today.getDate() + 3);
  await signInTab(page, session);
  await openCalendar(page, environment.uuid);
  const occurrence = (d: Date) => dayCell(page, d).locator('[data-slot="calendar-event"][data-recurrent]', { hasText: card.title });
  await expect(occurrence(tomorrow)).toBeVisible();
  await expect(occurrence(today)).toHaveCount(0);
  await page.screenshot({ path: info.outputPath("calendar-recurring.png"), fullPage: true });

  const dueBefore = await cardDueDate(session, card.uuid);
  const target = await dayCell(page, later).boundingBox();
  await dragTo(page, occurrence(tomorrow), { x: target!.x + target!.width / 2, y: target!.y + target!.height - 8 });
  await expect(occurrence(tomorrow)).toBeVisible();
  expect(await cardDueDate(session, card.uuid)).toBe(dueBefore);
});

test.describe("on a small screen", () => {
  test.use({ viewport: { width: 390, height: 900 } });

  test("the month grid marks the days with cards and the agenda lists the chosen day's", async ({ page }, info) => {
    const card = await someCard();
    const today = new Date();
    await setDueDate(session, card.id, `${dayKey(today)} 14:30:00`);
    await signInTab(page, session);
    await openCalendar(page, environment.uuid);
    const agenda = page.locator('[data-slot="calendar-agenda"]');
    await expect(agenda.getByRole("button", { name: new RegExp(card.title) })).toContainText("14:30");
    await expect(dayCell(page, today).locator('[data-slot="day-mark"]')).toBeVisible();
    await page.screenshot({ path: info.outputPath("calendar-agenda.png"), fullPage: true });

    // a day without cards
    const other = new Date(today.getFullYear(), today.getMonth(), today.getDate() === 1 ? 2 : 1);
    await dayCell(page, other).click();
    await expect(agenda).toContainText("Nenhum evento neste dia");
  });
});

test("the week view draws a timed card as a block at its hour", async ({ page }, info) => {
  const card = await someCard();
  const today = new Date();
  await setDueDate(session, card.id, `${dayKey(today)} 10:00:00`);
  await signInTab(page, session);
  await openCalendar(page, environment.uuid);
  await page.locator('[data-slot="calendar-view-menu"]').click();
  await page.getByRole("menuitem", { name: "Semana" }).click();
  const tile = page.locator(".fc-timegrid-event").filter({ hasText: card.title });
  await expect(tile).toContainText("10:00");
  await page.screenshot({ path: info.outputPath("calendar-week.png"), fullPage: true });
});
