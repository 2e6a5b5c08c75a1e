import { InfiniteQueryObserver, QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { trashQueryKey } from "./trash-keys";
import { scheduleTrashRefresh, TRASH_REFRESH_MAX_WAIT_MS, TRASH_REFRESH_QUIET_MS } from "./trash-refresh";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

/** An open list with `pages` pages loaded; counts the page requests. */
async function openList(client: QueryClient, pages: number) {
  const asked = { count: 0 };
  const observer = new InfiniteQueryObserver(client, {
    queryKey: [...trashQueryKey("c-uuid"), "cards", "infinite"],
    queryFn: async ({ pageParam }) => {
      asked.count++;
      return { page: pageParam };
    },
    initialPageParam: 1,
    getNextPageParam: (last: { page: number }) => (last.page < pages ? last.page + 1 : undefined),
  });
  const unsubscribe = observer.subscribe(() => undefined);
  await vi.waitFor(() => expect(observer.getCurrentResult().data?.pages).toHaveLength(1));
  for (let i = 1; i < pages; i++) await observer.fetchNextPage();
  asked.count = 0;
  return { asked, observer, unsubscribe };
}

describe("scheduleTrashRefresh", () => {
  it.each([10, 50])("a burst of 100 deletions over 2 s with %i pages loaded refetches them once", async (pages) => {
    const client = new QueryClient();
    const { asked, observer, unsubscribe } = await openList(client, pages);
    for (let i = 0; i < 100; i++) {
      scheduleTrashRefresh(client, "c-uuid");
      await vi.advanceTimersByTimeAsync(20);
    }
    await vi.advanceTimersByTimeAsync(TRASH_REFRESH_MAX_WAIT_MS);
    await vi.waitFor(() => expect(observer.getCurrentResult().isFetching).toBe(false));
    expect(asked.count).toBe(pages);
    unsubscribe();
  });

  it("refreshes once the burst goes quiet, and again for a later one", async () => {
    const client = new QueryClient();
    const { asked, unsubscribe } = await openList(client, 2);
    scheduleTrashRefresh(client, "c-uuid");
    scheduleTrashRefresh(client, "c-uuid");
    await vi.advanceTimersByTimeAsync(TRASH_REFRESH_QUIET_MS - 10);
    expect(asked.count).toBe(0);
    await vi.advanceTimersByTimeAsync(20);
    await vi.waitFor(() => expect(asked.count).toBe(2));
    scheduleTrashRefresh(client, "c-uuid");
    await vi.advanceTimersByTimeAsync(TRASH_REFRESH_QUIET_MS + 10);
    await vi.waitFor(() => expect(asked.count).toBe(4));
    unsubscribe();
  });

  it("marks the lists stale at once, so a screen opened during the burst loads afresh", () => {
    const client = new QueryClient();
    client.setQueryData([...trashQueryKey("c-uuid"), "counts"], { cards: 1 });
    scheduleTrashRefresh(client, "c-uuid");
    expect(client.getQueryState([...trashQueryKey("c-uuid"), "counts"])?.isInvalidated).toBe(true);
    expect(client.getQueryState([...trashQueryKey("other"), "counts"])).toBeUndefined();
  });
});

describe("scheduleTrashRefresh with a slow service", () => {
  beforeEach(() => vi.useFakeTimers());

  it("never cancels a running refetch for the next one, and refetches after the last event", async () => {
    const client = new QueryClient();
    let started = 0;
    let cancelled = 0;
    const observer = new InfiniteQueryObserver(client, {
      queryKey: [...trashQueryKey("c-uuid"), "cards", "infinite"],
      queryFn: ({ pageParam, signal }) =>
        new Promise<{ page: number }>((resolve) => {
          started++;
          const timer = setTimeout(() => resolve({ page: pageParam }), 400);
          signal.addEventListener("abort", () => {
            cancelled++;
            clearTimeout(timer);
          });
        }),
      initialPageParam: 1,
      getNextPageParam: (last: { page: number }) => (last.page < 5 ? last.page + 1 : undefined),
    });
    const unsubscribe = observer.subscribe(() => undefined);
    await vi.advanceTimersByTimeAsync(400);
    for (let i = 1; i < 5; i++) {
      const next = observer.fetchNextPage();
      await vi.advanceTimersByTimeAsync(400);
      await next;
    }
    started = 0;
    // events for 4 s, each refetch of the 5 pages taking 2 s
    for (let i = 0; i < 200; i++) {
      scheduleTrashRefresh(client, "c-uuid");
      await vi.advanceTimersByTimeAsync(20);
    }
    await vi.advanceTimersByTimeAsync(10_000);
    expect(cancelled).toBe(0);
    expect(started).toBeLessThanOrEqual(3 * 5);
    expect(observer.getCurrentResult().isFetching).toBe(false);
    // the last refetch began after the last event
    expect(client.getQueryState([...trashQueryKey("c-uuid"), "cards", "infinite"])?.isInvalidated).toBe(false);
    unsubscribe();
  });
});
