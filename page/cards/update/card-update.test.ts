// @vitest-environment node
import { apiErrorStatus } from "../../core/api";
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it, vi } from "vitest";
import { API, board, cardWorld, entry, http, HttpResponse, serviceForSuite, until } from "../testkit/card-world";
import { changedFields, createCardUpdate, NOTHING_CHANGED } from "./card-update";
import { registerCardTitleSaved } from "./title-saved-slot";

const U = "0b7c6a52-3f1e-4d2a-9c8b-7a6f5e4d3c2b";
const service = serviceForSuite();

let world: ReturnType<typeof cardWorld>;
afterEach(() => world?.dispose());

const card42 = {
  id: 42,
  uuid: U,
  title: "Proposta",
  email: "ana@example.com",
  phone: "",
  description: "texto",
  priority: "Baixa",
  date: "2026-12-20",
  due_date: "2026-12-20 18:00:00",
  date_conclusion: null,
  pipeline_id: 5,
  parent_card_id: null,
};
const boardKey = ["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null];
const perDayKey = ["cards-per-day", "2026-12"];
const subtaskKey = ["subtask", 7, "pending", "", "none", "sort_card", "", {}];

async function setUp() {
  world = cardWorld();
  await world.seedCard(card42);
  world.client.setQueryData(boardKey, board([{ id: 5, entries: [entry(card42, 900)] }]));
  world.client.setQueryData(["cardDataV2", U], { card: card42 });
  world.client.setQueryData(perDayKey, { days: [{ day: "2026-12-20", cards: [card42] }] });
  world.client.setQueryData(subtaskKey, { pages: [{ data: [{ ...card42, parent_card_id: 7 }] }] });
  return createCardUpdate({ client: world.client, writes: world.store.writes, caches: world.store.caches });
}

const boardCard = () => (world.client.getQueryData<ReturnType<typeof board>>(boardKey)!.pipelines[0]!.cards.data[0] as { card: Record<string, unknown> }).card;
const detailsCard = () => world.client.getQueryData<{ card: Record<string, unknown> }>(["cardDataV2", U])!.card;
const perDayCard = () => world.client.getQueryData<{ days: Array<{ cards: Array<Record<string, unknown>> }> }>(perDayKey)!.days[0]!.cards[0]!;
const subtaskRow = () => world.client.getQueryData<{ pages: Array<{ data: Array<Record<string, unknown>> }> }>(subtaskKey)!.pages[0]!.data[0]!;
const allDone = () => until(async () => (await world.engine.listOpenActions()).length === 0, "queue drained");

/** What the details' title save passes: the changed title and the card's own values for the rest. */
const fullCall = (over: Record<string, unknown> = {}) => ({
  name: card42.title,
  email: card42.email,
  phone: card42.phone,
  description: card42.description,
  priority: card42.priority,
  user_id: 3,
  pipeline_id: card42.pipeline_id,
  dateConclusion: card42.date_conclusion,
  parent_card_id: card42.parent_card_id,
  date: card42.date,
  dueDate: card42.due_date,
  ...over,
});

describe("what an update sends", () => {
  it.each([
    ["a new title among unchanged fields", fullCall({ name: "Proposta final" }), { title: "Proposta final" }],
    ["a call without a due date leaves the due date alone", { name: "Outro", priority: "Alta" }, { title: "Outro", priority: "Alta" }],
    ["an empty priority clears it (sent as empty text)", fullCall({ priority: "" }), { priority: "" }],
    ["a priority given by its key is the stored word", fullCall({ priority: "urgent" }), { priority: "Urgente" }],
    ["an empty due-date text clears the due date", fullCall({ dueDate: "" }), { due_date: null }],
  ])("%s", async (_name, call, body) => {
    const updater = await setUp();
    service.use(http.put(`${API}/card/42`, async ({ request }) => HttpResponse.json({ card: { ...card42, ...((await request.json()) as object) }, seq: 3 })));
    await updater.update({ cardId: 42, cardUuid: U }, call);
    await allDone();
    expect((await service.settled()).map((r) => [r.method, r.path, r.body])).toEqual([["PUT", "/card/42", body]]);
  });

  it("nothing changed sends nothing and touches no copy", async () => {
    const updater = await setUp();
    const onOptimisticUpdate = vi.fn();
    await expect(updater.update({ cardId: 42, cardUuid: U }, fullCall({ name: "  Proposta", onOptimisticUpdate }))).resolves.toBe(NOTHING_CHANGED);
    expect(service.sent).toEqual([]);
    expect(onOptimisticUpdate).not.toHaveBeenCalled();
    expect(await world.engine.listAllActions()).toEqual([]);
  });

  it("the mentions of a changed description travel with it", async () => {
    const updater = await setUp();
    service.use(http.put(`${API}/card/42`, () => HttpResponse.json({ seq: 3 })));
    await updater.update({ cardId: 42, cardUuid: U }, fullCall({ description: "oi @[Ana](5)", mentions: [5] }));
    expect((await service.settled())[0]!.body).toEqual({ description: "oi @[Ana](5)", mentions: [5] });
  });

  it("the answer to the subtasks question sends the due date again, with the cascade", async () => {
    const updater = await setUp();
    service.use(http.put(`${API}/card/42`, () => HttpResponse.json({ seq: 3 })));
    await updater.update({ cardId: 42, cardUuid: U }, fullCall({ cascade_subtasks: true }));
    expect((await service.settled())[0]!.body).toEqual({ due_date: card42.due_date, cascade_subtasks: true });
  });
});

describe("optimistic copies and rollback", () => {
  it("patches every copy before the answer, only with the changed fields", async () => {
    const updater = await setUp();
    let open!: () => void;
    const gate = new Promise<void>((resolve) => (open = resolve));
    service.use(
      http.put(`${API}/card/42`, async () => {
        await gate;
        return HttpResponse.json({ card: { ...card42, priority: "Alta" }, seq: 3 });
      }),
    );
    const onOptimisticUpdate = vi.fn();
    const saving = updater.update({ cardId: 42, cardUuid: U }, { priority: "Alta", onOptimisticUpdate });
    await until(() => service.sent.length === 1, "sent");
    for (const copy of [boardCard(), detailsCard(), perDayCard(), subtaskRow()]) {
      expect(copy).toMatchObject({ priority: "Alta", due_date: card42.due_date, title: card42.title });
    }
    expect(await world.db.cards.where("serverId").equals(42).first()).toMatchObject({ priority: "Alta", due_date: card42.due_date, dirty: 1 });
    expect(onOptimisticUpdate).toHaveBeenCalledOnce();
    open();
    await expect(saving).resolves.toMatchObject({ card: { priority: "Alta" } });
  });

  it("a refusal puts every copy and the local row back, runs the caller's rollback and rejects with the service's error", async () => {
    const updater = await setUp();
    service.use(http.put(`${API}/card/42`, () => HttpResponse.json({ message: "Sem permissão" }, { status: 403 })));
    const onErrorRollback = vi.fn();
    const saving = updater.update({ cardId: 42, cardUuid: U }, fullCall({ name: "Novo", dueDate: "2026-12-24 09:00:00", onErrorRollback }));
    await expect(saving).rejects.toSatisfy((e: unknown) => apiErrorStatus(e) === 403);
    expect(onErrorRollback).toHaveBeenCalledOnce();
    await until(async () => (await world.db.cards.where("serverId").equals(42).first())?.title === "Proposta", "local row restored");
    for (const copy of [boardCard(), detailsCard(), perDayCard(), subtaskRow()]) {
      expect(copy).toMatchObject({ title: "Proposta", due_date: "2026-12-20 18:00:00" });
    }
  });
});

describe("lists that show a card's title", () => {
  it("hear of a saved title once it is accepted, never of another field or of a refused title", async () => {
    const updater = await setUp();
    const heard = vi.fn();
    const stop = registerCardTitleSaved((_client, card) => heard(card));
    try {
      let refuse = false;
      service.use(
        http.put(`${API}/card/42`, async ({ request }) =>
          refuse ? HttpResponse.json({ message: "Sem permissão" }, { status: 403 }) : HttpResponse.json({ card: { ...card42, ...((await request.json()) as object) }, seq: 3 }),
        ),
      );
      await updater.update({ cardId: 42, cardUuid: U }, { priority: "Alta" });
      expect(heard).not.toHaveBeenCalled();
      await updater.update({ cardId: 42, cardUuid: U }, { name: "Proposta revisada" });
      expect(heard).toHaveBeenCalledExactlyOnceWith({ id: 42, uuid: U });
      refuse = true;
      await expect(updater.update({ cardId: 42, cardUuid: U }, { name: "Outra" })).rejects.toBeDefined();
      expect(heard).toHaveBeenCalledOnce();
    } finally {
      stop();
    }
  });
});

describe("changedFields", () => {
  it("compares blanks and nulls alike and leaves out what is not given", () => {
    expect(changedFields({ email: null, due_date: null, priority: null }, { email: "", dueDate: "", priority: "" })).toEqual({});
    expect(changedFields(undefined, { name: "A", dueDate: null })).toEqual({ title: "A", dueDate: null });
    expect(changedFields({ parent_card_id: 7 }, { parent_card_id: "7" })).toEqual({});
  });
});
