import "fake-indexeddb/auto";
import type { ReactNode } from "react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { delay, http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { AuthContext, authValueFor } from "../../auth";
import { EnterpriseContext, type EnterpriseContextValue } from "../../companies";
import { queryClient } from "../../core/query";
import { toast } from "../../core/ui/toast";
import type { Environment } from "../environment";
import { EnvironmentContext, type EnvironmentContextValue } from "../environment-context";
import { environmentMembersKey, type EnvironmentMember } from "./members-api";
import { useEnvironmentShare } from "./use-environment-share";

const person = (id: number, name: string) => ({ id, name, email: `${id}@x.test` });
const server = setupServer(
  http.get("*/api/permission-environment/see-permissions/:id", () => HttpResponse.json({ permissions: [{ id: 1, role_environment: "owner", user: person(7, "Ana") }] })),
  http.get("*/api/enterprise/all-users/:id", () => HttpResponse.json({ users: [7, 8, 9].map((id) => ({ user: person(id, `P${id}`) })) })),
  http.post("*/api/permission-environment", async ({ request }) => {
    const body = (await request.json()) as { user_id: number };
    // The refusal answers first, while its sibling is still on its way.
    if (body.user_id === 8) return HttpResponse.json({ message: "Recusado." }, { status: 422 });
    await delay(50);
    return HttpResponse.json({ message: "ok" });
  }),
);
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  server.resetHandlers();
  queryClient.clear();
});
afterAll(() => server.close());

const environment = { id: 3, uuid: "eeeeeeee-eeee-4eee-8eee-eeeeeeeeeeee", name: "Produto", permission: "private", card_painel_size: "sidebar", annex_grid_size: null } as Environment;
const wrapper = ({ children }: { children: ReactNode }) => (
  <QueryClientProvider client={queryClient}>
    <MemoryRouter>
      <AuthContext.Provider value={authValueFor({ id: 7, name: "Ana", email: "7@x.test", email_verified_at: "2026-01-01" } as never)}>
        <EnterpriseContext.Provider value={{ enterprise: { id: 5, uuid: "cccccccc-cccc-4ccc-8ccc-cccccccccccc", name: "Demo" } } as unknown as EnterpriseContextValue}>
          <EnvironmentContext.Provider value={{ environment: null, setEnvironment: vi.fn(), refreshEnvironment: vi.fn() } as unknown as EnvironmentContextValue}>{children}</EnvironmentContext.Provider>
        </EnterpriseContext.Provider>
      </AuthContext.Provider>
    </MemoryRouter>
  </QueryClientProvider>
);

describe("inviting several people at once", () => {
  it("a refusal takes back only that person's provisional row, not a sibling's", async () => {
    const error = vi.spyOn(toast, "error").mockImplementation(() => "");
    const { result } = renderHook(() => useEnvironmentShare(environment), { wrapper });
    await waitFor(() => expect(result.current.candidates).toHaveLength(2));
    // Hold the refetch, so the list on screen is the cached one being patched.
    server.use(http.get("*/api/permission-environment/see-permissions/:id", async () => delay("infinite")));
    let outcomes: boolean[] = [];
    await act(async () => {
      const both = Promise.all([result.current.handleInvite(8, "view", true), result.current.handleInvite(9, "view", true)]);
      await waitFor(() => expect(error).toHaveBeenCalledWith("Recusado."));
      const rows = queryClient.getQueryData<EnvironmentMember[]>(environmentMembersKey(3))!;
      expect(rows.map((r) => r.user.id)).toEqual([7, 9]);
      outcomes = await both;
    });
    expect(outcomes).toEqual([false, true]);
    error.mockRestore();
  });
});
