// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it, vi } from "vitest";
import { QueryClient } from "@tanstack/react-query";
import { API, board, cardWorld, columnPages, entry, http, HttpResponse, serviceForSuite, until } from "../testkit/card-world";
import { createCardCreator, type CreateCardRequest } from "./create-card";
import { placeInColumnList, realIdsOf, temporaryCardId } from "./optimistic-entry";
import { quickAddRequest } from "./quick-add";
import type { PendingAction } from "../../outbox";
import { CardWrites, type CardWriteDeps } from "../card-write";

const boardKey = ["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null];
const searchKey = ["environment-board", 1, 1, 8, "bug", "asc", "sort", null, null, null];
const columnKey = ["pipeline-cards-by-column", 1, 5, "", "asc", "sort", null, null, 8];
const U1 = "7d1f0e2a-4b3c-4d5e-8f6a-0b1c2d3e4f50";
const U2 = "7d1f0e2a-4b3c-4d5e-8f6a-0b1c2d3e4f51";

type Entry = { card_id: unknown; card_pivot_id: unknown; card: { id: unknown; uuid: string; title: string } };
const boardColumn = (client: QueryClient, key: unknown[] = boardKey, column = 0) =>
  client.getQueryData<{ pipelines: Array<{ id: number; cards: { data: Entry[]; total: number } }> }>(key)!.pipelines[column]!.cards;
const listPages = (client: QueryClient) => client.getQueryData<{ pages: Array<{ cards: Entry[]; total: number }> }>(columnKey)!.pages;

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

function setup(options: { online?: boolean; clock?: number[] } = {}) {
  const client = new QueryClient();
  const sends: Array<{ payload: Record<string, unknown>; answer: ReturnType<typeof deferred<unknown>> }> = [];
  const clock = [...(options.clock ?? [1000, 2000, 3000])];
  let uuids = [U1, U2];
  // the write primitive over a queue that hands each create to the test
  const writes = new CardWrites({
    client,
    queue: {
      enqueueCardCreate: async (payload: Record<string, unknown>) => {
        const answer = deferred<unknown>();
        sends.push({ payload, answer });
        return { id: `a${sends.length}`, seq: sends.length, chainKey: `cards:${String(payload.uuid)}`, answer: answer.promise } as unknown as PendingAction;
      },
      answerOf: (action: PendingAction) => (action as unknown as { answer: Promise<unknown> }).answer,
    },
  } as unknown as CardWriteDeps);
  const create = createCardCreator({
    client,
    writes,
    isOnline: () => options.online ?? true,
    now: () => clock.shift() ?? 9000,
    random: () => 0.25,
    makeUuid: () => {
      const [next, ...rest] = uuids;
      uuids = rest;
      return next!;
    },
  });
  client.setQueryData(boardKey, board([{ id: 5, entries: [entry({ id: 10, uuid: "u-10", title: "old" }, 100)] }, { id: 6, entries: [] }]));
  client.setQueryData(columnKey, columnPages([entry({ id: 10, uuid: "u-10", title: "old" }, 100)], [entry({ id: 11, uuid: "u-11" }, 101)]));
  return { client, sends, create };
}

const request = (extra: Partial<CreateCardRequest> = {}): CreateCardRequest => ({
  nameTask: "Nova",
  environment_id: 1,
  pipeline_id_selected: 5,
  top: true,
  environmentName: "Produto",
  pipelineMeta: { name: "A fazer", color: "#f00" },
  ...extra,
});

const flush = () => new Promise((r) => setTimeout(r, 0));

describe("optimistic placement", () => {
  it("shows a card added at the top first in the board and in the first column page, and seeds its details", async () => {
    const { client, create } = setup();
    const inserted = vi.fn();
    void create(request({ onOptimisticInsert: inserted }));
    await flush();
    const T = temporaryCardId(1000, () => 0.25);
    expect(boardColumn(client).data.map((e) => e.card.title)).toEqual(["Nova", "old"]);
    expect(boardColumn(client).total).toBe(2);
    expect(boardColumn(client).data[0]).toMatchObject({ card_id: T, card_pivot_id: T, client_key: `ck-${T}`, card: { uuid: U1, date_conclusion: null } });
    expect(listPages(client)[0]!.cards.map((e) => e.card.title)).toEqual(["Nova", "old"]);
    expect(listPages(client).map((p) => p.total)).toEqual([3, 3]);
    expect(boardColumn(client, boardKey, 1).data).toEqual([]);
    // a search shows only what the service finds
    expect(client.getQueryData(searchKey)).toBeUndefined();
    expect(client.getQueryData<{ card: { title: string } }>(["cardDataV2", U1])!.card.title).toBe("Nova");
    expect(client.getQueryState(["cardDataV2", U1])!.dataUpdatedAt).toBe(0);
    expect(inserted).toHaveBeenCalledWith(expect.objectContaining({ card_id: T }), T, true);
  });

  it.each([
    ["online", true, ["old"], ["old"]],
    ["offline", false, ["old", "Nova"], ["old", "Nova"]],
  ])("a bottom add to a column with more pages while %s", async (_, online, boardTitles, lastPageTitles) => {
    const { client, create } = setup({ online });
    const withMore = board([{ id: 5, entries: [entry({ id: 10, uuid: "u-10", title: "old" }, 100)] }]);
    withMore.pipelines[0]!.cards.has_more = true;
    client.setQueryData(boardKey, withMore);
    const list = columnPages([entry({ id: 10, uuid: "u-10", title: "old" }, 100)]);
    (list.pages[0] as Record<string, unknown>).hasMore = true;
    client.setQueryData(columnKey, list);
    void create(request({ top: false }));
    await flush();
    expect(boardColumn(client).data.map((e) => e.card.title)).toEqual(boardTitles);
    expect(listPages(client)[0]!.cards.map((e) => e.card.title)).toEqual(lastPageTitles);
  });

  it("changes a single-page column list only while it shows page 1", () => {
    const one = { cards: [], currentPage: 1, total: 0, hasMore: false };
    const two = { ...one, currentPage: 2 };
    expect(placeInColumnList(one, { card_id: 1.5 }, { top: false, online: true })).toMatchObject({ inserted: true, data: { cards: [{ card_id: 1.5 }], total: 1 } });
    expect(placeInColumnList(two, { card_id: 1.5 }, { top: false, online: true })).toEqual({ inserted: false, data: two });
  });
});

describe("quick add", () => {
  const COLUMN_UUID = "c01c01c0-0000-4000-8000-000000000001";

  it("adds at the bottom of a column still being created and names that column by its uuid to the outbox", async () => {
    const { client, create, sends } = setup();
    client.setQueryData(boardKey, { pipelines: [{ id: 77.5, client_key: "ck-77.5", uuid: COLUMN_UUID, is_optimistic: true, cards: { data: [], total: 0, current_page: 1, last_page: 1 } }] });
    const request = quickAddRequest({
      title: "  Rápida ",
      column: { id: 77.5, uuid: COLUMN_UUID, name: "Nova coluna", color: "#0f0", is_optimistic: true },
      environment: { id: 1, name: "Produto" },
      userId: 3,
    });
    void create(request);
    await until(() => sends.length === 1);
    expect(boardColumn(client).data.map((e) => e.card.title)).toEqual(["Rápida"]);
    expect(sends[0]!.payload).toMatchObject({ pipelineId: COLUMN_UUID, environmentId: 1, title: "Rápida", top: false });
  });

  it("names a column the service knows by its id", () => {
    expect(quickAddRequest({ title: "x", column: { id: 5 }, environment: { id: 1 }, userId: null, top: true })).not.toHaveProperty("pipelineUuid");
  });
});

describe("the service's answer", () => {
  it("gives two creates in a row two temporary ids, each replaced by its own real ids", async () => {
    const { client, create, sends } = setup();
    const success = vi.fn();
    const first = create(request({ nameTask: "A", onOptimisticSuccess: success }));
    const second = create(request({ nameTask: "B" }));
    await until(() => sends.length === 2);
    const temps = boardColumn(client).data.slice(0, 2).map((e) => e.card_id);
    expect(new Set(temps).size).toBe(2);
    expect(temps.every((t) => !Number.isInteger(t))).toBe(true);

    sends[1]!.answer.resolve({ card: { card_id: 502, card_pivot_id: 902, card: { id: 502, uuid: U2, title: "B" } }, card_id: 502, card_pivot_id: 902 });
    sends[0]!.answer.resolve({ card: { id: 501, uuid: U1, title: "A" }, card_id: 501, card_pivot_id: 901 });
    await Promise.all([first, second]);

    expect(boardColumn(client).data.map((e) => [e.card.title, e.card_id, e.card_pivot_id, e.card.id])).toEqual([
      ["B", 502, 902, 502],
      ["A", 501, 901, 501],
      ["old", 10, 100, 10],
    ]);
    expect(listPages(client)[0]!.cards.map((e) => e.card_id)).toEqual([502, 501, 10]);
    expect(success).toHaveBeenCalledWith(temps[1], expect.objectContaining({ cardId: 501, cardPivotId: 901 }), true);
  });

  it.each([
    ["the answer's link id", { card: { id: 7, uuid: U1 }, card_id: 7, card_pivot_id: 70 }, { cardId: 7, cardPivotId: 70 }],
    ["the card id when no link id is numeric", { card: { id: 7, uuid: U1 }, card_pivot_id: "x" }, { cardId: 7, cardPivotId: 7 }],
    ["the inner card's id under a column entry", { card: { card: { id: 8, uuid: U1 }, pivot_id: 80 } }, { cardId: 8, cardPivotId: 80 }],
  ])("takes %s", (_, answer, ids) => {
    expect(realIdsOf(answer, 1.5)).toMatchObject(ids);
  });

  it("keeps the temporary id when the answer has no numeric id at all", () => {
    expect(realIdsOf({ card: null }, 1.5)).toMatchObject({ cardId: 1.5, cardPivotId: 1.5 });
  });

  it("creates a subtask in no column: nothing is inserted and the outbox gets no column and the parent", async () => {
    const { client, create, sends } = setup();
    const before = client.getQueryData(boardKey);
    const done = create({ nameTask: "Sub", environment_id: 1, parent_card_id: 10, top: true, due_date: "2026-12-20 09:00:00" });
    await until(() => sends.length === 1);
    expect(client.getQueryData(boardKey)).toBe(before);
    expect(sends[0]!.payload).toMatchObject({ pipelineId: null, environmentId: 1, parentCardId: 10, dueDate: "2026-12-20 09:00:00", top: true });
    expect(sends[0]!.payload).not.toHaveProperty("dateConclusion");
    sends[0]!.answer.resolve({ card: { id: 12, uuid: U1 } });
    await done;
  });
});

describe("through the outbox", () => {
  const service = serviceForSuite();
  let world: ReturnType<typeof cardWorld>;
  afterEach(() => world?.dispose());

  it("shows a card created offline at once and gives it the real ids once the service has it", async () => {
    let online = false;
    world = cardWorld({ online: () => online });
    world.client.setQueryData(boardKey, board([{ id: 5, entries: [] }]));
    service.use(
      http.post(`${API}/card`, async ({ request }) => {
        const body = (await request.json()) as { uuid: string; title: string };
        return HttpResponse.json(
          { card: { card_id: 900, card_pivot_id: 901, pipeline_id: 5, card: { id: 900, uuid: body.uuid, title: body.title } }, card_id: 900, card_pivot_id: 901, seq: 1 },
          { status: 201 },
        );
      }),
    );
    const create = createCardCreator({
      client: world.client,
      writes: world.store.writes,
      isOnline: () => online,
    });
    const done = create(request({ nameTask: "Sem rede" }));
    await until(() => boardColumn(world.client).data.length === 1, "the card shows");
    expect(boardColumn(world.client).data[0]).toMatchObject({ card: { title: "Sem rede" } });
    expect(Number.isInteger(boardColumn(world.client).data[0]!.card_id)).toBe(false);
    expect(service.sent).toEqual([]);

    online = true;
    await world.engine.queueRun();
    await done;
    expect(boardColumn(world.client).data.map((e) => [e.card_id, e.card_pivot_id, e.card.id, e.card.title])).toEqual([[900, 901, 900, "Sem rede"]]);
    expect((await service.settled()).map((r) => [r.method, r.path])).toEqual([["POST", "/card"]]);
  });

  it("takes out only its own entry when the create is refused, and the other create goes on", async () => {
    world = cardWorld();
    world.client.setQueryData(boardKey, board([{ id: 5, entries: [entry({ id: 10, uuid: "u-10", title: "old" }, 100)] }]));
    world.client.setQueryData(columnKey, columnPages([entry({ id: 10, uuid: "u-10", title: "old" }, 100)]));
    service.use(
      http.post(`${API}/card`, async ({ request }) => {
        const body = (await request.json()) as { uuid: string; title: string };
        if (body.title === "A") return HttpResponse.json({ message: "recusado" }, { status: 422 });
        return HttpResponse.json({ card: { card_id: 902, card_pivot_id: 903, pipeline_id: 5, card: { id: 902, uuid: body.uuid, title: body.title } }, card_id: 902, card_pivot_id: 903 });
      }),
    );
    const create = createCardCreator({ client: world.client, writes: world.store.writes, isOnline: () => true, makeUuid: (() => { const u = [U1, U2]; return () => u.shift()!; })() });
    const error = vi.fn();
    const refused = create(request({ nameTask: "A", onOptimisticError: error }));
    const other = create(request({ nameTask: "B" }));
    await expect(refused).rejects.toBeDefined();
    await other;
    expect(boardColumn(world.client).data.map((e) => [e.card.title, e.card_id])).toEqual([["B", 902], ["old", 10]]);
    expect(boardColumn(world.client).total).toBe(2);
    expect(listPages(world.client)[0]!.cards.map((e) => e.card.title)).toEqual(["B", "old"]);
    expect(listPages(world.client)[0]!.total).toBe(2);
    expect(world.client.getQueryData(["cardDataV2", U1])).toBeUndefined();
    expect(error).toHaveBeenCalledTimes(1);
  });
});
