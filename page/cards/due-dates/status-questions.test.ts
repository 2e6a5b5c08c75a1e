// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { API, board, cardWorld, entry, http, HttpResponse, serviceForSuite, until } from "../testkit/card-world";
import { changeCardStatus } from "../status/change-status";
import { pushToMultiMap, takeFromMultiMap } from "../status/pending-queue";
import { replayQueuedChanges } from "../status/replay-queued";
import { transitionTo } from "../status/status-transitions";
import { createDueDateWrite } from "./due-date-write";
import { isCascadeRefusal, runWithCascade } from "./cascade";

const U = "5a1c2b3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
const service = serviceForSuite();

let world: ReturnType<typeof cardWorld>;
afterEach(() => world?.dispose());

const card = { id: 42, uuid: U, title: "Tarefa", date_conclusion: null, progress: null, due_date: "2026-03-20 18:00:00" };
const boardKey = ["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null];
const cached = (field: string) =>
  (world.client.getQueryData<ReturnType<typeof board>>(boardKey)!.pipelines[0]!.cards.data[0] as { card: Record<string, unknown> }).card[field];

async function start() {
  world = cardWorld();
  await world.seedCard(card);
  world.client.setQueryData(boardKey, board([{ id: 5, entries: [entry(card, 900)] }]));
}

const deps = () => ({ queue: world.store.cardQueue, writes: world.store.writes, caches: world.store.caches });
const pending = { error: "pending_items", pending: { subtasks: { data: [{ id: 7, title: "Sub", depth: 0 }], total: 1, page: 1, per_page: 20, has_more: false } } };
const statuses = async () => (await world.engine.listAllActions()).map((a) => [a.payload.op, a.status]);

describe("a status refused for open items", () => {
  it("hands the items to the caller, puts the copies back and lets the card's next change through", async () => {
    await start();
    service.use(
      http.put(`${API}/card/finish`, () => HttpResponse.json(pending, { status: 422 })),
      http.put(`${API}/card/42`, () => HttpResponse.json({ card: { ...card, title: "Depois" }, seq: 9 })),
    );
    const outcome = changeCardStatus(deps(), { id: 42, uuid: U, previous: { dateConclusion: null, progress: null }, next: transitionTo("completed") });
    const later = world.store.writes.edit({ id: 42 }, { title: "Depois" });
    expect(await outcome).toMatchObject({ kind: "pending-items", pending: { subtasks: { total: 1 }, checklists: { total: 0 } } });
    await later;
    await until(async () => (await world.engine.listOpenActions()).length === 0, "queue drained");
    expect(await statuses()).toEqual([
      ["status", "done"],
      ["update", "done"],
    ]);
    expect(cached("date_conclusion")).toBeNull();
    expect((await world.db.cards.where("serverId").equals(42).first())?.date_conclusion ?? null).toBeNull();
  });

  it("a card being created keeps its change in its queue and sends nothing", async () => {
    await start();
    const temporary = 1718200000000.25;
    world.client.setQueryData(boardKey, board([{ id: 5, entries: [entry({ ...card, id: temporary, uuid: undefined }, temporary)] }]));
    const next = transitionTo("in_progress");
    expect(await changeCardStatus(deps(), { id: temporary, previous: { dateConclusion: null, progress: null }, next })).toEqual({ kind: "queued" });
    expect(cached("progress")).toBe(next.progress);
    expect(takeFromMultiMap(temporary)).toEqual([{ type: "status", nextStatus: null, nextProgress: next.progress }]);
    expect(await world.engine.listAllActions()).toEqual([]);
    expect(service.sent).toEqual([]);
  });
});

describe("a due date earlier than a subtask's", () => {
  const conflict = { message: "Há subtarefas com prazo posterior.", data: { subtasks: [{ id: 7, uuid: "s", title: "Sub", due_date: "2026-03-25 10:00:00" }] } };

  it("asks, and the confirmed answer is a new action that pulls them along; only the due date travels", async () => {
    await start();
    let calls = 0;
    service.use(
      http.put(`${API}/card/42/subtask/update-dates`, async ({ request }) => {
        calls += 1;
        const body = (await request.json()) as { cascade_subtasks?: boolean };
        return body.cascade_subtasks ? HttpResponse.json({ card: { ...card, due_date: "2026-03-12 09:00:00" }, seq: 11 }) : HttpResponse.json(conflict, { status: 409 });
      }),
      http.get(`${API}/card/get-with-relatition/42`, () => HttpResponse.json({ card: { ...card, due_date: "2026-03-12 09:00:00" } })),
    );
    const write = createDueDateWrite(deps());
    const asked: unknown[] = [];
    await runWithCascade(
      (extra) => write.write({ cardId: 42, dueDate: "2026-03-12 09:00:00", ...extra }),
      async (subtasks) => {
        asked.push(subtasks);
        // while the question waits the card keeps its old date
        expect(cached("due_date")).toBe(card.due_date);
        return true;
      },
    );
    expect(asked).toEqual([conflict.data.subtasks]);
    expect(calls).toBe(2);
    expect(cached("due_date")).toBe("2026-03-12 09:00:00");
    expect((await service.settled()).filter((r) => r.method === "PUT").map((r) => r.body)).toEqual([
      { due_date: "2026-03-12 09:00:00" },
      { due_date: "2026-03-12 09:00:00", cascade_subtasks: true },
    ]);
    expect(await statuses()).toEqual([
      ["due-date", "done"],
      ["due-date", "done"],
    ]);
  });

  it("kept dates leave the card as it was, with no failure listed", async () => {
    await start();
    service.use(http.put(`${API}/card/42/subtask/update-dates`, () => HttpResponse.json(conflict, { status: 409 })));
    const write = createDueDateWrite(deps());
    const refused = runWithCascade((extra) => write.write({ cardId: 42, dueDate: "2026-03-12 09:00:00", ...extra }), async () => false);
    await expect(refused).rejects.toSatisfy(isCascadeRefusal);
    expect(cached("due_date")).toBe(card.due_date);
    expect(await statuses()).toEqual([["due-date", "done"]]);
  });
});

describe("changes asked while a board card was being created", () => {
  it("are sent once it has its ids, in the order asked, on its chain", async () => {
    await start();
    service.use(
      http.put(`${API}/card/finish`, () => HttpResponse.json({ seq: 4 })),
      http.put(`${API}/card/42/subtask/update-dates`, () => HttpResponse.json({ card: { ...card, due_date: "2026-03-12 09:00:00" }, seq: 5 })),
      http.get(`${API}/card/get-with-relatition/42`, () => HttpResponse.json({ card: { ...card, due_date: "2026-03-12 09:00:00" } })),
    );
    const temporary = 1718200000000.5;
    pushToMultiMap(temporary, { type: "status", nextStatus: "2026-03-10 10:00:00", nextProgress: null });
    pushToMultiMap(temporary, { type: "dueDate", dueDate: "2026-03-12 09:00:00" });
    const write = createDueDateWrite(deps());
    await replayQueuedChanges(
      { writes: world.store.writes, sendDueDate: (cardId, dueDate) => write.write({ cardId, dueDate }) },
      temporary,
      { id: 42, uuid: U },
    );
    expect((await service.settled()).map((r) => [r.method, r.path, r.body])).toEqual([
      ["PUT", "/card/finish", { card_id: 42, date_conclusion: "2026-03-10 10:00:00", progress: null }],
      ["PUT", "/card/42/subtask/update-dates", { due_date: "2026-03-12 09:00:00" }],
      ["GET", "/card/get-with-relatition/42", undefined],
    ]);
    expect(takeFromMultiMap(temporary)).toEqual([]);
  });
});
