import "fake-indexeddb/auto";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import { createElement, type ReactNode } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { localDb, toLocalRow } from "../../core/db";
import { fetchEnvironmentBoard } from "./board-api";
import { API, http, HttpResponse, serviceForSuite, until } from "../testkit/column-world";
import { flattenPagedCards, isInfiniteData, mapPagedCardItems, mapPagedCards, type PagedCards } from "./paged-cards";
import { boardQueryKey, columnQueryKey, findBoardQueryKeys, findColumnQueryKeys } from "./query-keys";
import { toBoardViewFilters, toColumnViewFilters } from "./view-filters";
import { addRestoredColumn, removeColumnFromBoards } from "./column-events";
import { useEnvironmentBoard } from "./use-environment-board";
import { canUseInitialCards, initialColumnPage, retryColumnPage, useColumnCards } from "./use-column-cards";
import type { EnvironmentBoard } from "./board-types";

const service = serviceForSuite();
const client = new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity } } });
afterEach(async () => {
  client.clear();
  await Promise.all([localDb.pipelines.clear(), localDb.cards.clear(), localDb.cardPivots.clear()]);
});

const page = (cards: number[], total = cards.length) => ({ cards, currentPage: 1, lastPage: 1, total, nextCursor: null, hasMore: false });
const paged = (...pages: number[][]): PagedCards<number> => ({ pages: pages.map((p) => page(p, 6)), pageParams: pages.map((_, i) => i + 1) });

describe("paged helpers", () => {
  it("tell a page set, flatten it and map its cards keeping untouched pages", () => {
    const data = paged([1, 2], [3, 4]);
    expect(isInfiniteData(data)).toBe(true);
    expect(isInfiniteData({ pipelines: [] })).toBe(false);
    expect(flattenPagedCards(data)).toEqual([1, 2, 3, 4]);
    const mapped = mapPagedCardItems(data, (n) => (n === 3 ? 30 : n))!;
    expect(mapped.pages[0]).toBe(data.pages[0]);
    expect(mapped.pages[1]!.cards).toEqual([30, 4]);
    expect(mapPagedCardItems(data, (n) => n)).toBeUndefined();
  });

  it("spread a changed list over the pages, the last taking the rest, totals moved by the difference", () => {
    const data = paged([1, 2], [3, 4]);
    const removed = mapPagedCards(data, (all) => all.filter((n) => n !== 1))!;
    expect(removed.pages.map((p) => [p.cards, p.total])).toEqual([
      [[2, 3], 5],
      [[4], 5],
    ]);
    const added = mapPagedCards(data, (all) => [0, ...all])!;
    expect(added.pages.map((p) => p.cards)).toEqual([[0, 1], [2, 3, 4]]);
    expect(added.pages[0]!.total).toBe(7);
    const emptied = mapPagedCards({ pages: [page([1], 0)], pageParams: [1] }, () => []);
    expect(emptied!.pages[0]!.total).toBe(0);
    expect(mapPagedCards(data, (all) => [...all])).toBeUndefined();
    expect(mapPagedCards({ pages: [], pageParams: [] }, () => [1])).toBeUndefined();
  });

  it("initial cards of a caller: usable with one card or a total of 0; one page with the counts", () => {
    expect([canUseInitialCards(0, 0), canUseInitialCards(0, 5), canUseInitialCards(2, 9)]).toEqual([true, false, true]);
    const cards = [{ card_pivot_id: 1, card_id: 1, pipeline_id: 5, card: {} }];
    expect(initialColumnPage({ environmentId: 3, pipelineId: 5, initialCards: cards, initialTotal: 17 }, 8)).toEqual({
      cards,
      currentPage: 1,
      lastPage: 3,
      total: 17,
      nextCursor: null,
      hasMore: true,
    });
    expect(initialColumnPage({ environmentId: 3, pipelineId: 5, initialCards: cards }, 8)).toMatchObject({ total: 1, lastPage: 1, hasMore: false });
  });

  it("no retry of a column page after a refusal, one after anything else", () => {
    const status = (s?: number) => (s ? { response: { status: s } } : new Error("rede"));
    expect([400, 403, 404, 422].map((s) => retryColumnPage(0, status(s)))).toEqual([false, false, false, false]);
    expect([retryColumnPage(0, status(500)), retryColumnPage(0, status()), retryColumnPage(1, status(500))]).toEqual([true, true, false]);
  });
});

