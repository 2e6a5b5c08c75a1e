// Labels and responsible people reach the stand-in through the page's card
// outbox (driven here through the debug handle's card queue, the surface the
// page exposes while the board tiles and task details are being built): a
// label placed offline is sent once the page is back, and a responsible's
// role on a private task decides what that person's page may change.
import { expect, test, type Page } from "@playwright/test";
import { companyCall, standInBase as baseUrl, storeSession } from "../support/demo-session";
import { companyPageShown } from "../support/page-shown";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const PRIVATE_TASK = "3c4d5e6f-9001-4c00-8c00-000000009001";

type Session = { token: string; user: { id: number } };
type QueuedAction = { status: string; error?: string; payload: { op: string } };

const call = companyCall;

const signIn = (email: string): Promise<Session> => call("POST", "/api/auth", undefined, { email, password: "Demo1234" });

/** Signs in with the debug handle on and waits for the handle with the card queue. */
async function open(page: Page, session: Session) {
  await storeSession(page, session, { everyLoad: true, debug: true });
  await page.goto(`${baseUrl()}/c/${COMPANY}`);
  await page.waitForFunction(() => (window as any).vornDb?.cardQueue !== undefined);
  await companyPageShown(page);
  await page.waitForLoadState("networkidle");
}

const queue = (page: Page) => page.evaluate(() => (window as any).vornDb.queue() as Promise<QueuedAction[]>);

/** Queues a card field change without waiting for its answer (offline it waits for the network). */
const enqueueField = (page: Page, payload: Record<string, unknown>) =>
  page.evaluate((p) => {
    void (window as any).vornDb.cardQueue.cardFieldViaQueue(p).catch(() => undefined);
  }, payload);

/** Runs the outbox until every action has ended; answers "op:status" of each. */
async function settled(page: Page, count: number) {
  let states: string[] = [];
  await expect
    .poll(async () => {
      await page.evaluate(() => (window as any).vornDb.queueRun());
      const actions = await queue(page);
      // a failure carries its reason, so a refused action says why
      states = actions.map((a) => `${a.payload.op}:${a.status}${a.status === "failed" && a.error ? ` (${a.error})` : ""}`);
      return states.length === count && actions.every((a) => a.status === "done" || a.status === "failed");
    }, { timeout: 60_000 })
    .toBe(true);
  return states;
}

test.beforeEach(async () => {
  await call("POST", "/api/__test/reset");
});

test("a label placed offline reaches the card once the page is back", async ({ page, context }) => {
  const session = await signIn("member@demo.vorn.test");
  const boards = (await call("GET", "/api/environment/pipeline", session.token)).environment as { id: number; uuid: string }[];
  const product = boards.find((b) => b.uuid === PRODUCT)!;
  const labels = (await call("GET", `/api/labels-card/${product.id}`, session.token)).tags as { id: number; name: string }[];
  const label = labels.find((l) => l.name === "Cliente")!;
  const cardUuid = "3c4d5e6f-0002-4c00-8c00-000000000002";
  const before = (await call("GET", `/api/card/${cardUuid}`, session.token)).card;
  expect(before.label_cards_active.map((p: { label_card_id: number }) => p.label_card_id)).not.toContain(label.id);
  await open(page, session);

  await context.setOffline(true);
  await enqueueField(page, { op: "label-add", cardId: before.id, labelCardId: label.id });
  await expect.poll(async () => (await queue(page)).map((a) => `${a.payload.op}:${a.status}`)).toEqual(["label-add:pending"]);
  expect((await call("GET", `/api/card/${cardUuid}`, session.token)).card.label_cards_active).toEqual(before.label_cards_active);

  await context.setOffline(false);
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  expect(await settled(page, 1)).toEqual(["label-add:done"]);
  const after = (await call("GET", `/api/card/${cardUuid}`, session.token)).card;
  expect(after.label_cards_active.filter((p: { label_card_id: number }) => p.label_card_id === label.id)).toEqual([
    expect.objectContaining({ label_card: { id: label.id, name: "Cliente", color: "#388e3c" }, active: 1 }),
  ]);
});

test("a responsible added with a role on a private task can do only what the role allows", async ({ page, browser }) => {
  const owner = await signIn("owner@demo.vorn.test");
  const manager = await signIn("manager@demo.vorn.test");
  const companyId = (await call("GET", `/api/enterprise/${COMPANY}/uuid`, owner.token)).enterprise.id as number;
  // the private task is named by its uuid; the outbox finds its id when sending
  await open(page, owner);
  await enqueueField(page, { op: "responsable-add", cardId: PRIVATE_TASK, userId: manager.user.id, enterpriseId: companyId, role: "comment" });
  expect(await settled(page, 1)).toEqual(["responsable-add:done"]);

  // the manager's own page: adding someone to the task needs edit_content, which "comment" is not
  const managerPage = await (await browser.newContext()).newPage();
  await open(managerPage, manager);
  await enqueueField(managerPage, { op: "responsable-add", cardId: PRIVATE_TASK, userId: manager.user.id, enterpriseId: companyId, role: "edit_content" });
  expect(await settled(managerPage, 1)).toEqual(["responsable-add:failed (Você não tem permissão para esta ação nesta tarefa.)"]);
  expect((await queue(managerPage))[0]!.error).toContain("permissão");

  // once the owner gives edit_content, the same change from the manager's page goes through
  await call("PATCH", `/api/responsablecard/${PRIVATE_TASK}/user/${manager.user.id}`, owner.token, { role: "edit_content" });
  const people = (await call("GET", `/api/enterprise/all-users/${companyId}`, owner.token)).users as { user: { id: number; email: string } }[];
  const member = people.find((u) => u.user.email === "member@demo.vorn.test")!.user;
  await enqueueField(managerPage, { op: "responsable-remove", cardId: PRIVATE_TASK, userId: member.id });
  expect(await settled(managerPage, 2)).toEqual(["responsable-add:failed (Você não tem permissão para esta ação nesta tarefa.)", "responsable-remove:done"]);
});
