import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import { http, HttpResponse, serviceForSuite } from "../../core/testing/service-stand-in";
import { emptyFilters, type CardFilters } from "./card-filters";
import { useSessionFiltersSync } from "./use-session-filters-sync";

const service = serviceForSuite();

function wrapper() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
}

const saved: CardFilters = { ...emptyFilters, priority: ["Alta"] };

function answerWith(filters: CardFilters | null) {
  service.use(
    http.get("*/environments/:id/my-session-filters", () => HttpResponse.json({ kanban: { filters, updated_at: "2024-01-01" } })),
    http.put("*/environments/:id/my-session-filters", async ({ request }) => {
      const body = (await request.json()) as { filters: CardFilters };
      return HttpResponse.json({ kanban: { filters: body.filters, updated_at: "2024-01-02" } });
    }),
  );
}

const saves = () => service.sent.filter((r) => r.method === "PUT");

describe("useSessionFiltersSync", () => {
  it("restores saved filters once into an empty view and does not save them back", async () => {
    answerWith(saved);
    const onRestore = vi.fn();
    const { result, rerender } = renderHook(
      ({ filters }: { filters: CardFilters }) => {
        useSessionFiltersSync({ environmentId: 4, view: "kanban", currentFilters: filters, onRestore, saveDebounceMs: 20 });
        return filters;
      },
      { wrapper: wrapper(), initialProps: { filters: emptyFilters } },
    );
    await waitFor(() => expect(onRestore).toHaveBeenCalledWith(saved));
    rerender({ filters: saved });
    // a later change is the user's and reaches the service
    rerender({ filters: { ...saved, status: ["pending"] } });
    await waitFor(() => expect(saves()).toHaveLength(1));
    await service.settled();
    expect(saves()[0]!.body).toEqual({ filters: { ...saved, status: ["pending"] } });
    expect(saves()[0]!.query).toEqual({ view: "kanban" });
    expect(onRestore).toHaveBeenCalledTimes(1);
    expect(result.current.status).toEqual(["pending"]);
  });

  it("never replaces filters the address already holds, and saves the last of quick changes", async () => {
    answerWith(saved);
    const onRestore = vi.fn();
    const own: CardFilters = { ...emptyFilters, tags: ["7"] };
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const { rerender } = renderHook(
        ({ filters }: { filters: CardFilters }) => useSessionFiltersSync({ environmentId: 4, view: "kanban", currentFilters: filters, onRestore }),
        { wrapper: wrapper(), initialProps: { filters: own } },
      );
      await waitFor(() => expect(service.sent.some((r) => r.method === "GET")).toBe(true));
      rerender({ filters: { ...own, tags: ["7", "8"] } });
      rerender({ filters: { ...own, tags: ["8"] } });
      await act(async () => {
        await vi.advanceTimersByTimeAsync(700);
      });
      await waitFor(() => expect(saves()).toHaveLength(1));
      await service.settled();
      expect(saves()[0]!.body).toEqual({ filters: { ...own, tags: ["8"] } });
      expect(onRestore).not.toHaveBeenCalled();
    } finally {
      vi.useRealTimers();
    }
  });

  it("sends a waiting save at once when the view closes", async () => {
    answerWith(null);
    const { rerender, unmount } = renderHook(
      ({ filters }: { filters: CardFilters }) => useSessionFiltersSync({ environmentId: 4, view: "kanban", currentFilters: filters, onRestore: () => undefined, saveDebounceMs: 60_000 }),
      { wrapper: wrapper(), initialProps: { filters: emptyFilters } },
    );
    await waitFor(() => expect(service.sent.some((r) => r.method === "GET")).toBe(true));
    rerender({ filters: { ...emptyFilters, status: ["completed"] } });
    expect(saves()).toHaveLength(0);
    unmount();
    await waitFor(() => expect(saves()).toHaveLength(1));
  });
});
