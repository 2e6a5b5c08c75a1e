// A card notification opens the card's task details; its row's menu opens
// only the menu; a card that is gone says so instead of opening nothing.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callStandInOk, companyApiAs as api, DEMO_COMPANY, standInBase as base, useDemoSession, type DemoSession } from "../support/demo-session";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const bell = (page: Page) => page.locator('[data-slot="app-top-bar"]').getByRole("button", { name: "Notificações", exact: true });
const panel = (page: Page) => page.getByRole("dialog", { name: "Notificações" });
const details = (page: Page) => page.locator('[data-slot="task-details"]');

test.beforeEach(async ({ request }) => {
  await request.post(`${base()}/api/__test/reset`);
});

async function cardNotice(owner: DemoSession, cardId: number) {
  const { body } = await api(owner, "GET", `/card/get-with-relatition/${cardId}`);
  const { id } = await callStandInOk("POST", "/api/__test/notifications", {
    body: { email: "owner@demo.vorn.test", enterprise_uuid: DEMO_COMPANY, notification_type: "card", card_id: cardId, context: { message: "Teste de abertura" } },
  });
  return { id: id as number, title: body.card.title as string, uuid: body.card.uuid as string };
}

test("a card notification opens the card's details, and closing them clears the address; the row's menu opens only the menu", async ({ page, context }) => {
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  const notice = await cardNotice(owner, 10);
  await page.goto(`/c/${DEMO_COMPANY}`);
  await bell(page).click();
  const row = panel(page).locator(`[data-notification-id="${notice.id}"]`);

  await row.getByRole("button", { name: "Mais opções" }).click();
  await expect(page.getByRole("menuitem", { name: "Abrir" })).toBeVisible();
  expect(new URL(page.url()).search).toBe("");
  await page.keyboard.press("Escape");

  await row.click();
  await expect(details(page).locator('[data-slot="task-details-title"]')).toHaveText(notice.title);
  await expect.poll(() => new URL(page.url()).searchParams.get("task_id")).toBe(notice.uuid);
  await page.keyboard.press("Escape");
  await expect(details(page)).toHaveCount(0);
  const after = new URL(page.url()).searchParams;
  expect([after.get("task_id"), after.get("open_task")]).toEqual([null, null]);
});

test("a notification about a card that is gone says so", async ({ page, context }) => {
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  const notice = await cardNotice(owner, 10);
  baseExpect((await api(owner, "DELETE", "/card/10?destroy=true")).status).toBe(200);
  await page.goto(`/c/${DEMO_COMPANY}`);
  await bell(page).click();
  await panel(page).locator(`[data-notification-id="${notice.id}"]`).click();
  await expect(page.locator("[data-sonner-toast]", { hasText: "Tarefa não encontrada." })).toBeVisible();
  await expect.poll(() => new URL(page.url()).searchParams.get("task_id")).toBeNull();
});
