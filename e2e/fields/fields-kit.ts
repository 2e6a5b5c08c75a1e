// Shared steps of the custom-field tests: the demo card that holds values, its details open.
import { expect, type Page } from "@playwright/test";
import { call, column, environmentOf, openBoard, PRODUCT, serviceColumns, tiles, type Session } from "../board/board-kit";

export interface DemoCard {
  id: number;
  uuid: string;
  title: string;
  column: string;
}

/** The cards of the board's third column by id: the first holds the demo values, the second a locked one. */
export async function demoCards(session: Session): Promise<DemoCard[]> {
  const board = await environmentOf(session.token, PRODUCT);
  const columns = await serviceColumns(session.token, board.id);
  const cards = columns.slice(2, 3).flatMap((c) => c.links.map((l) => ({ id: l.card_id, title: l.title, column: c.name })));
  const withUuid = await Promise.all(
    cards.map(async (c) => ({ ...c, uuid: ((await call("GET", `/api/card/get-with-relatition/${c.id}`, session.token)).card as { uuid: string }).uuid })),
  );
  return withUuid.filter((c) => c.title).sort((a, b) => a.id - b.id);
}

export const fieldRow = (page: Page, name: string) => page.locator(`[data-slot="task-details"] [data-slot="custom-field-row"][data-field="${name}"]`);

/** Opens the board and the card's details from its tile. */
export async function openCard(page: Page, card: DemoCard) {
  await openBoard(page, PRODUCT);
  await tiles(column(page, card.column)).filter({ hasText: card.title }).first().locator('[data-slot="tile-title"]').click();
  await expect(page.locator('[data-slot="task-details"] [data-slot="custom-field-rows"]')).toBeVisible({ timeout: 20_000 });
}

/** The card's values as the service keeps them. */
export async function serviceValues(session: Session, cardId: number) {
  return (await call("GET", `/api/inputs/find-by-card-id/${cardId}`, session.token)) as { content: any[]; files: any[] };
}
