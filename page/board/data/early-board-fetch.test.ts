import "fake-indexeddb/auto";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import { createElement, type ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { localDb } from "../../core/db";
import { API, http, HttpResponse, serviceForSuite, until } from "../testkit/column-world";
import type { BoardView, ColumnPages } from "./board-types";
import { startEarlyBoardFetch } from "./early-board-fetch";
import { boardQueryKey, columnQueryKey } from "./query-keys";
import { useColumnCards } from "./use-column-cards";
import { useEnvironmentBoard } from "./use-environment-board";

const UUID = "5b0e7c1a-2d3f-4a5b-8c6d-7e8f9a0b1c2d";
const ADDRESS = `/c/8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b/e/${UUID}/k`;
const OPENING: BoardView = { order: "asc", sortBy: "sort" };

const service = serviceForSuite();
const client = new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity } } });
const wrapper = ({ children }: { children: ReactNode }) => createElement(QueryClientProvider, { client }, children);

// each board answer names its column after the count of board requests so far
let answers = 0;
let held: Promise<void> | undefined;
beforeEach(() => {
  answers = 0;
  held = undefined;
  localStorage.setItem("token", "t-1");
  service.use(
    http.get(`${API}/environment/:uuid/uuid`, ({ params }) => HttpResponse.json({ environment: { id: params.uuid === UUID ? 3 : 4, uuid: params.uuid, name: "Env" } })),
    http.get(`${API}/environment/:id/board`, async () => {
      const n = ++answers;
      await held;
      return HttpResponse.json({ pipelines: [{ id: 30, name: `Resposta ${n}`, sort: 0, cards: { data: [], total: 0, per_page: 8, current_page: 1, last_page: 1 } }] });
    }),
  );
});
afterEach(async () => {
  client.clear();
  localStorage.clear();
  sessionStorage.clear();
  vi.restoreAllMocks();
  await Promise.all([localDb.pipelines.clear(), localDb.cards.clear(), localDb.cardPivots.clear()]);
});

const boardRequests = () => service.sent.filter((r) => /^\/environment\/\d+\/board$/.test(r.path));

/** The board's query as the kanban board opens it, with the data of its first render. */
function openBoard(environmentId: number, view: BoardView = OPENING, page?: number) {
  const firstRender: { data?: unknown } = {};
  let rendered = false;
  const hook = renderHook(() => {
    const board = useEnvironmentBoard(environmentId, view, page === undefined ? {} : { page });
    if (!rendered) {
      rendered = true;
      firstRender.data = board.data;
    }
    return board;
  }, { wrapper });
  return { ...hook, firstRender };
}

const columnName = (data: unknown) => (data as { pipelines?: { name?: string }[] } | undefined)?.pipelines?.[0]?.name;

describe("the board's answer asked for as the page loads", () => {
  it("is drawn by the board's first render once it is in, without asking again", async () => {
    await startEarlyBoardFetch(ADDRESS);
    const { result, firstRender } = openBoard(3);
    expect(columnName(firstRender.data)).toBe("Resposta 1");
    expect(result.current.isStale).toBe(false);
    expect(boardRequests()).toHaveLength(1);
    // written to the local database like any board answer
    await until(async () => (await localDb.pipelines.count()) === 1, "column stored");
  });

  it("of the tab's own environment is asked without looking the environment up", async () => {
    sessionStorage.setItem("selectedEnvironment", JSON.stringify({ id: 3, uuid: UUID, name: "Env" }));
    await startEarlyBoardFetch(ADDRESS);
    expect(service.sent.map((r) => r.path)).toEqual(["/environment/3/board"]);
    expect(columnName(openBoard(3).firstRender.data)).toBe("Resposta 1");
  });

  it("still on its way, is the answer of the board's first fetch", async () => {
    let release!: () => void;
    held = new Promise((resolve) => (release = resolve));
    const started = startEarlyBoardFetch(ADDRESS);
    await until(() => boardRequests().length === 1, "asked ahead");
    const { result, firstRender } = openBoard(3);
    expect(firstRender.data).toBeUndefined();
    release();
    await started;
    await waitFor(() => expect(columnName(result.current.data)).toBe("Resposta 1"));
    expect(boardRequests()).toHaveLength(1);
  });

  it.each([
    { name: "another environment", open: () => openBoard(4) },
    { name: "a searched view", open: () => openBoard(3, { ...OPENING, search: "x" }) },
    { name: "another page", open: () => openBoard(3, OPENING, 2) },
    { name: "another session", open: () => (localStorage.setItem("token", "t-2"), openBoard(3)) },
  ])("is not given to $name, which asks for its own", async ({ open }) => {
    await startEarlyBoardFetch(ADDRESS);
    const { result } = open();
    await waitFor(() => expect(columnName(result.current.data)).toBe("Resposta 2"));
  });

  it("is given once: the next board asks for its own", async () => {
    await startEarlyBoardFetch(ADDRESS);
    openBoard(3).unmount();
    client.clear();
    const { result } = openBoard(3);
    await waitFor(() => expect(columnName(result.current.data)).toBe("Resposta 2"));
  });

  it.each([
    { name: "signed out", prepare: () => localStorage.removeItem("token") },
    { name: "offline", prepare: () => vi.spyOn(navigator, "onLine", "get").mockReturnValue(false) },
  ])("is not asked for $name", async ({ prepare }) => {
    prepare();
    await startEarlyBoardFetch(ADDRESS);
    expect(service.sent).toHaveLength(0);
  });
});

