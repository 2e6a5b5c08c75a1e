// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { toLocalRow } from "../core/db";
import { until, API, board, cardWorld, columnPages, entry, http, HttpResponse, newCard, serviceForSuite } from "./testkit/card-world";
import { CARD_IN_TRASH } from "./card-outbox";
import { TEMPORARY_PARENT } from "./card-queue";

const U = "0b7c6a52-3f1e-4d2a-9c8b-7a6f5e4d3c2b";
const service = serviceForSuite();

let world: ReturnType<typeof cardWorld>;
afterEach(() => world?.dispose());

const card42 = { id: 42, uuid: U, title: "old", priority: "Baixa", description: "", comments_count: 5 };
const boardKey = ["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null];
const otherBoardKey = ["environment-board", 1, 2, 8, "", "asc", "sort", null, null, null];
const columnKey = ["pipeline-cards-by-column", 1, 5, "", "asc", "sort", null, null, 8];

function cacheCard42() {
  world.client.setQueryData(boardKey, board([{ id: 5, entries: [entry(card42, 900)] }, { id: 6, entries: [entry(card42, 901)] }]));
  world.client.setQueryData(otherBoardKey, board([{ id: 5, entries: [entry(card42, 900)] }]));
  world.client.setQueryData(columnKey, columnPages([entry({ id: 7, uuid: "x" }, 1)], [entry(card42, 900)]));
  world.client.setQueryData(["cardDataV2", U], { card: card42 });
}

/** Every cached copy of card 42's field. */
function cachedValues(field: string): unknown[] {
  const data = [boardKey, otherBoardKey].map((k) => world.client.getQueryData<ReturnType<typeof board>>(k)!);
  const fromBoards = data.flatMap((b) => b.pipelines.flatMap((c) => c.cards.data as Array<{ card: Record<string, unknown> }>));
  const fromColumn = world.client.getQueryData<ReturnType<typeof columnPages>>(columnKey)!.pages.flatMap((p) => p.cards as Array<{ card: Record<string, unknown> }>);
  const details = world.client.getQueryData<{ card: Record<string, unknown> }>(["cardDataV2", U])!.card;
  return [...fromBoards, ...fromColumn].filter((e) => e.card.id === 42).map((e) => e.card[field]).concat(details[field]);
}

const allDone = () => until(async () => (await world.engine.listOpenActions()).length === 0, "queue drained");

describe("one chain per card", () => {
  it("sends updates, a status change and a label change in enqueue order on one chain, each with only its fields", async () => {
    world = cardWorld();
    await world.seedCard(card42);
    cacheCard42();
    service.use(
      http.put(`${API}/card/finish`, () => HttpResponse.json({ seq: 4 })),
      http.put(`${API}/card/42`, async ({ request }) => HttpResponse.json({ card: { id: 42, uuid: U, ...((await request.json()) as object) }, seq: 3 })),
      http.post(`${API}/label-card-active`, () => HttpResponse.json({ id: 300, seq: 5 })),
    );
    const q = world.store.cardQueue;
    const w = world.store.writes;
    const actions = [
      (await w.edit({ id: 42 }, { title: "one" })).action,
      (await w.edit({ uuid: U }, { priority: "Alta" })).action,
      (await w.edit({ id: 42 }, { description: "three" })).action,
      (await w.setStatus({ id: 42 }, { date_conclusion: "2026-12-17 10:00:00", progress: null })).action,
    ];
    const label = q.cardFieldViaQueue({ op: "label-add", cardId: 42, labelCardId: 7 });
    await expect(label).resolves.toMatchObject({ id: 300 });
    await allDone();

    expect(new Set(actions.map((a) => a.chainKey))).toEqual(new Set([`cards:${U}`]));
    expect((await service.settled()).map((r) => [r.method, r.path, r.body])).toEqual([
      ["PUT", "/card/42", { title: "one" }],
      ["PUT", "/card/42", { priority: "Alta" }],
      ["PUT", "/card/42", { description: "three" }],
      ["PUT", "/card/finish", { card_id: 42, date_conclusion: "2026-12-17 10:00:00", progress: null }],
      ["POST", "/label-card-active", { label_card_id: 7, card_id: 42, active: 1 }],
    ]);
    // each send carries its action's id, so the service can drop a repeat after a lost answer
    const keys = service.sent.map((r) => r.idempotencyKey);
    expect(keys.every((k) => typeof k === "string") && new Set(keys).size === 5).toBe(true);
    // the status change was not undone by the body edits around it; counters kept
    expect(cachedValues("date_conclusion")).toEqual(Array(5).fill("2026-12-17 10:00:00"));
    expect(cachedValues("comments_count")).toEqual(Array(5).fill(5));
    expect(world.engine.serverSeq.ultimoSeqVisto).toBe(5);
  });
});

describe("cards the page never held", () => {
  it("responsible and label changes name a card known only by its uuid (a private task's link) by that uuid", async () => {
    world = cardWorld();
    const other = "5d2c1b0a-9e8f-4a7b-8c6d-5e4f3a2b1c0d";
    service.use(
      http.post(`${API}/responsablecard`, () => HttpResponse.json({ seq: 6 })),
      http.post(`${API}/label-card-active`, () => HttpResponse.json({ seq: 7 })),
    );
    const q = world.store.cardQueue;
    await q.cardFieldViaQueue({ op: "responsable-add", cardId: other, userId: 3, enterpriseId: 1, role: "comment" });
    await q.cardFieldViaQueue({ op: "label-add", cardId: other, labelCardId: 9 });
    await allDone();
    expect((await service.settled()).map((r) => [r.method, r.path, r.body])).toEqual([
      ["POST", "/responsablecard", { card_id: other, user_id: 3, enterprise_id: 1, role: "comment" }],
      ["POST", "/label-card-active", { label_card_id: 9, card_id: other, active: 1 }],
    ]);
  });
});

describe("refusals", () => {
  it("a refused update puts back the local row and every cached copy, with the later change of its chain", async () => {
    world = cardWorld();
    await world.seedCard(card42);
    cacheCard42();
    const seenWhileSending: unknown[][] = [];
    let open!: () => void;
    const gate = new Promise<void>((resolve) => (open = resolve));
    service.use(
      http.put(`${API}/card/42`, async () => {
        await gate;
        seenWhileSending.push(cachedValues("title"));
        return HttpResponse.json({ message: "proibido" }, { status: 422 });
      }),
    );
    await world.store.writes.edit({ id: 42 }, { title: "new" });
    await world.store.writes.edit({ id: 42 }, { title: "newer" });
    open();
    await allDone();
    await until(async () => (await world.db.cards.where("serverId").equals(42).first())?.title === "old", "local row restored");

    expect(seenWhileSending).toEqual([Array(5).fill("newer")]);
    expect(service.sent).toHaveLength(1);
    expect(cachedValues("title")).toEqual(Array(5).fill("old"));
    const row = await world.db.cards.where("serverId").equals(42).first();
    expect(row).toMatchObject({ title: "old", dirty: 0, deleted: 0 });
    const statuses = (await world.engine.listAllActions()).map((a) => a.status);
    expect(statuses).toEqual(["failed", "canceled"]);
  });

  it("a change made while an earlier refusal is being undone puts back the service's value, not the refused one", async () => {
    world = cardWorld();
    await world.seedCard(card42);
    cacheCard42();
    service.use(http.put(`${API}/card/42`, () => HttpResponse.json({ message: "proibido" }, { status: 422 })));
    await world.store.writes.edit({ id: 42 }, { title: "new" });
    await until(async () => (await world.engine.listAllActions()).some((a) => a.status === "failed"), "first refused");
    await world.store.writes.edit({ id: 42 }, { title: "newer" });
    await allDone();
    await until(async () => (await world.engine.listAllActions()).filter((a) => a.status === "failed").length === 2, "both refused");
    await until(async () => (await world.db.cards.where("serverId").equals(42).first())?.title === "old", "local row restored");
    expect(cachedValues("title")).toEqual(Array(5).fill("old"));
  });

  it("a delete answers only once the service confirmed it; a refused one puts the row back", async () => {
    world = cardWorld();
    await world.seedCard(card42);
    let answer!: (r: Response) => void;
    service.use(http.delete(`${API}/card/42`, () => new Promise<Response>((resolve) => (answer = resolve))));
    let settled = false;
    const deleting = world.store.writes.remove({ id: 42 }, true).then((w) => w.answer).finally(() => (settled = true));
    await until(() => service.sent.length === 1, "delete sent");
    expect(settled).toBe(false);
    expect((await world.db.cards.where("serverId").equals(42).first())?.deleted).toBe(1);
    answer(HttpResponse.json({ message: "sem permissão" }, { status: 403 }));
    await expect(deleting).rejects.toThrow();
    await until(async () => (await world.db.cards.where("serverId").equals(42).first())?.deleted === 0, "row back");
    expect((await service.settled())[0]).toMatchObject({ method: "DELETE", path: "/card/42" });
  });
});

describe("creates", () => {
  const U2 = "6f1d2c3b-4a59-4e8d-b7c6-a5f4e3d2c1b0";
  const optimistic = { card_id: 1.5, card_pivot_id: 1.5, client_key: "ck-1.5", pipeline_id: 5, card: { id: 1.5, uuid: U2, title: "draft" } };

  it("adopts the card a 409 carries and sends the card's later changes with the service's id", async () => {
    world = cardWorld();
    world.client.setQueryData(boardKey, board([{ id: 5, entries: [optimistic] }]));
    service.use(
      http.post(`${API}/card`, () => HttpResponse.json({ data: { data: { card: { id: 77, uuid: U2, title: "draft" } } } }, { status: 409 })),
      http.put(`${API}/card/77`, () => HttpResponse.json({ seq: 9 })),
    );
    const creating = (await world.store.writes.create({ send: newCard({ uuid: U2, title: "draft", pipelineId: 5, top: true }) })).answer;
    const edit = (await world.store.writes.edit({ uuid: U2 }, { title: "final" })).action;
    await expect(creating).resolves.toEqual({ card: { id: 77, uuid: U2, title: "draft" }, needsRefetch: true });
    await allDone();

    expect(edit.dependsOn).toBeDefined();
    expect((await service.settled()).map((r) => [r.method, r.path])).toEqual([["POST", "/card"], ["PUT", "/card/77"]]);
    expect((await service.settled())[0]!.body).toMatchObject({ uuid: U2, pipeline_id: 5, environment_id: 1, parent_card_id: null, date_conclusion: null });
    const placed = world.client.getQueryData<ReturnType<typeof board>>(boardKey)!.pipelines[0]!.cards.data[0];
    expect(placed).toMatchObject({ card_id: 77, card: { id: 77, uuid: U2 } });
    expect(world.store.identities.idOf(U2)).toBe(77);
    await until(async () => (await world.db.cards.where("uuid").equals(U2).count()) === 1, "adopted card stored");
  });

  it("refuses a 409 whose card is in the trash and takes the optimistic card out", async () => {
    world = cardWorld();
    const shown = columnPages([entry({ id: 8, uuid: "y" }, 2)]);
    world.client.setQueryData(columnKey, shown);
    service.use(
      http.post(`${API}/card`, () =>
        HttpResponse.json({ data: { data: { card: { id: 77, uuid: U2, deleted_at: "2026-12-01 10:00:00" } } } }, { status: 409 }),
      ),
    );
    const place = () => world.client.setQueryData(columnKey, columnPages([optimistic, entry({ id: 8, uuid: "y" }, 2)]));
    const { answer } = await world.store.writes.create({ send: newCard({ uuid: U2, title: "draft", pipelineId: 5 }), keys: [columnKey], place });
    expect(world.client.getQueryData<ReturnType<typeof columnPages>>(columnKey)!.pages[0]!.cards).toHaveLength(2);
    await expect(answer).rejects.toThrow(CARD_IN_TRASH);
    expect(world.client.getQueryData(columnKey)).toEqual(shown);
  });

  it("a create under a parent known only by its temporary id is refused before anything is shown or queued", async () => {
    world = cardWorld();
    const shown = columnPages([entry({ id: 8, uuid: "y" }, 2)]);
    world.client.setQueryData(columnKey, shown);
    const place = () => world.client.setQueryData(columnKey, columnPages([optimistic, entry({ id: 8, uuid: "y" }, 2)]));
    await expect(world.store.writes.create({ send: newCard({ uuid: U2, title: "draft", pipelineId: 5, parentCardId: 1.5 }), keys: [columnKey], place })).rejects.toThrow(TEMPORARY_PARENT);
    expect(world.client.getQueryData(columnKey)).toEqual(shown);
    expect(await world.engine.listOpenActions()).toEqual([]);
  });

  it("an offline create stays pending until the service answers, and a child waits for its parent's id", async () => {
    let online = false;
    world = cardWorld({ online: () => online });
    service.use(http.post(`${API}/card`, () => HttpResponse.error()));
    let settled = false;
    const q = world.store.cardQueue;
    const parentAction = await q.enqueueCardCreate({ uuid: U2, title: "parent", pipelineId: 5 });
    const parent = q.answerOf(parentAction).finally(() => (settled = true));
    const child = q.enqueueCardCreate({ uuid: U, title: "child", parentCardId: U2, pipelineId: 5 });
    await until(async () => (await world.engine.listOpenActions()).some((a) => a.waitedForNetwork), "create put off");
    expect(settled).toBe(false);
    expect((await child).dependsOn).toBeDefined();

    online = true;
    service.use(
      http.post(`${API}/card`, async ({ request }) => {
        const body = (await request.json()) as { uuid: string };
        return HttpResponse.json({ card: { id: body.uuid === U2 ? 60 : 61, uuid: body.uuid }, card_pivot_id: 600, seq: 2 });
      }),
    );
    await world.engine.queueRun();
    await expect(parent).resolves.toMatchObject({ card: { id: 60 } });
    await allDone();
    const creates = (await service.settled()).filter((r) => (r.body as { uuid?: string }).uuid === U);
    expect(creates.map((r) => (r.body as { parent_card_id: unknown }).parent_card_id)).toEqual([60]);
  });

  it.each([[-12], [0], [1.5]])("never sends a temporary parent id (%s)", async (parentCardId) => {
    world = cardWorld();
    await expect(world.store.cardQueue.enqueueCardCreate({ title: "x", parentCardId })).rejects.toThrow(TEMPORARY_PARENT);
    expect(await world.engine.listOpenActions()).toEqual([]);
  });
});

describe("moves", () => {
  it("a card moved before its create answered is sent with the placement the service gave", async () => {
    world = cardWorld();
    const U3 = "3c2b1a09-8f7e-4d6c-9b5a-4f3e2d1c0b9a";
    service.use(
      http.post(`${API}/card`, () => HttpResponse.json({ card_id: 80, card_pivot_id: 800, pipeline_id: 5, card: { id: 80, uuid: U3 }, seq: 1 })),
      http.put(`${API}/card/order`, () => HttpResponse.json({ seq: 2 })),
    );
    await world.store.cardQueue.enqueueCardCreate({ uuid: U3, title: "t", pipelineId: 5, environmentId: 1 });
    await world.store.cardQueue.enqueueCardMove({ cardPivotId: 1.25, toPipelineId: 6, toPosition: 0, view: { sort_by: "sort" } }, U3);
    await allDone();
    expect((await service.settled()).map((r) => [r.path, r.body])).toEqual([
      ["/card", expect.objectContaining({ uuid: U3 })],
      ["/card/order", { pipeline_id: 6, to_position: 0, card_pivots_id: 800, sort_by: "sort" }],
    ]);
  });
});

describe("cards in a column made on the page", () => {
  it("wait for the column's service id and are sent with it", async () => {
    world = cardWorld();
    const COLUMN = "7d6c5b4a-3928-4716-a5b4-c3d2e1f0a9b8";
    const U4 = "1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d";
    service.use(http.post(`${API}/card`, () => HttpResponse.json({ card: { id: 90, uuid: U4 }, seq: 1 })));
    await world.store.cardQueue.enqueueCardCreate({ uuid: U4, title: "t", pipelineId: COLUMN, environmentId: 1 });
    await until(async () => (await world.engine.listOpenActions()).some((a) => a.waitedForNetwork), "create put off");
    expect(service.sent).toEqual([]);
    await world.db.pipelines.put(toLocalRow({ id: 33, uuid: COLUMN, environment_id: 1 }));
    await world.engine.queueRun();
    await allDone();
    expect((await service.settled()).map((r) => (r.body as { pipeline_id: unknown }).pipeline_id)).toEqual([33]);
  });
});

describe("card notes", () => {
  // this suite runs in node: a storage of its own stands in for the browser's
  const stored = new Map<string, string>();
  globalThis.localStorage = {
    getItem: (k: string) => stored.get(k) ?? null,
    setItem: (k: string, v: string) => void stored.set(k, v),
    clear: () => stored.clear(),
  } as unknown as Storage;
  /** The service's note 9: an edit must name the version it was made on. */
  function noteService(start: number) {
    let version = start;
    service.use(
      http.post(`${API}/note/9/update/card`, async ({ request }) => {
        const body = (await request.json()) as { base_version?: number };
        if (body.base_version !== version) return HttpResponse.json({ error: "version_conflict", current_version: version }, { status: 409 });
        return HttpResponse.json({ version: ++version });
      }),
    );
    return () => version;
  }
  const edit = (title: string, baseVersion: number) =>
    world.store.cardQueue.cardFieldViaQueue({ op: "note-update", cardId: 42, noteId: 9, title, description: "[]", baseVersion });

  it("edits queued on one version are sent each on the version the one before produced; a version made elsewhere still conflicts", async () => {
    localStorage.clear();
    world = cardWorld();
    await world.seedCard(card42);
    const version = noteService(3);
    await Promise.all([edit("one", 3), edit("two", 3), edit("three", 3)]);
    expect(service.sent.map((r) => (r.body as { base_version: number }).base_version)).toEqual([3, 4, 5]);
    expect(version()).toBe(6);

    // someone else's edit moves the note on: an edit made on the old version is refused, not forced through
    service.use(http.post(`${API}/note/9/update/card`, () => HttpResponse.json({ error: "version_conflict", current_version: 7 }, { status: 409 })));
    await expect(edit("four", 6)).rejects.toBeTruthy();
    expect((service.sent.at(-1)!.body as { base_version: number }).base_version).toBe(6);
  });

  it("the steps of earlier answers hold for the edits still queued after a reload", async () => {
    localStorage.clear();
    world = cardWorld();
    await world.seedCard(card42);
    noteService(3);
    await edit("before", 3);
    world.dispose();
    world = cardWorld();
    await world.seedCard(card42);
    await edit("after", 3);
    expect(service.sent.map((r) => (r.body as { base_version: number }).base_version)).toEqual([3, 4]);
  });
});

describe("a card whose create answered a page that is gone", () => {
  it("is found by its uuid at the service, and its changes go out under its id", async () => {
    world = cardWorld();
    service.use(
      http.get(`${API}/card/${U}`, () => HttpResponse.json({ card: { id: 42, uuid: U, title: "old" } })),
      http.put(`${API}/card/42`, async ({ request }) => HttpResponse.json({ card: { id: 42, uuid: U, ...((await request.json()) as object) } })),
    );
    // no row and no memory of the id: the create's answer was never noted here
    const { action } = await world.store.writes.edit({ uuid: U }, { title: "novo" });
    await allDone();
    expect((await world.engine.listAllActions()).find((a) => a.id === action.id)?.status).toBe("done");
    expect((await service.settled()).map((r) => [r.method, r.path])).toEqual([
      ["GET", `/card/${U}`],
      ["PUT", "/card/42"],
    ]);
  });
});

describe("moves of several cards", () => {
  type Move = (w: ReturnType<typeof cardWorld>, cardId: number, toPipelineId: number) => Promise<{ id: string; dependsOn?: string }>;
  const ways: [string, Move][] = [
    ["queued as moves", (w, cardId, toPipelineId) => w.store.cardQueue.enqueueCardMove({ cardId, cardPivotId: cardId, toPipelineId, toPosition: 0 }, cardId)],
    // the board's drop
    [
      "written through the write primitive",
      async (w, cardId, toPipelineId) =>
        (await w.store.writes.write({ card: { id: cardId }, send: { op: "move", cardId, cardPivotId: cardId, toPipelineId, toPosition: 0, view: {} } })).action,
    ],
  ];
  it.each(ways)("%s, into one column go out in the order they were made; a move into another column waits for none", async (_, move) => {
    world = cardWorld();
    const first = await move(world, 41, 6);
    const second = await move(world, 42, 6);
    const elsewhere = await move(world, 43, 7);
    expect(second.dependsOn).toBe(first.id);
    expect(first.dependsOn).toBeUndefined();
    expect(elsewhere.dependsOn).toBeUndefined();
  });
});
