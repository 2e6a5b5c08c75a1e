// The board data in Chromium against the stand-in: the board and column pages
// load eight cards a column and, with the service out of reach after a
// reload, come back from the local database; a column made offline and
// renamed twice reaches the service as one create and two renames, in order.
import { expect, test, type Page } from "@playwright/test";
import { companyCall, standInBase as baseUrl, storeSession } from "../support/demo-session";
import { companyPageShown } from "../support/page-shown";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";

interface LoggedRequest {
  method: string;
  path: string;
  status: number;
  replayed: boolean;
  body: Record<string, unknown> | null;
}
interface BoardColumn {
  id: number;
  name: string;
  cards: { data: { card: { title: string } }[]; total: number; last_page: number };
}
interface SeedEntry {
  fonte: string;
  alvo: number;
  resultado: string;
  detalhe?: Record<string, unknown>;
}

const call = companyCall;

const columnRequests = async () =>
  ((await call("GET", "/api/__test/card-requests")).data as LoggedRequest[]).filter((r) => r.path.startsWith("/api/pipeline") && r.method !== "GET");

async function signedIn() {
  const session = await call("POST", "/api/auth", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" });
  const boards = (await call("GET", "/api/environment/pipeline", session.token)).environment as { id: number; uuid: string; enterprise_id: number }[];
  const product = boards.find((b) => b.uuid === PRODUCT)!;
  return { session, product };
}

/** The environment's board route with the debug handle on; waits for the handle's board entries. */
async function open(page: Page, session: { token: string; user: unknown }) {
  await storeSession(page, session, { everyLoad: true, debug: true });
  await page.goto(`${baseUrl()}/c/${COMPANY}/e/${PRODUCT}/k`);
  await waitForHandle(page);
  await companyPageShown(page);
  await page.waitForLoadState("networkidle");
}

async function waitForHandle(page: Page) {
  await page.waitForFunction(() => (window as any).vornDb?.boardData !== undefined);
  const wired = await page.evaluate(() => ["seedLog", "seedSummary", "pipelineQueue"].every((k) => (window as any).vornDb[k] !== undefined));
  expect(wired, "the debug handle exposes the seed log, its summary and the column queue").toBe(true);
}

const seedLog = (page: Page) => page.evaluate(() => (window as any).vornDb.seedLog() as SeedEntry[]);

test.beforeEach(async () => {
  await call("POST", "/api/__test/reset");
  await call("DELETE", "/api/__test/card-requests");
});

test("the first eight cards of each column load, and show from the local database with the service out of reach", async ({ page }) => {
  const { session, product } = await signedIn();
  await open(page, session);

  const loaded = (await page.evaluate((env) => (window as any).vornDb.boardData.loadBoard(env), product.id)) as { pipelines: BoardColumn[] };
  expect(loaded.pipelines.map((c) => c.name)).toEqual(["Backlog", "Em progresso", "Revisão", "Concluído"]);
  expect(loaded.pipelines.map((c) => [c.cards.data.length, c.cards.total])).toEqual([
    [8, 16],
    [8, 9],
    [5, 5],
    [4, 4],
  ]);
  const backlog = loaded.pipelines[0]!;
  // every page of the busiest column
  const pages = (await page.evaluate(([env, column]) => (window as any).vornDb.boardData.loadColumn(env, column), [product.id, backlog.id] as const)) as {
    pages: { cards: unknown[] }[];
  };
  expect(pages.pages.map((p) => p.cards.length)).toEqual([8, 8]);
  // the write-back lands in the background
  await expect
    .poll(() => page.evaluate(() => (window as any).vornDb.stats() as Promise<Record<string, number>>))
    .toMatchObject({ pipelines: 4, cardPivots: 16 + 8 + 5 + 4 });

  // the service goes out of reach and the page starts again
  await page.context().route("**/api/**", (route) => route.abort("connectionrefused"));
  await page.reload();
  await waitForHandle(page);
  // the column first: the board's seed fills every column's first page too, so a column seeded after it finds its
  // page already cached
  await page.evaluate(
    async ([env, column]) => {
      await (window as any).vornDb.boardData.seedColumn(env, column);
      await (window as any).vornDb.boardData.seedBoard(env);
    },
    [product.id, backlog.id] as const,
  );

  const log = await seedLog(page);
  expect(log).toContainEqual(expect.objectContaining({ fonte: "board", alvo: product.id, resultado: "semeado", detalhe: { colunas: 4 } }));
  expect(log).toContainEqual(expect.objectContaining({ fonte: "coluna", alvo: backlog.id, resultado: "semeado", detalhe: { cards: 8, total: 16 } }));
  const summary = (await page.evaluate(() => (window as any).vornDb.seedSummary())) as Record<string, number>;
  expect(summary["board:semeado"]).toBeGreaterThanOrEqual(1);
  expect(summary["coluna:semeado"]).toBeGreaterThanOrEqual(1);

  const seeded = (await page.evaluate((env) => (window as any).vornDb.boardData.board(env), product.id)) as { pipelines: BoardColumn[] };
  expect(seeded.pipelines.map((c) => [c.name, c.cards.data.length, c.cards.total])).toEqual([
    ["Backlog", 8, 16],
    ["Em progresso", 8, 9],
    ["Revisão", 5, 5],
    ["Concluído", 4, 4],
  ]);
  expect(seeded.pipelines[0]!.cards.data[0]!.card.title).toBe("Mapear jornada de cadastro");
  const column = (await page.evaluate(([env, c]) => (window as any).vornDb.boardData.column(env, c), [product.id, backlog.id] as const)) as {
    pages: { cards: unknown[]; total: number; lastPage: number; hasMore: boolean }[];
  };
  expect(column.pages).toHaveLength(1);
  expect(column.pages[0]).toMatchObject({ total: 16, lastPage: 2, hasMore: true });
  expect(column.pages[0]!.cards).toHaveLength(8);
});

test("a column made offline and renamed twice reaches the service as one create and two renames, in order", async ({ page, context }) => {
  const { session, product } = await signedIn();
  await open(page, session);
  await page.evaluate((env) => (window as any).vornDb.boardData.loadBoard(env), product.id);

  await context.setOffline(true);
  const uuid = await page.evaluate(
    async ([env, company]) => {
      const db = (window as any).vornDb;
      const key = ["environment-board", env, 1, 8, "", "asc", "sort", null, null, null];
      // as the board shows a new column: a temporary id, its uuid, at the end
      const now = Date.now();
      const uuid = crypto.randomUUID();
      db.qc.setQueryData(key, (board: { pipelines: unknown[] }) => ({
        ...board,
        pipelines: [...board.pipelines, { id: now, uuid, client_key: now, is_optimistic: true, name: "Coluna sem rede", color: "#2563eb", photo: null, hide: 0, sort: now, cards: { data: [] } }],
      }));
      const q = db.pipelineQueue;
      void q.queueCreatePipeline("Coluna sem rede", company, env, "#2563eb", 0, null, uuid);
      // renamed before the service has it: the board knows it by its temporary id only
      void q.queueUpdatePipeline(now, "Primeiro nome", 4, company, env, "#2563eb", null);
      void q.queueUpdatePipeline(now, "Nome final", 4, company, env, "#2563eb", null);
      return uuid;
    },
    [product.id, product.enterprise_id] as const,
  );
  await expect.poll(async () => (await page.evaluate(() => (window as any).vornDb.queue() as Promise<{ entity: string }[]>)).filter((a) => a.entity === "pipelines").length).toBe(3);
  await page.evaluate(() => (window as any).vornDb.queueRun());
  expect(await columnRequests()).toEqual([]);

  await context.setOffline(false);
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  await expect
    .poll(async () => {
      await page.evaluate(() => (window as any).vornDb.queueRun());
      const actions = (await page.evaluate(() => (window as any).vornDb.queue())) as { entity: string; status: string; payload: { op: string } }[];
      return actions.filter((a) => a.entity === "pipelines").map((a) => `${a.payload.op}:${a.status}`);
    }, { timeout: 30_000 })
    .toEqual(["create:done", "update:done", "update:done"]);

  const sent = (await columnRequests()).filter((r) => !r.replayed);
  const created = (await call("GET", `/api/pipeline/get-all/${product.id}`, session.token)).pipelines.find((c: { uuid: string }) => c.uuid === uuid);
  expect(sent.map((r) => [r.method, r.path, r.status, r.body?.name])).toEqual([
    ["POST", "/api/pipeline", 201, "Coluna sem rede"],
    ["PUT", `/api/pipeline/${created.id}`, 200, "Primeiro nome"],
    ["PUT", `/api/pipeline/${created.id}`, 200, "Nome final"],
  ]);
  expect(created).toMatchObject({ name: "Nome final", sort: 4, color: "#2563eb" });
});
