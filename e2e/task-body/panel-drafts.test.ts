// The properties panel while the card changes elsewhere, in Chromium against
// the stand-in: a field nothing was typed into shows the newer value, and
// leaving it writes nothing back.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { call, column, openBoard, PRODUCT, requests, resetStandIn, serviceColumns, environmentOf, signIn, signInTab, tiles } from "../board/board-kit";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const panel = (page: Page) => page.locator('[data-slot="task-details"] [data-slot="card-body"]');

test.beforeEach(async () => {
  await resetStandIn();
});

test("an e-mail changed by another session shows in the open panel, and leaving the field sends nothing", async ({ page }) => {
  const session = await signIn();
  await signInTab(page, session);
  const board = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, board.id);
  const cardId = first!.links[0]!.card_id;
  await openBoard(page, PRODUCT);
  await tiles(column(page, first!.name)).filter({ hasText: first!.titles[0]! }).first().locator('[data-slot="tile-title"]').click();

  const email = panel(page).getByRole("textbox", { name: "E-mail" });
  await email.focus();
  const other = await signIn();
  await call("PUT", `/api/card/${cardId}`, other.token, { email: "nova@cliente.test" });
  await call("DELETE", "/api/__test/card-requests");
  // focused and untouched, the field follows the card
  await expect(email).toHaveValue("nova@cliente.test");
  await email.press("Tab");

  // a later edit travels on the card's one chain: an e-mail write from the Tab would arrive first
  const info = panel(page).locator('[data-row="description"]').getByRole("textbox");
  await info.fill("Cliente confirmou por telefone");
  await info.blur();
  const puts = async () => (await requests(`/api/card/${cardId}`)).filter((r) => r.method === "PUT").map((r) => r.body);
  await expect.poll(puts).toEqual([{ description: "Cliente confirmou por telefone" }]);
  await expect(email).toHaveValue("nova@cliente.test");
  const saved = (await call("GET", `/api/card/get-with-relatition/${cardId}`, session.token)).card;
  expect(saved.email).toBe("nova@cliente.test");
});
