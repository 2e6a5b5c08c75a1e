import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import type { ReactNode } from "react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { purgeOnCompanySwitch } from "../../core/query";
import { enterpriseConnectionKeys as keys } from "./connection-keys";
import {
  useAcceptConnectionInvite,
  useCancelConnection,
  useCancelConnectionInvite,
  useConnectionInviteInfo,
  useConnectionSharedUsers,
  useRejectConnectionInvite,
  useRemoveConnectionSharedUser,
  useSendConnectionInvite,
  useShareConnectionUsers,
} from "./connection-queries";

const server = setupServer();
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => server.resetHandlers());
afterAll(() => server.close());

const CONNECTION = "6a7b8c9d-0001-4e00-8e00-000000000001";

function setup() {
  // The cache's own default of one retry, as the page's shared cache has.
  const client = new QueryClient({ defaultOptions: { queries: { retry: 1, retryDelay: 0 } } });
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return { client, wrapper };
}

describe("what each change marks stale", () => {
  const ok = () => HttpResponse.json({ message: "ok", data: { shared_user_ids: [], already_shared: [], invalid_user_ids: [] } });
  type Change = () => { mutateAsync: (argument: never) => Promise<unknown> };
  it.each<[string, Change, unknown, unknown[]]>([
    ["sending an invitation", () => useSendConnectionInvite(), "a@b.com", [keys.sent()]],
    ["accepting", () => useAcceptConnectionInvite(), { uuid: "u-1", enterpriseId: 7 }, [keys.all]],
    ["rejecting", () => useRejectConnectionInvite(), "u-1", [keys.received()]],
    ["cancelling an invitation", () => useCancelConnectionInvite(), "u-1", [keys.sent()]],
    ["sharing", () => useShareConnectionUsers(CONNECTION), [3, 4], [keys.sharedUsers(CONNECTION), keys.list(), ["enterprise-users"]]],
    ["removing a share", () => useRemoveConnectionSharedUser(CONNECTION), 9, [keys.sharedUsers(CONNECTION), keys.list(), ["enterprise-users"], ["directories"]]],
    ["ending a connection", () => useCancelConnection(), CONNECTION, [keys.list(), ["enterprise-users"], ["directories"]]],
  ])("%s", async (_name, hook, argument, expected) => {
    server.use(http.all("*/enterprise-connections/*", ok));
    const { client, wrapper } = setup();
    const spy = vi.spyOn(client, "invalidateQueries");
    const { result } = renderHook(hook, { wrapper });
    await act(() => result.current.mutateAsync(argument as never));
    expect(spy.mock.calls.map(([filters]) => filters?.queryKey)).toEqual(expected);
  });

  it("marks nothing stale after a failure", async () => {
    server.use(http.post("*/enterprise-connections/invite", () => HttpResponse.json({ message: "não" }, { status: 409 })));
    const { client, wrapper } = setup();
    const spy = vi.spyOn(client, "invalidateQueries");
    const { result } = renderHook(() => useSendConnectionInvite(), { wrapper });
    await act(() => result.current.mutateAsync("a@b.com").catch(() => undefined));
    expect(spy).not.toHaveBeenCalled();
  });
});

describe("the reads", () => {
  it("asks for an unknown invitation once, with no retry", async () => {
    let asked = 0;
    server.use(
      http.get("*/enterprise-connections/invite/:uuid", () => {
        asked += 1;
        return HttpResponse.json({ message: "Convite não encontrado." }, { status: 404 });
      }),
    );
    const { wrapper } = setup();
    const { result } = renderHook(() => useConnectionInviteInfo("6a7b8c9d-0009-4e00-8e00-000000000009"), { wrapper });
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(asked).toBe(1);
  });

  it("asks nothing without a uuid", async () => {
    const { wrapper } = setup();
    const info = renderHook(() => useConnectionInviteInfo(undefined), { wrapper });
    const users = renderHook(() => useConnectionSharedUsers(undefined), { wrapper });
    expect([info.result.current.fetchStatus, users.result.current.fetchStatus]).toEqual(["idle", "idle"]);
  });

  it("keeps every segment of an id inside its place in the path", async () => {
    let path = "";
    server.use(
      http.get("*/enterprise-connections/*", ({ request }) => {
        path = new URL(request.url).pathname;
        return HttpResponse.json({ data: [] });
      }),
    );
    const { wrapper } = setup();
    renderHook(() => useConnectionSharedUsers("../../admin/clients"), { wrapper });
    await waitFor(() => expect(path).not.toBe(""));
    expect(path).toMatch(/\/enterprise-connections\/\.\.%2F\.\.%2Fadmin%2Fclients\/users$/);
  });
});

it("a switch of company drops the cached connections, whose keys name no company", () => {
  const { client } = setup();
  client.setQueryData(keys.list(), [{ uuid: CONNECTION }]);
  client.setQueryData(keys.sharedUsers(CONNECTION), []);
  purgeOnCompanySwitch(client, 1, 2);
  expect(client.getQueryCache().findAll({ queryKey: keys.all })).toEqual([]);
});
