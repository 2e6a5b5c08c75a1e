// Card changes made offline in Chromium reach the stand-in through the page's
// outbox once the page is back: the create, both renames and the completion,
// each once and in order, with a reload between the changes and their send.
import { expect, test, type Page } from "@playwright/test";
import { companyCall, standInBase as baseUrl, storeSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";

interface LoggedRequest {
  method: string;
  path: string;
  idempotency_key: string | null;
  status: number;
  replayed: boolean;
  body: Record<string, unknown> | null;
}

const call = companyCall;

const cardRequests = async () => ((await call("GET", "/api/__test/card-requests")).data as LoggedRequest[]).filter((r) => r.path.startsWith("/api/card"));

/** Signs in with the debug handle on and waits for the handle with the card queue. */
async function open(page: Page, session: { token: string; user: unknown }) {
  await storeSession(page, session, { everyLoad: true, debug: true });
  await page.goto(`${baseUrl()}/c/${COMPANY}`);
  await page.waitForFunction(() => (window as any).vornDb !== undefined);
  const wired = await page.evaluate(() => (window as any).vornDb.cardQueue !== undefined);
  expect(wired, "the page's start-up exposes the card queue on the debug handle").toBe(true);
  // the company checks of the first screen are done before the network goes
  await page.waitForLoadState("networkidle");
}

const queue = (page: Page) =>
  page.evaluate(() => (window as any).vornDb.queue() as Promise<{ status: string; error?: string; payload: { op: string } }[]>);

test.beforeEach(async () => {
  await call("POST", "/api/__test/reset");
  await call("DELETE", "/api/__test/card-requests");
});

test("a card made, renamed twice and completed offline reaches the service once each, in order, across a reload", async ({ page, context }) => {
  // a send left in doubt by the reload is retried only after its lease runs out
  test.setTimeout(120_000);
  const session = await call("POST", "/api/auth", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" });
  const boards = (await call("GET", "/api/environment/pipeline", session.token)).environment as { id: number; uuid: string; pipelines: { id: number }[] }[];
  const product = boards.find((b) => b.uuid === PRODUCT)!;
  const column = product.pipelines[0]!.id;
  await open(page, session);

  await context.setOffline(true);
  const uuid = await page.evaluate(
    async ([pipelineId, environmentId]) => {
      const cards = (window as any).vornDb.cardQueue;
      const uuid = crypto.randomUUID();
      await cards.enqueueCardCreate({ uuid, title: "Feito sem rede", pipelineId, environmentId, responsables: [], dueDate: null });
      await cards.editCard({ uuid }, { title: "Primeiro nome" });
      await cards.editCard({ uuid }, { title: "Nome final" });
      await cards.setCardStatus({ uuid }, { date_conclusion: "2026-03-02 15:00:00", progress: null });
      await (window as any).vornDb.queueRun();
      return uuid;
    },
    [column, product.id] as const,
  );
  expect((await queue(page)).filter((a) => a.status === "pending")).toHaveLength(4);
  expect(await cardRequests()).toEqual([]);

  // Back online the page is reloaded, perhaps in the middle of a send: the start-up run sends what is kept
  // (a send left in doubt waits for its lease, then goes again under the same key).
  await context.setOffline(false);
  await page.reload();
  await page.waitForFunction(() => (window as any).vornDb !== undefined);
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  await expect
    .poll(async () => {
      await page.evaluate(() => (window as any).vornDb.queueRun());
      return (await queue(page)).map((a) => `${a.payload.op}:${a.status}${a.error ? ` (${a.error})` : ""}`);
    }, { timeout: 60_000 })
    .toEqual(["create:done", "update:done", "update:done", "status:done"]);

  // the writes only: a change whose card id the page had not noted yet reads the card by its uuid first
  const applied = (await cardRequests()).filter((r) => r.status < 300 && !r.replayed && r.method !== "GET");
  expect(applied[0]).toMatchObject({ method: "POST", path: "/api/card", body: { uuid, title: "Feito sem rede", pipeline_id: column } });
  const cardId = (await call("GET", `/api/card/${uuid}`, session.token)).card.id as number;
  expect(applied.map((r) => [r.method, r.path.split("?")[0], r.body?.title ?? r.body?.date_conclusion])).toEqual([
    ["POST", "/api/card", "Feito sem rede"],
    ["PUT", `/api/card/${cardId}`, "Primeiro nome"],
    ["PUT", `/api/card/${cardId}`, "Nome final"],
    ["PUT", "/api/card/finish", "2026-03-02 15:00:00"],
  ]);
  // each change was applied under its own key, once
  expect(new Set(applied.map((r) => r.idempotency_key)).size).toBe(4);
  expect(applied.every((r) => r.idempotency_key)).toBe(true);

  const { card } = await call("GET", `/api/card/${uuid}`, session.token);
  expect(card).toMatchObject({ title: "Nome final", date_conclusion: "2026-03-02 15:00:00" });
  expect((card.card_pivots as { pipeline_id: number }[]).map((p) => p.pipeline_id)).toEqual([column]);
});