describe("view forms and keys", () => {
  it("the board form always carries tags, without the pseudo-tag; the column form only the bounds without a record", () => {
    const view = { search: "x", filters: { tags: [4, "no_tags"], priority: ["Alta"] }, from: new Date(2026, 1, 3), to: "2026-02-10" };
    expect(toBoardViewFilters(view)).toEqual({
      search: "x",
      filters: { tags: [4], no_tags: 1, priority: ["Alta"], duedate_from: "2026-02-03", duedate_to: "2026-02-10" },
    });
    expect(toBoardViewFilters({})).toEqual({ search: "", filters: { tags: [] } });
    expect(toColumnViewFilters({ filters: { priority: ["Alta"] } })).toEqual({ priority: ["Alta"] });
    expect(toColumnViewFilters({ to: "" , from: "2026-01-01" })).toEqual({ duedate_from: "2026-01-01" });
  });

  it("finds the cached keys of one environment's view by search, order, sort, the compared filters and the range", () => {
    const view = { order: "asc" as const, sortBy: "sort" as const, filters: { responsible: [2], status: ["a"] } };
    const keys = [
      boardQueryKey(3, view),
      boardQueryKey(3, view, 2),
      boardQueryKey(3, { ...view, filters: { responsible: [2], status: ["other"] } }),
      boardQueryKey(3, { ...view, filters: { responsible: [9] } }),
      boardQueryKey(4, view),
      boardQueryKey(3, { ...view, search: "s" }),
      boardQueryKey(3, { ...view, order: undefined }),
      columnQueryKey(3, 5, view),
      columnQueryKey(3, 6, view),
      ["pipeline-cards-by-column", 3, 5, "extra", "", "asc", "sort", { responsible: [2] }, { from: null, to: null }, 8],
      columnQueryKey(3, 5, { ...view, from: new Date(Date.UTC(2026, 0, 1)) }),
    ];
    for (const key of keys) client.setQueryData(key, {});
    const boards = findBoardQueryKeys(client, { environmentId: "3", ...view });
    expect(boards).toEqual([keys[0], keys[1], keys[2]]);
    expect(findColumnQueryKeys(client, { environmentId: 3, ...view })).toEqual([keys[7], keys[8], keys[9]]);
    expect(findColumnQueryKeys(client, { environmentId: 3, ...view }, 5)).toEqual([keys[7], keys[9]]);
    expect(findColumnQueryKeys(client, { environmentId: 3, ...view, from: "2026-01-01T00:00:00.000Z" }, 5)).toEqual([keys[10]]);
  });
});

describe("columns put in the trash and restored", () => {
  const board = (...ids: number[]): EnvironmentBoard => ({ pipelines: ids.map((id) => ({ id, name: `c${id}`, sort: id, cards: { data: [] } })) });

  it("a deleted column leaves the boards of its environment only", () => {
    client.setQueryData(boardQueryKey(3), board(1, 2));
    client.setQueryData(boardQueryKey(3, { search: "x" }), board(2));
    client.setQueryData(boardQueryKey(4), board(2));
    removeColumnFromBoards(client, 3, 2);
    expect(client.getQueryData<EnvironmentBoard>(boardQueryKey(3))!.pipelines.map((c) => c.id)).toEqual([1]);
    expect(client.getQueryData<EnvironmentBoard>(boardQueryKey(3, { search: "x" }))!.pipelines).toEqual([]);
    expect(client.getQueryData<EnvironmentBoard>(boardQueryKey(4))!.pipelines.map((c) => c.id)).toEqual([2]);
  });

  it("a restored column joins the boards that lack it in sort order with an empty page; a cached one is not added twice", () => {
    client.setQueryData(boardQueryKey(3), board(1, 3));
    client.setQueryData(boardQueryKey(3, {}, 2), board(1, 2, 3));
    client.setQueryData(["cardDataV2", "u"], { card: {} });
    addRestoredColumn(client, { id: 2, environment_id: 3, name: "Volta", sort: 2, color: null, hide: 0, photo: "🔥" });
    const restored = client.getQueryData<EnvironmentBoard>(boardQueryKey(3))!;
    expect(restored.pipelines.map((c) => c.id)).toEqual([1, 2, 3]);
    expect(restored.pipelines[1]).toEqual({
      id: 2,
      name: "Volta",
      color: "",
      photo: "🔥",
      hide: 0,
      sort: 2,
      column_order: null,
      only_responsable_card: 0,
      cards: { data: [], per_page: 8, total: 0, current_page: 1, last_page: 1 },
    });
    expect(client.getQueryData<EnvironmentBoard>(boardQueryKey(3, {}, 2))!.pipelines).toHaveLength(3);
    expect(client.getQueryState(boardQueryKey(3, {}, 2))?.isInvalidated).toBe(true);
    expect(client.getQueryState(["cardDataV2", "u"])?.isInvalidated).toBe(true);
  });
});

