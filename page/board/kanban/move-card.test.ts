// @vitest-environment node
import "fake-indexeddb/auto";
import type { QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import { API, columnWorld, http, HttpResponse, serviceForSuite } from "../testkit/column-world";
import type { BoardEntry, Obj } from "./board-entry";
import { moveCard, type MoveCardInput, type MoveDeps, type MoveScope } from "./move-card";

const service = serviceForSuite();
let world: ReturnType<typeof columnWorld>;
afterEach(() => world?.dispose());

const entry = (pivot: number, card: number, column: number): BoardEntry => ({
  card_pivot_id: pivot,
  card_id: card,
  pipeline_id: column,
  card: { id: card, uuid: `u-${card}`, title: `Card ${card}` },
});
const BOARD = ["environment-board", 1, 1, 8, "", "asc", "sort", {}, null, null];
const colKey = (id: number) => ["pipeline-cards-by-column", 1, id, "", "asc", "sort", {}, { from: null, to: null }, 8];

function board(a: BoardEntry[], b: BoardEntry[]) {
  return {
    pipelines: [
      { id: 10, sort: 0, cards: { data: a, total: a.length, current_page: 1, last_page: 1 } },
      { id: 20, sort: 1, cards: { data: b, total: b.length, current_page: 1, last_page: 1 } },
    ],
  };
}
const pages = (cards: BoardEntry[]) => ({ pages: [{ cards, currentPage: 1, lastPage: 1, total: cards.length, nextCursor: null, hasMore: false }], pageParams: [1] });

function setup(a: BoardEntry[], b: BoardEntry[]) {
  world = columnWorld();
  const client = world.client;
  client.setQueryData(BOARD, board(a, b));
  client.setQueryData(colKey(10), pages(a));
  client.setQueryData(colKey(20), pages(b));
  const scope: MoveScope = { boardKeys: () => [BOARD], columnKeys: (id) => [colKey(Number(id))] };
  const deps = (more: Partial<MoveDeps> = {}): MoveDeps => ({ client, scope, writes: world.cards.writes, view: {}, answerOf: (w) => w.answer as Promise<Obj | null>, ...more });
  return { client, deps };
}

/** The service's answer to the move. */
const answering = (answer: () => Obj | Promise<Obj>) => service.use(http.put(`${API}/card/order`, async () => HttpResponse.json(await answer())));

const boardIds = (client: QueryClient) =>
  (client.getQueryData(BOARD) as { pipelines: { cards: { data: BoardEntry[]; total: number } }[] }).pipelines.map((p) => [
    p.cards.data.map((e) => e.card_pivot_id),
    p.cards.total,
  ]);
const pageIds = (client: QueryClient, id: number) => (client.getQueryData(colKey(id)) as { pages: { cards: BoardEntry[] }[] }).pages[0]!.cards.map((e) => e.card_pivot_id);

const input = (active: BoardEntry, toPipelineId: number, toIndex: number): MoveCardInput => ({
  cardId: active.card_id as number,
  fromPipelineId: active.pipeline_id as number,
  toPipelineId,
  toIndex,
  cardPivotId: active.card_pivot_id as number,
  activeCardData: active,
});

describe("the card move in the caches", () => {
  it("moves the dragged placement of a card that stands in two columns, and only it", async () => {
    const twin = entry(3, 7, 20);
    const { client, deps } = setup([entry(1, 7, 10), entry(2, 8, 10)], [twin, entry(4, 9, 20)]);
    answering(() => ({ to: { view_position: 1, view_total: 3 } }));
    await moveCard(deps(), input(twin, 10, 1));
    expect(boardIds(client)).toEqual([
      [[1, 3, 2], 3],
      [[4], 1],
    ]);
    expect(pageIds(client, 10)).toEqual([1, 3, 2]);
    expect(pageIds(client, 20)).toEqual([4]);
  });

  it("a refusal puts every cache back exactly", async () => {
    const a = [entry(1, 1, 10), entry(2, 2, 10)];
    const { client, deps } = setup(a, [entry(3, 3, 20)]);
    const before = [client.getQueryData(BOARD), client.getQueryData(colKey(10)), client.getQueryData(colKey(20))];
    service.use(http.put(`${API}/card/order`, () => HttpResponse.json({ message: "proibido" }, { status: 422 })));
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    await expect(moveCard(deps(), input(a[0]!, 20, 0))).rejects.toThrow();
    expect([client.getQueryData(BOARD), client.getQueryData(colKey(10)), client.getQueryData(colKey(20))]).toEqual(before);
  });

  it("an answer fetched while the move was on its way does not undo it", async () => {
    const a = [entry(1, 1, 10), entry(2, 2, 10), entry(3, 3, 10), entry(4, 4, 10)];
    const { client, deps } = setup(a, []);
    answering(() => {
      // a refetch lands with the order the service still had
      client.setQueryData(BOARD, board(a, []));
      client.setQueryData(colKey(10), pages(a));
      return { to: { view_position: 2, view_total: 4 } };
    });
    await moveCard(deps(), input(a[1]!, 10, 2));
    expect(boardIds(client)[0]).toEqual([[1, 3, 2, 4], 4]);
    expect(pageIds(client, 10)).toEqual([1, 3, 2, 4]);
  });

  it("offline (no answer yet) keeps the optimistic place", async () => {
    const a = [entry(1, 1, 10), entry(2, 2, 10)];
    const { client, deps } = setup(a, [entry(3, 3, 20)]);
    service.use(http.put(`${API}/card/order`, () => new Promise<Response>(() => undefined)));
    await moveCard(deps({ answerOf: async () => null }), input(a[0]!, 20, 1));
    expect(boardIds(client)).toEqual([
      [[2], 1],
      [[3, 1], 2],
    ]);
  });
});
