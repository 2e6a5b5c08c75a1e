// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it, vi } from "vitest";

const toast = vi.hoisted(() => ({ success: vi.fn(), error: vi.fn() }));
vi.mock("../core/ui/toast", () => ({ toast }));
vi.mock("../core/translations", () => ({ i18n: { t: (_key: string, text: string) => text } }));

import { until, API, board, cardWorld, entry, http, HttpResponse, serviceForSuite } from "./testkit/card-world";

const U = "9e8d7c6b-5a49-4382-a1b0-c9d8e7f6a5b4";
const service = serviceForSuite();
afterEach(() => {
  toast.success.mockClear();
  toast.error.mockClear();
});

let world: ReturnType<typeof cardWorld>;
afterEach(() => world?.dispose());

describe("card details", () => {
  it("are stored whole and shown from the local copy before the service answers", async () => {
    world = cardWorld();
    const h = (id: number) => ({ id, type: "updated" });
    // an entry pushed after this read left, which the shorter cached list holds
    world.client.setQueryData(["cardHistory", U], [h(8), h(1)]);
    service.use(
      http.get(`${API}/card/${U}`, () =>
        HttpResponse.json({ card: { id: 4, uuid: U, title: "t", annexes_count: 2 }, history: { data: [h(1), h(2), h(3)], total_count: 7 }, comments: { data: [{ id: 1 }], next_cursor: "older" } }),
      ),
    );
    const details = await world.store.loadCardDetails(U);
    expect(details.card.attachments_count).toBe(2);
    expect((await service.settled())[0]!.query).toEqual({ include: "history,comments", history_limit: "5", comments_limit: "20" });
    expect(world.client.getQueryData<Array<{ id: number }>>(["cardHistory", U])!.map((e) => e.id).sort((a, b) => a - b)).toEqual([1, 2, 3, 8]);
    expect(world.client.getQueryData(["cardComments", 4])).toEqual({ pages: [{ data: [{ id: 1 }], next_cursor: "older" }], pageParams: [null] });
    await until(async () => (await world.db.cardDetails.where("uuid").equals(U).count()) === 1, "details stored");

    world.client.clear();
    await expect(world.store.seedDetailsFromLocal(U)).resolves.toBe(true);
    const query = world.client.getQueryCache().find({ queryKey: ["cardDataV2", U], exact: true })!;
    expect(query.state.data).toMatchObject({ card: { id: 4, title: "t" } });
    expect(query.state.dataUpdatedAt).toBe(0);
    await expect(world.store.seedDetailsFromLocal(U)).resolves.toBe(false);
  });

  it("seed the history without standing for a read a change of this tab still owes it", async () => {
    world = cardWorld();
    const h = (id: number) => ({ id, type: "updated" });
    world.client.setQueryData(["cardHistory", U], [h(1)]);
    // a write of this tab marks the history to be read again; this answer left before the write was stored
    await world.client.invalidateQueries({ queryKey: ["cardHistory"] });
    service.use(http.get(`${API}/card/${U}`, () => HttpResponse.json({ card: { id: 4, uuid: U, title: "t" }, history: { data: [h(2), h(1)], total_count: 2 } })));
    await world.store.loadCardDetails(U);
    const history = world.client.getQueryCache().find({ queryKey: ["cardHistory", U], exact: true })!;
    expect((history.state.data as Array<{ id: number }>).map((e) => e.id)).toEqual([2, 1]);
    expect(history.state.isInvalidated).toBe(true);
  });

  it("never stored whole, open from the card a board shows or its local row", async () => {
    world = cardWorld();
    const key = ["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null];
    world.client.setQueryData(key, board([{ id: 5, entries: [entry({ id: 4, uuid: U, title: "no quadro" }, 1)] }]));
    await expect(world.store.seedDetailsFromLocal(U)).resolves.toBe(true);
    expect(world.client.getQueryData(["cardDataV2", U])).toMatchObject({ card: { id: 4, title: "no quadro" }, files: [], environment_inputs: [] });

    world.client.clear();
    await world.seedCard({ id: 4, uuid: U, title: "só no disco" });
    await expect(world.store.seedDetailsFromLocal(U)).resolves.toBe(true);
    expect(world.client.getQueryData(["cardDataV2", U])).toMatchObject({ card: { id: 4, title: "só no disco" } });
  });
});

describe("the delete of a card", () => {
  const card = { id: 42, uuid: U, title: "a" };
  const key = ["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null];

  it("reports success only once the service confirmed it", async () => {
    world = cardWorld();
    await world.seedCard(card);
    let answer!: (r: Response) => void;
    service.use(http.delete(`${API}/card/42`, () => new Promise<Response>((resolve) => (answer = resolve))));
    const deleting = world.store.deleteCardAndReport({ cardId: 42, destroy: true }, { scopes: ["inbox"], keys: [] });
    await until(() => service.sent.length === 1, "delete sent");
    expect(toast.success).not.toHaveBeenCalled();
    answer(HttpResponse.json({ seq: 3 }));
    await deleting;
    expect(toast.success).toHaveBeenCalledWith("Tarefa deletada com sucesso");
    expect((await service.settled())[0]!.query).toEqual({ destroy: "true" });
  });

  it("a refused delete puts the card back in the lists and says so", async () => {
    world = cardWorld();
    await world.seedCard(card);
    world.client.setQueryData(key, board([{ id: 5, entries: [entry(card, 1)] }]));
    service.use(http.delete(`${API}/card/42`, () => HttpResponse.json({ message: "não" }, { status: 403 })));
    const removeFromBoard = () => world.client.setQueryData(key, board([{ id: 5, entries: [] }]));
    await expect(
      world.store.deleteCardAndReport({ cardId: 42, destroy: true, onOptimisticUpdate: removeFromBoard }, { scopes: ["environmentBoard"], keys: [] }),
    ).rejects.toThrow();
    expect(world.client.getQueryData<ReturnType<typeof board>>(key)!.pipelines[0]!.cards.data).toHaveLength(1);
    expect(toast.success).not.toHaveBeenCalled();
    expect(toast.error).toHaveBeenCalledTimes(1);
  });
});
