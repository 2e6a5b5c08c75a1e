// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { QueryClient } from "@tanstack/react-query";
import { CardQueryIndex } from "../core/query";
import { CardCaches, mergeCardUpdate } from "./card-caches";
import { CardIdentities } from "./card-identity";
import { board, columnPages, entry } from "./testkit/card-world";

const U = "5a4b3c2d-1e0f-4a9b-8c7d-6e5f4a3b2c1d";
const boardKey = (page = 1, search = "") => ["environment-board", 1, page, 8, search, "asc", "sort", null, null, null];
const columnKey = ["pipeline-cards-by-column", 1, 5, "", "asc", "sort", null, null, 8];

function setup(withIndex = true) {
  const client = new QueryClient();
  const index = new CardQueryIndex();
  index.install(client.getQueryCache());
  const events = new EventTarget();
  const identities = new CardIdentities();
  const caches = new CardCaches(client, { index: withIndex ? index : null, identities, events });
  return { client, index, caches, events, identities };
}

const card42 = { id: 42, uuid: U, title: "a", comments_count: 5, content: "[{\"t\":1}]", responsable: [{ user: { id: 3, name: "Ana", photo: "p.png" }, role: "owner" }] };

const boardCards = (client: QueryClient, key: unknown[]) =>
  client.getQueryData<ReturnType<typeof board>>(key)!.pipelines.map((c) => (c.cards.data as Array<{ card: Record<string, unknown> }>).map((e) => e.card));

describe("patching", () => {
  it("patches the card in both columns of a board, the column pages and the details, and tells the tiles", async () => {
    const { client, caches, events } = setup();
    client.setQueryData(boardKey(), board([{ id: 5, entries: [entry(card42, 1)] }, { id: 6, entries: [entry(card42, 2), entry({ id: 7 }, 3)] }]));
    client.setQueryData(columnKey, columnPages([entry(card42, 1)]));
    client.setQueryData(["cardDataV2", U], { card: card42 });
    await new Promise((r) => setTimeout(r, 0)); // the index follows the cache on the next turn
    const heard: Array<Record<string, unknown>> = [];
    events.addEventListener("card-updated", (e) => heard.push((e as CustomEvent).detail));
    const untouched = client.getQueryData(["other"]);

    caches.patchCardInCaches({ cardId: 42 }, (c) => ({ ...c, title: "b" }));

    expect(boardCards(client, boardKey())).toEqual([[{ ...card42, title: "b" }], [{ ...card42, title: "b" }, { id: 7 }]]);
    expect(client.getQueryData<ReturnType<typeof columnPages>>(columnKey)!.pages[0]!.cards).toMatchObject([{ card: { title: "b" } }]);
    expect(client.getQueryData<{ card: { title: string } }>(["cardDataV2", U])!.card.title).toBe("b");
    expect(heard).toEqual([{ card_id: 42, title: "b", content: card42.content, comments_count: 5, responsable: card42.responsable }]);
    expect(untouched).toBeUndefined();
  });

  it("finds the card's lists through the index without walking the cache", async () => {
    const { client, caches } = setup();
    for (let page = 1; page <= 20; page++) client.setQueryData(boardKey(page), board([{ id: 5, entries: [entry({ id: page, uuid: `u-${page}` }, page)] }]));
    client.setQueryData(boardKey(21), board([{ id: 5, entries: [entry(card42, 99)] }]));
    await new Promise((r) => setTimeout(r, 0));
    const walk = vi.spyOn(client.getQueryCache(), "findAll");
    const set = vi.spyOn(client, "setQueryData");
    caches.patchCardInCaches({ cardId: 42, cardUuid: U }, (c) => ({ ...c, title: "b" }));
    expect(walk).not.toHaveBeenCalled();
    expect(set.mock.calls.map((c) => c[0])).toEqual([boardKey(21)]);
  });

  it("leaves data objects without the card unchanged", () => {
    const { client, caches } = setup(false);
    const data = board([{ id: 5, entries: [entry({ id: 7 }, 1)] }]);
    client.setQueryData(boardKey(), data);
    caches.patchCardInCaches({ cardId: 42 }, (c) => ({ ...c, title: "b" }));
    expect(client.getQueryData(boardKey())).toBe(data);
  });

  it("merges a service copy keeping counters, a non-empty content and the cached details of responsible people", () => {
    const merged = mergeCardUpdate({ id: 42, title: "c", comments_count: 0, content: "", responsable: [{ user: { id: 3, photo: null, name: "Ana B" }, role: "" }] })(card42);
    expect(merged).toEqual({ ...card42, title: "c", responsable: [{ user: { id: 3, name: "Ana B", photo: "p.png" }, role: "owner" }] });
  });
});

