// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { stripLocalFields } from "../core/db";
import { until, API, board, cardWorld, columnPages, entry, http, HttpResponse, serviceForSuite } from "./testkit/card-world";
import { createCardCreator } from "./create/create-card";

const U = "0b7c6a52-3f1e-4d2a-9c8b-7a6f5e4d3c2b";
const service = serviceForSuite();

let world: ReturnType<typeof cardWorld>;
afterEach(() => world?.dispose());

const card42 = { id: 42, uuid: U, title: "one", due_date: null, date_conclusion: null, progress: null, label_cards_active: [{ id: 70, label_card_id: 3 }] };
const other = { id: 7, uuid: "5d2c1b0a-9e8f-4a7b-8c6d-5e4f3a2b1c0d", title: "other" };
const boardKey = ["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null];
const fromKey = ["pipeline-cards-by-column", 1, 5, "", "asc", "sort", null, null, 8];
const toKey = ["pipeline-cards-by-column", 1, 6, "", "asc", "sort", null, null, 8];

function cacheBoard() {
  world.client.setQueryData(boardKey, board([{ id: 5, entries: [entry(card42, 900), entry(other, 901)] }, { id: 6, entries: [entry(other, 902, { pipeline_id: 6 })] }]));
  world.client.setQueryData(fromKey, columnPages([entry(card42, 900), entry(other, 901)]));
  world.client.setQueryData(toKey, columnPages([entry(other, 902, { pipeline_id: 6 })]));
  world.client.setQueryData(["cardDataV2", U], { card: card42 });
}

/** Every cached query's data, by key. */
const cached = () => world.client.getQueryCache().getAll().map((q) => [q.queryKey, q.state.data]);
const row42 = async () => stripLocalFields((await world.db.cards.where("serverId").equals(42).first())!);
/** The card ids of a column in the board answer and in its column list. */
function columnIds(column: number): { board: unknown[]; list: unknown[] } {
  const data = world.client.getQueryData<ReturnType<typeof board>>(boardKey)!;
  const list = world.client.getQueryData<ReturnType<typeof columnPages>>(column === 5 ? fromKey : toKey)!;
  const ids = (entries: unknown[]) => (entries as Array<{ card_id: unknown }>).map((e) => e.card_id);
  return { board: ids(data.pipelines.find((c) => c.id === column)!.cards.data), list: ids(list.pages.flatMap((p) => p.cards)) };
}

describe("the card write primitive", () => {
  it("sends a status, a due date, a label and a move of one card in order on one chain; a refused second puts everything back exactly", async () => {
    world = cardWorld();
    await world.seedCard(card42);
    cacheBoard();
    let open!: () => void;
    const gate = new Promise<void>((resolve) => (open = resolve));
    service.use(
      http.put(`${API}/card/finish`, async () => (await gate, HttpResponse.json({ seq: 4 }))),
      http.put(`${API}/card/42/subtask/update-dates`, () => HttpResponse.json({ message: "proibido" }, { status: 422 })),
      http.post(`${API}/label-card-active`, () => HttpResponse.json({ id: 300 })),
      http.put(`${API}/card/order`, () => HttpResponse.json({ card: card42, to: { view_position: 0 } })),
    );
    const { writes, caches } = world.store;
    const status = await writes.write({
      card: { id: 42 },
      patch: { date_conclusion: "2026-12-17 10:00:00", progress: null },
      send: { op: "status", cardId: 42, dateConclusion: "2026-12-17 10:00:00", progress: null },
    });
    const before = { caches: cached(), row: await row42() };

    const dueDate = await writes.write({ card: { id: 42 }, patch: { due_date: "2026-12-24" }, send: { op: "due-date", cardId: 42, dueDate: "2026-12-24" } });
    const label = await writes.write({
      card: { uuid: U },
      patch: (card) => ({ label_cards_active: [...(card.label_cards_active ?? []), { id: -1, label_card_id: 9 }] }),
      send: { op: "label-add", cardId: 42, labelCardId: 9 },
    });
    const move = await writes.write({
      card: { id: 42 },
      send: { op: "move", cardId: 42, cardPivotId: 900, toPipelineId: 6, toPosition: 0, view: {} },
      place: () => caches.placeEntry({ pivotIds: [900], toPipelineId: 6, position: 0 }),
    });
    // everything the four writes show at once, before the service has seen any of them
    expect(columnIds(6)).toEqual({ board: [42, 7], list: [42, 7] });
    expect(await row42()).toMatchObject({ due_date: "2026-12-24", label_cards_active: [{ id: 70 }, { id: -1 }] });

    open();
    await expect(status.answer).resolves.toMatchObject({ seq: 4 });
    await expect(dueDate.answer).rejects.toBeDefined();
    await expect(label.answer).rejects.toBeDefined();
    await expect(move.answer).rejects.toBeDefined();
    await until(async () => (await row42()).due_date === null, "local row restored");

    const actions = [status, dueDate, label, move].map((w) => w.action);
    expect(new Set(actions.map((a) => a.chainKey))).toEqual(new Set([`cards:${U}`]));
    expect((await world.engine.listAllActions()).map((a) => [a.payload.op, a.status])).toEqual([
      ["status", "done"],
      ["due-date", "failed"],
      ["label-add", "canceled"],
      ["move", "canceled"],
    ]);
    expect(service.sent.map((r) => r.path)).toEqual(["/card/finish", "/card/42/subtask/update-dates"]);
    expect(cached()).toEqual(before.caches);
    expect(await row42()).toEqual(before.row);
    expect((await world.db.cards.where("serverId").equals(42).first())?.dirty).toBe(0);
  });

  it("a move replayed from the stored queue (no write held) settles every cached list of its card", async () => {
    world = cardWorld();
    await world.seedCard(card42);
    cacheBoard();
    service.use(http.put(`${API}/card/order`, () => HttpResponse.json({ card: { ...card42, title: "moved" }, to: { view_position: 1 } })));
    // the payload as an earlier page stored it
    await world.engine.enqueueAction({
      entity: "cards",
      entityId: U,
      type: "update",
      payload: { op: "move", cardId: 42, cardPivotId: 900, toPipelineId: 6, toPosition: 1, view: {} },
      previousState: { pipeline_id: 5 },
    });
    await world.engine.queueRun();
    await until(async () => (await world.engine.listOpenActions()).length === 0, "move sent");

    expect(columnIds(5)).toEqual({ board: [7], list: [7] });
    expect(columnIds(6)).toEqual({ board: [7, 42], list: [7, 42] });
    const moved = world.client.getQueryData<ReturnType<typeof columnPages>>(toKey)!.pages[0]!.cards[1] as { pipeline_id: unknown; card: { title: string } };
    expect(moved).toMatchObject({ pipeline_id: 6, card: { title: "moved" } });
  });

  const NEW = "3e2d1c0b-7a6f-4e5d-9c8b-1a2b3c4d5e6f";
  const createIn = () =>
    createCardCreator({ client: world.client, writes: world.store.writes, isOnline: () => true, makeUuid: () => NEW })({
      nameTask: "draft",
      environment_id: 1,
      pipeline_id_selected: 5,
      top: true,
      environmentName: "Produto",
    });
  const titlesOf = (column: number) => (world.client.getQueryData<ReturnType<typeof board>>(boardKey)!.pipelines.find((c) => c.id === column)!.cards.data as Array<{ card: { title: string } }>).map((e) => e.card.title);

  it("a create and an update of the new card go on one chain; a refused create takes both back exactly", async () => {
    world = cardWorld();
    await world.seedCard(card42);
    cacheBoard();
    const before = { caches: cached(), rows: await world.db.cards.count() };
    let open!: () => void;
    const gate = new Promise<void>((resolve) => (open = resolve));
    service.use(http.post(`${API}/card`, async () => (await gate, HttpResponse.json({ message: "recusado" }, { status: 422 }))));

    const created = createIn();
    const refused = expect(created).rejects.toBeDefined();
    await until(() => titlesOf(5)[0] === "draft", "the new card shows");
    const renamed = await world.store.writes.edit({ uuid: NEW }, { title: "renamed" });
    expect(titlesOf(5)).toEqual(["renamed", "one", "other"]);
    expect(world.client.getQueryData<{ card: { title: string } }>(["cardDataV2", NEW])!.card.title).toBe("renamed");

    open();
    await refused;
    await expect(renamed.answer).rejects.toBeDefined();
    const actions = await world.engine.listAllActions();
    expect(actions.map((a) => [a.payload.op, a.status, a.chainKey])).toEqual([
      ["create", "failed", `cards:${NEW}`],
      ["update", "canceled", `cards:${NEW}`],
    ]);
    expect(service.sent.map((r) => r.path)).toEqual(["/card"]);
    expect(cached()).toEqual(before.caches);
    expect(await world.db.cards.count()).toBe(before.rows);
  });

  it("creates of one parent show at once and go out in turn; a refused one leaves the list as it was, the others still go", async () => {
    world = cardWorld();
    await world.seedCard(card42);
    cacheBoard();
    const listKey = ["subtasks", 42, "list"];
    const listed = { pages: [{ data: [{ id: 50, title: "older" }] }], pageParams: [1] };
    world.client.setQueryData(listKey, listed);
    const gates: Array<() => void> = [];
    service.use(
      http.post(`${API}/card`, async ({ request }) => {
        const body = (await request.json()) as { uuid: string; title: string };
        await new Promise<void>((resolve) => gates.push(resolve));
        return body.title === "refused"
          ? HttpResponse.json({ message: "recusado" }, { status: 422 })
          : HttpResponse.json({ card: { id: body.title === "first" ? 61 : 63, uuid: body.uuid }, seq: 2 }, { status: 201 });
      }),
      http.put(`${API}/card/42`, () => HttpResponse.json({ card: { ...card42, title: "edited" }, seq: 3 })),
    );
    const titlesOfList = () => world.client.getQueryData<typeof listed>(listKey)!.pages[0]!.data.map((r) => r.title);
    const create = (title: string, uuid: string, after?: Promise<unknown>) =>
      createCardCreator({ client: world.client, writes: world.store.writes, isOnline: () => true })({
        nameTask: title,
        environment_id: 1,
        parent_card_id: 42,
        cardUuid: uuid,
        shownIn: {
          keys: [listKey],
          place: () => world.client.setQueryData<typeof listed>(listKey, (data) => ({ ...data!, pages: [{ data: [{ id: 0.5, title }, ...data!.pages[0]!.data] }] })),
        },
        ...(after ? { after } : {}),
      });
    const first = create("first", "11111111-1111-4111-8111-111111111111");
    const refused = create("refused", "22222222-2222-4222-8222-222222222222", first);
    const refusal = expect(refused).rejects.toBeDefined();
    const third = create("third", "33333333-3333-4333-8333-333333333333", refused);
    await until(() => titlesOfList().length === 4, "every create shows");
    expect(titlesOfList()).toEqual(["third", "refused", "first", "older"]);
    // a write made meanwhile is not kept waiting behind the creates' turns
    await expect(world.store.writes.edit({ id: 42 }, { title: "edited" })).resolves.toBeDefined();
    await until(() => gates.length === 1, "the first create sent");
    expect((await world.engine.listOpenActions()).filter((a) => a.payload.op === "create").map((a) => a.payload.title)).toEqual(["first"]);

    gates.shift()!();
    await first;
    await until(() => gates.length === 1, "the second create sent");
    gates.shift()!();
    await refusal;
    // the later create's row was drawn over the refused one's since: the list keeps it and is asked for again
    expect(titlesOfList()).toEqual(expect.arrayContaining(["third", "first", "older"]));
    expect(world.client.getQueryState(listKey)!.isInvalidated).toBe(true);
    await until(() => gates.length === 1, "the third create sent, after the refusal");
    gates.shift()!();
    await expect(third).resolves.toMatchObject({ card: { id: 63 } });
    expect(service.sent.filter((r) => r.path === "/card").map((r) => (r.body as { title: string }).title)).toEqual(["first", "refused", "third"]);
  });

  it("a refused create that waited its turn puts back a list nothing else rewrote", async () => {
    world = cardWorld();
    const listKey = ["subtasks", 42, "list"];
    const listed = { pages: [{ data: [{ id: 50, title: "older" }] }], pageParams: [1] };
    world.client.setQueryData(listKey, listed);
    let earlierDone!: () => void;
    const earlier = new Promise<void>((resolve) => (earlierDone = resolve));
    service.use(http.post(`${API}/card`, () => HttpResponse.json({ message: "recusado" }, { status: 422 })));
    const created = createCardCreator({ client: world.client, writes: world.store.writes, isOnline: () => true })({
      nameTask: "new",
      environment_id: 1,
      parent_card_id: 42,
      cardUuid: "44444444-4444-4444-8444-444444444444",
      shownIn: { keys: [listKey], place: () => world.client.setQueryData(listKey, { ...listed, pages: [{ data: [{ id: 0.5, title: "new" }, ...listed.pages[0]!.data] }] }) },
      after: earlier,
    });
    const refusal = expect(created).rejects.toBeDefined();
    await until(() => world.client.getQueryData<typeof listed>(listKey)!.pages[0]!.data.length === 2, "the row shows");
    expect(service.sent).toEqual([]);
    earlierDone();
    await refusal;
    expect(world.client.getQueryData(listKey)).toEqual(listed);
  });

  it("an update refused after its card's create went through leaves the card with the service's ids and its earlier title", async () => {
    world = cardWorld();
    cacheBoard();
    service.use(
      http.post(`${API}/card`, () => HttpResponse.json({ card: { card_id: 77, card_pivot_id: 977, pipeline_id: 5, card: { id: 77, uuid: NEW, title: "draft" } }, card_id: 77, card_pivot_id: 977 })),
      http.put(`${API}/card/77`, () => HttpResponse.json({ message: "proibido" }, { status: 422 })),
    );
    const created = createIn();
    await until(() => titlesOf(5)[0] === "draft", "the new card shows");
    const renamed = await world.store.writes.edit({ uuid: NEW }, { title: "renamed" });
    await created;
    await expect(renamed.answer).rejects.toBeDefined();
    await until(() => titlesOf(5)[0] === "draft", "the title put back");
    const first = world.client.getQueryData<ReturnType<typeof board>>(boardKey)!.pipelines[0]!.cards.data[0] as { card_id: unknown; card_pivot_id: unknown };
    expect(first).toMatchObject({ card_id: 77, card_pivot_id: 977 });
    expect(service.sent.map((r) => [r.method, r.path])).toEqual([["POST", "/card"], ["PUT", "/card/77"]]);
  });
});