describe("each column's first page, from the board's answer", () => {
  const entry = { card_pivot_id: 1, card_id: 11, pipeline_id: 30, sort_card: 0, card: { id: 11, uuid: "c-11", title: "Primeira" } };
  const columnKey = () => columnQueryKey(3, 30, OPENING);
  const cachedPage = () => client.getQueryData<ColumnPages>(columnKey())?.pages[0];
  const columnRequests = () => service.sent.filter((r) => r.path.startsWith("/pipeline/cards/"));
  // the early answer either in before the board's first render or still on its way then
  const EARLY_ANSWER_TIMES = [
    { name: "in before the board's first render", prepare: () => startEarlyBoardFetch(ADDRESS) },
    {
      name: "still on its way at the board's first render",
      prepare: async () => {
        void startEarlyBoardFetch(ADDRESS);
        await until(() => boardRequests().length === 1, "asked ahead");
      },
    },
  ];
  beforeEach(() =>
    service.use(
      http.get(`${API}/environment/:id/board`, () =>
        HttpResponse.json({ pipelines: [{ id: 30, name: "Etapa", sort: 0, cards: { data: [entry], total: 10, per_page: 8, current_page: 1, last_page: 2 } }] }),
      ),
    ),
  );

  it.each(EARLY_ANSWER_TIMES)("fills the column's empty cache when the early answer was $name: the column asks for nothing", async ({ prepare }) => {
    await prepare();
    const { result } = openBoard(3);
    await waitFor(() => expect(result.current.data).toBeDefined());
    expect(cachedPage()).toMatchObject({ cards: [entry], currentPage: 1, lastPage: 2, total: 10, hasMore: true });
    const column = renderHook(() => useColumnCards({ environmentId: 3, pipelineId: 30, view: OPENING }), { wrapper });
    expect(column.result.current.data?.pages[0]?.cards).toEqual([entry]);
    expect(column.result.current.hasNextPage).toBe(true);
    expect(column.result.current.isFetching).toBe(false);
    expect(columnRequests()).toHaveLength(0);
  });

  it.each(EARLY_ANSWER_TIMES)("replaces the local copies of the board and its column when the early answer was $name: neither asks again", async ({ prepare }) => {
    const local = { cards: [{ ...entry, card: { ...entry.card, title: "Do disco" } }], currentPage: 1, lastPage: 1, total: 1, nextCursor: null, hasMore: false };
    client.setQueryData(boardQueryKey(3, OPENING), { pipelines: [{ id: 30, name: "Do disco", sort: 0, cards: [] }] }, { updatedAt: 0 });
    client.setQueryData<ColumnPages>(columnKey(), { pages: [local], pageParams: [1] }, { updatedAt: 0 });
    await prepare();
    const { result } = openBoard(3);
    const column = renderHook(() => useColumnCards({ environmentId: 3, pipelineId: 30, view: OPENING }), { wrapper });
    await waitFor(() => expect(result.current.data?.pipelines[0]?.name).toBe("Etapa"));
    await waitFor(() => expect(column.result.current.data?.pages[0]).toMatchObject({ cards: [entry], total: 10, hasMore: true }));
    expect(column.result.current.isStale).toBe(false);
    expect(boardRequests()).toHaveLength(1);
    expect(columnRequests()).toHaveLength(0);
  });

  it("leaves a column already cached as it is", async () => {
    const held: ColumnPages = { pages: [{ cards: [], currentPage: 1, lastPage: 1, total: 0, nextCursor: null, hasMore: false }], pageParams: [1] };
    client.setQueryData(columnKey(), held);
    await startEarlyBoardFetch(ADDRESS);
    const { result } = openBoard(3);
    await waitFor(() => expect(result.current.data).toBeDefined());
    expect(client.getQueryData(columnKey())).toBe(held);
  });
});