const wrapper = ({ children }: { children: ReactNode }) => createElement(QueryClientProvider, { client }, children);
const entry = (pivot: number, card: number, extra: Record<string, unknown> = {}) => ({
  card_pivot_id: pivot,
  card_id: card,
  pipeline_id: 5,
  sort_card: pivot,
  card: { id: card, uuid: `u-${card}`, title: `Card ${card}` },
  ...extra,
});

describe("reading the board and column pages", () => {
  it("the board answer is cached and written to the local tables; a card made on the page is not", async () => {
    service.use(
      http.get(`${API}/environment/:id/board`, ({ params }) =>
        HttpResponse.json({
          pipelines: [
            {
              id: Number(params.id) * 10,
              uuid: "0c9b8a7d-6e5f-4a3b-8c2d-1e0f9a8b7c6d",
              name: "Backlog",
              sort: 0,
              environment_id: 99,
              cards: { data: [entry(1, 11), entry(1765950000000.5, 1765950000000.5, { client_key: "ck-1" })], total: 2, per_page: 8, current_page: 1, last_page: 1 },
            },
          ],
        }),
      ),
    );
    const { result, rerender } = renderHook(({ env }) => useEnvironmentBoard(env, { order: "asc", sortBy: "sort" }), { wrapper, initialProps: { env: 3 } });
    await waitFor(() => expect(result.current.data?.pipelines[0]?.id).toBe(30));
    const sent = service.sent.find((r) => r.path === "/environment/3/board")!;
    expect(sent.query).toMatchObject({ per_page: "8", order: "asc", sort_by: "sort", search: "" });
    await until(async () => (await localDb.cardPivots.count()) === 1 && (await localDb.pipelines.count()) === 1, "written back");
    expect(await localDb.pipelines.toCollection().first()).toMatchObject({ serverId: 30, environment_id: 3, name: "Backlog" });
    expect(await localDb.cards.count()).toBe(1);

    // another environment: the previous one's board is not shown while it loads
    let answer!: () => void;
    service.use(http.get(`${API}/environment/4/board`, () => new Promise<Response>((resolve) => (answer = () => resolve(HttpResponse.json({ pipelines: [] }))))));
    rerender({ env: 4 });
    expect(result.current.data).toBeUndefined();
    await until(() => answer !== undefined, "second board asked");
    answer();
    await waitFor(() => expect(result.current.data?.pipelines).toEqual([]));
  });

  it("a filtered board answer updates the stored columns but keeps the plain view's card page", async () => {
    const plainPage = { data: [entry(1, 11)], total: 1, per_page: 8, current_page: 1, last_page: 1 };
    await localDb.pipelines.put(toLocalRow({ id: 30, environment_id: 3, sort: 0, name: "Antes", cards: plainPage }));
    service.use(
      http.get(`${API}/environment/3/board`, () =>
        HttpResponse.json({ pipelines: [{ id: 30, name: "Depois", sort: 0, cards: { data: [], total: 0, per_page: 8, current_page: 1, last_page: 1 } }] }),
      ),
    );
    await fetchEnvironmentBoard(3, { search: "nada", order: "asc", sortBy: "sort" });
    await until(async () => (await localDb.pipelines.toCollection().first())?.name === "Depois", "column written");
    expect((await localDb.pipelines.toCollection().first())!.cards).toEqual(plainPage);
  });

  it("column pages go on while the service has more, and are written back", async () => {
    service.use(
      http.get(`${API}/pipeline/cards/5`, ({ request }) => {
        const p = Number(new URL(request.url).searchParams.get("nextPage"));
        return HttpResponse.json({ card_pivot: { data: [entry(p * 10, p * 100)], total: 2, current_page: p, last_page: 2 } });
      }),
    );
    const { result } = renderHook(() => useColumnCards({ environmentId: 3, pipelineId: 5, view: { order: "asc", sortBy: "sort" } }), { wrapper });
    await waitFor(() => expect(result.current.data?.pages).toHaveLength(1));
    expect(result.current.data!.pages[0]).toMatchObject({ currentPage: 1, lastPage: 2, total: 2, hasMore: true, nextCursor: null });
    expect(result.current.hasNextPage).toBe(true);
    await result.current.fetchNextPage();
    await waitFor(() => expect(result.current.data?.pages).toHaveLength(2));
    expect(result.current.hasNextPage).toBe(false);
    expect(service.sent.map((r) => r.query.nextPage)).toEqual(["1", "2"]);
    await until(async () => (await localDb.cardPivots.count()) === 2, "pages written back");
    expect((await localDb.cardPivots.toArray()).map((r) => r.environment_id)).toEqual([3, 3]);
  });
});
