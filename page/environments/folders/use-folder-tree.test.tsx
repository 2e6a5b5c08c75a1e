import "fake-indexeddb/auto";
import type { ReactNode } from "react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { AuthContext, authValueFor } from "../../auth";
import { EnterpriseContext, type EnterpriseContextValue } from "../../companies";
import { queryClient } from "../../core/query";
import { toast } from "../../core/ui/toast";
import { useFolderTree } from "./use-folder-tree";

let treeFetches = 0;
const folder = { id: 1, name: "F1", emoji: "", parent_id: null, environments: [], children: [] };
const server = setupServer(
  http.get("*/api/folder", () => {
    treeFetches += 1;
    return HttpResponse.json({ folders: [{ folder }], environments: [], favorite_environments: [], sidebar_style: { folder_1: { position: 0, is_open: true, sort: {} } } });
  }),
  http.put("*/api/folder/sidebar-style", () => HttpResponse.json({ message: "falhou" }, { status: 500 })),
);
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  server.resetHandlers();
  queryClient.clear();
});
afterAll(() => server.close());

const wrapper = ({ children }: { children: ReactNode }) => (
  <QueryClientProvider client={queryClient}>
    <MemoryRouter>
      <AuthContext.Provider value={authValueFor({ id: 7, name: "Ana", email: "7@x.test", email_verified_at: "2026-01-01" } as never)}>
        <EnterpriseContext.Provider value={{ enterprise: { id: 5, uuid: "cccccccc-cccc-4ccc-8ccc-cccccccccccc", name: "Demo" } } as unknown as EnterpriseContextValue}>
          {children}
        </EnterpriseContext.Provider>
      </AuthContext.Provider>
    </MemoryRouter>
  </QueryClientProvider>
);

describe("saving the order map", () => {
  it("a refused save says so and reloads the tree instead of keeping the optimistic map", async () => {
    const error = vi.spyOn(toast, "error").mockImplementation(() => "");
    const { result } = renderHook(() => useFolderTree({ mode: "sidebar", rootZone: "root", dragDistance: 8, canDrag: true }), { wrapper });
    await waitFor(() => expect(result.current.sortedFolders).toHaveLength(1));
    const before = treeFetches;
    act(() => result.current.toggleFolder(result.current.sortedFolders[0]!));
    await waitFor(() => expect(error).toHaveBeenCalledWith("Não foi possível salvar a ordem das pastas"));
    await waitFor(() => expect(treeFetches).toBe(before + 1));
    await waitFor(() => expect(result.current.sidebarStyle).toEqual({ folder_1: { position: 0, is_open: true, sort: {} } }));
    error.mockRestore();
  });
});
