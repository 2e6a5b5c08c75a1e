import { QueryClient, QueryClientProvider, type InfiniteData } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import type { ReactNode } from "react";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { notificationKeys } from "./notification-api";
import { useVerifyAllNotifications, useVerifyNotification } from "./notification-queries";
import { READ_SYNC_CHANNEL, useNotificationReadSync } from "./read-sync";
import { notificationSchemas, type NotificationPage } from "./records";

let verifyStatus = 200;
const verified: string[] = [];
const server = setupServer(
  http.post("*/notifications/:id/verify", ({ params }) => {
    verified.push(String(params.id));
    return HttpResponse.json({}, { status: verifyStatus });
  }),
  http.post("*/notifications/verify-all", () => HttpResponse.json({}, { status: verifyStatus })),
  http.get("*/notifications", () => new Promise<Response>(() => undefined)),
);
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  verifyStatus = 200;
  verified.length = 0;
});
afterAll(() => server.close());

const row = (id: number, read = false) => notificationSchemas().notificationRecordSchema.parse({ id, notification_type: "card", verified: read, context: { type: "card_comment" } });
const page = (ids: number[]): NotificationPage => ({ data: ids.map((id) => row(id)), current_page: 1, last_page: 2 });

function cacheWithRecords() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity }, mutations: { retry: false } } });
  client.setQueryData(notificationKeys.page(1, undefined, "co"), page([1, 2]));
  client.setQueryData<InfiniteData<NotificationPage>>(notificationKeys.infinite("inbox", "co"), { pages: [page([1, 2]), page([3])], pageParams: [1, 2] });
  return client;
}
const readOf = (client: QueryClient) => ({
  page: client.getQueryData<NotificationPage>(notificationKeys.page(1, undefined, "co"))!.data.map((n) => n.verified),
  infinite: client.getQueryData<InfiniteData<NotificationPage>>(notificationKeys.infinite("inbox", "co"))!.pages.flatMap((p) => p.data.map((n) => n.verified)),
});
const wrapperFor = (client: QueryClient) => ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;

describe("read state", () => {
  it("marks a record read at once in every cached list and tells the other tabs", async () => {
    const client = cacheWithRecords();
    const otherTab = new BroadcastChannel(READ_SYNC_CHANNEL);
    const heard: unknown[] = [];
    otherTab.onmessage = (event) => heard.push(event.data);
    const { result } = renderHook(() => useVerifyNotification(), { wrapper: wrapperFor(client) });
    act(() => result.current.mutate(1));
    expect(readOf(client)).toEqual({ page: [true, false], infinite: [true, false, false] });
    await waitFor(() => expect(heard).toEqual([{ type: "verify", id: 1 }]));
    otherTab.close();
  });

  it("puts the cache back when the service refuses", async () => {
    verifyStatus = 500;
    const client = cacheWithRecords();
    const { result } = renderHook(() => useVerifyAllNotifications(), { wrapper: wrapperFor(client) });
    act(() => result.current.mutate(undefined));
    expect(readOf(client).infinite).toEqual([true, true, true]);
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(readOf(client)).toEqual({ page: [false, false], infinite: [false, false, false] });
  });

  it("a read mark from another tab reaches this tab's cache without a request", async () => {
    const client = cacheWithRecords();
    renderHook(() => useNotificationReadSync(), { wrapper: wrapperFor(client) });
    const otherTab = new BroadcastChannel(READ_SYNC_CHANNEL);
    otherTab.postMessage({ type: "verify", id: 2 });
    await waitFor(() => expect(readOf(client).page).toEqual([false, true]));
    otherTab.postMessage({ type: "unknown", id: 1 });
    otherTab.postMessage({ type: "verify-all" });
    await waitFor(() => expect(readOf(client).infinite).toEqual([true, true, true]));
    expect(verified).toEqual([]);
    otherTab.close();
  });
});