describe("column operations", () => {
  const three = () => board([{ id: 5, entries: [entry({ id: 1 }, 1), entry({ id: 2 }, 2), entry({ id: 3 }, 3)] }]);
  const ids = (client: QueryClient) => (client.getQueryData<ReturnType<typeof board>>(boardKey())!.pipelines[0]!.cards.data as Array<{ card_id: number }>).map((e) => e.card_id);

  it.each([
    [99, [1, 2, 3, 9]],
    [null, [1, 2, 3, 9]],
    [-1, [1, 2, 3, 9]],
    [0, [9, 1, 2, 3]],
    [1, [1, 9, 2, 3]],
  ])("inserts at position %s", (position, expected) => {
    const { client, caches } = setup();
    client.setQueryData(boardKey(), three());
    caches.insertCardIntoColumn(1, 5, entry({ id: 9 }, 9), position);
    expect(ids(client)).toEqual(expected);
    expect(client.getQueryData<ReturnType<typeof board>>(boardKey())!.pipelines[0]!.cards.total).toBe(4);
  });

  it("does not insert a card twice and invalidates a searched board instead of patching it", () => {
    const { client, caches } = setup();
    client.setQueryData(boardKey(), three());
    client.setQueryData(boardKey(1, "busca"), three());
    caches.insertCardIntoColumn(1, 5, entry({ id: 2 }, 2), 0);
    caches.insertCardIntoColumn(1, 5, entry({ id: 9 }, 9), 0);
    expect(ids(client)).toEqual([9, 1, 2, 3]);
    const searched = client.getQueryCache().find({ queryKey: boardKey(1, "busca"), exact: true })!;
    expect(searched.state.isInvalidated).toBe(true);
    expect((searched.state.data as ReturnType<typeof board>).pipelines[0]!.cards.data).toHaveLength(3);
  });

  it.each([
    ["end, top, end", [[9, null], [8, 0], [10, null]], [8, 1, 2, 3, 9, 10]],
    ["end, then the new length", [[9, null], [11, 4], [12, 2]], [1, 2, 12, 3, 9, 11]],
    ["a card twice", [[9, null], [9, 0], [2, null]], [1, 2, 3, 9]],
  ] as const)("inserts a burst in its order: %s", (_, inserts, expected) => {
    const { client, caches } = setup();
    client.setQueryData(boardKey(), three());
    caches.insertCardsIntoColumn(1, 5, inserts.map(([id, position]) => ({ card: entry({ id }, id), position })));
    expect(ids(client)).toEqual(expected);
  });

  it("gives the board and the column list one entry for a card pushed to the column's end", () => {
    const { client, caches } = setup();
    client.setQueryData(boardKey(), three());
    client.setQueryData(columnKey, columnPages([entry({ id: 1 }, 1)]));
    caches.insertCardsIntoColumn(1, 5, [9, 10].map((id) => ({ card: entry({ id }, id), position: null })));
    const inBoard = client.getQueryData<ReturnType<typeof board>>(boardKey())!.pipelines[0]!.cards.data.slice(3);
    const inList = client.getQueryData<ReturnType<typeof columnPages>>(columnKey)!.pages[0]!.cards.slice(1);
    expect(inBoard).toHaveLength(2);
    inBoard.forEach((e, i) => expect(e).toBe(inList[i]));
  });

  describe("fetches answering after a push", () => {
    type Pages = { pages: Array<{ cards: Array<{ card_id: number }>; total: number; hasMore?: boolean }>; pageParams: number[] };
    const page = (cardIds: number[], total: number, hasMore: boolean) => ({ cards: cardIds.map((id) => entry({ id }, id)), total, hasMore });
    const pages = (...list: ReturnType<typeof page>[]) => ({ pages: list, pageParams: list.map((_, i) => i + 1) });
    const shown = (client: QueryClient) => {
      const data = client.getQueryData<Pages>(columnKey)!;
      return { cards: data.pages.map((p) => p.cards.map((e) => e.card_id)), total: data.pages[data.pages.length - 1]!.total };
    };
    /** A fetch of `key` on its way; its answer is made from the data held when it started. */
    const fetching = (client: QueryClient, key: unknown[]) => {
      const started = client.getQueryData(key);
      let answer!: (make: (started: unknown) => unknown) => Promise<unknown>;
      const done = new Promise<unknown>((resolve) => {
        const fetched = client.fetchQuery({ queryKey: key, queryFn: () => new Promise((r) => (answer = (make) => (r(make(started)), fetched))), staleTime: 0 });
        resolve(fetched);
      });
      return { answer: async (make: (started: unknown) => unknown) => (await Promise.resolve(), answer(make), await done) };
    };

    it.each([
      // the first page read again, before the push: the card is put back and counted
      ["a refetch that read the whole column before the push", pages(page([1, 2], 2, false)), () => pages(page([1, 2], 2, false)), { cards: [[1, 2, 9]], total: 3 }],
      // read after it: the answer lists it and stands
      ["a refetch that read the column after the push", pages(page([1, 2], 2, false)), () => pages(page([1, 2, 9], 3, false)), { cards: [[1, 2, 9]], total: 3 }],
      // a next page is added to the pages held when it started, which lack the card: it goes after the new page
      [
        "a next page asked before the push",
        pages(page([1, 2], 4, true)),
        (started: unknown) => ({ pages: [...(started as Pages).pages, page([3, 4], 4, false)], pageParams: [1, 2] }),
        { cards: [[1, 2], [3, 4, 9]], total: 5 },
      ],
      // a first page that stops short, read after the push: the card rides after it, its total already counts it
      ["a refetch of a first page that stops short", pages(page([1, 2], 2, false)), () => pages(page([1, 2], 3, true)), { cards: [[1, 2, 9]], total: 3 }],
    ])("keeps a card pushed to a column's end through %s", async (_, held, make, expected) => {
      const { client, caches } = setup();
      client.setQueryData(columnKey, held);
      const fetch = fetching(client, columnKey);
      caches.insertCardIntoColumn(1, 5, entry({ id: 9 }, 9), null);
      await fetch.answer(make);
      expect(shown(client)).toEqual(expected);
    });

    it("keeps a card pushed past a first page that stops short after the next pages until one lists it, and puts a top card back", async () => {
      const { client, caches } = setup();
      client.setQueryData(columnKey, pages(page([1, 2], 4, true)));
      caches.insertCardIntoColumn(1, 5, entry({ id: 9 }, 9), null);
      // a refetch started after the push stops short of it, then a next page stops short again
      await fetching(client, columnKey).answer(() => pages(page([1, 2], 5, true)));
      expect(shown(client)).toEqual({ cards: [[1, 2, 9]], total: 5 });
      await fetching(client, columnKey).answer((started) => ({ pages: [...(started as Pages).pages, page([3, 4], 5, true)], pageParams: [1, 2] }));
      expect(shown(client)).toEqual({ cards: [[1, 2], [3, 4, 9]], total: 5 });
      // the service's copy, in the page that lists it, takes its place
      const next = fetching(client, columnKey);
      caches.insertCardIntoColumn(1, 5, entry({ id: 8 }, 8), 0);
      await next.answer((started) => ({ pages: [...(started as Pages).pages, page([9], 5, false)], pageParams: [1, 2, 3] }));
      expect(shown(client)).toEqual({ cards: [[8, 1, 2], [3, 4], [9]], total: 6 });
    });

    it("leaves a card pushed to the end where the page then placed it", async () => {
      const { client, caches } = setup();
      client.setQueryData(columnKey, pages(page([1, 2], 4, true)));
      caches.insertCardIntoColumn(1, 5, entry({ id: 9 }, 9), null);
      // a drag to the top
      client.setQueryData<Pages>(columnKey, (d) => ({ ...d!, pages: [{ ...d!.pages[0]!, cards: [d!.pages[0]!.cards[2]!, ...d!.pages[0]!.cards.slice(0, 2)] }] }));
      await fetching(client, columnKey).answer((started) => ({ pages: [...(started as Pages).pages, page([3, 4], 4, false)], pageParams: [1, 2] }));
      expect(shown(client)).toEqual({ cards: [[9, 1, 2], [3, 4]], total: 4 });
    });

    // a sync's refetch of the whole board, read before pushes to two columns and a delete that land meanwhile
    it("keeps the cards pushed into any column during a refetch of the board and its list, and leaves out one deleted meanwhile", async () => {
      const { client, caches } = setup();
      client.setQueryData(boardKey(), board([{ id: 5, entries: [1, 2, 3].map((id) => entry({ id }, id)) }, { id: 6, entries: [entry({ id: 4 }, 4)] }]));
      client.setQueryData(columnKey, pages(page([1, 2, 3], 3, false)));
      const fetches = [fetching(client, boardKey()), fetching(client, columnKey)];
      caches.insertCardIntoColumn(1, 5, entry({ id: 9 }, 9), 0);
      caches.insertCardIntoColumn(1, 6, entry({ id: 10 }, 10), 0);
      caches.removeCardFromColumn(1, 5, 2);
      for (const fetch of fetches) await fetch.answer((started) => started);
      const columns = client.getQueryData<ReturnType<typeof board>>(boardKey())!.pipelines.map((c) => ({ ids: c.cards.data.map((e) => (e as { card_id: number }).card_id), total: c.cards.total }));
      expect(columns).toEqual([
        { ids: [9, 1, 3], total: 3 },
        { ids: [10, 4], total: 2 },
      ]);
      expect(shown(client)).toEqual({ cards: [[9, 1, 3]], total: 3 });
    });

    it("puts a card pushed during the board's fetch onto the column's first page, counted once", async () => {
      const { client, caches } = setup();
      const short = () => {
        const data = three();
        Object.assign(data.pipelines[0]!.cards, { total: 10, last_page: 2, has_more: true });
        return data;
      };
      client.setQueryData(boardKey(), short());
      const fetch = fetching(client, boardKey());
      caches.insertCardIntoColumn(1, 5, entry({ id: 9 }, 9), null);
      await fetch.answer(short);
      expect(ids(client)).toEqual([1, 2, 3, 9]);
      expect(client.getQueryData<ReturnType<typeof board>>(boardKey())!.pipelines[0]!.cards.total).toBe(11);
    });
  });

  it("removes from a column without taking its total below 0", () => {
    const { client, caches } = setup();
    const data = board([{ id: 5, entries: [entry({ id: 1 }, 1)] }]);
    data.pipelines[0]!.cards.total = 0;
    client.setQueryData(boardKey(), data);
    client.setQueryData(columnKey, columnPages([entry({ id: 1 }, 1), entry({ id: 2 }, 2)]));
    caches.removeCardFromColumn(1, 5, 1);
    expect(client.getQueryData<ReturnType<typeof board>>(boardKey())!.pipelines[0]!.cards).toMatchObject({ data: [], total: 0 });
    expect(client.getQueryData<ReturnType<typeof columnPages>>(columnKey)!.pages[0]).toMatchObject({ cards: [{ card_id: 2 }], total: 1 });
  });
});
