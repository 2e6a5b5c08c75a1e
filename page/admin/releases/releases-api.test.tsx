import { describe, expect, it } from "vitest";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { API, http, HttpResponse, serviceForSuite } from "../../core/testing/service-stand-in";
import { usePublishReleaseMutation, useReleaseCriticalMutation } from "./releases-api";

const service = serviceForSuite();

function wrapper() {
  const queryClient = new QueryClient();
  return ({ children }: { children: ReactNode }) => <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>;
}

describe("release changes", () => {
  it.each([
    ["publishing", usePublishReleaseMutation, false, { status: "published" }],
    ["publishing as critical", usePublishReleaseMutation, true, { status: "published", is_critical: true }],
    ["turning the flag on", useReleaseCriticalMutation, true, { is_critical: true }],
    ["turning the flag off", useReleaseCriticalMutation, false, { is_critical: false }],
  ])("%s sends exactly its change", async (_case, useChange, critical, body) => {
    service.use(http.patch(`${API}/admin/releases/7`, () => HttpResponse.json({})));
    const { result } = renderHook(() => useChange(), { wrapper: wrapper() });
    result.current.mutate({ id: 7, critical });
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    const [sent] = await service.settled();
    expect([sent!.method, sent!.path, sent!.body]).toEqual(["PATCH", "/admin/releases/7", body]);
  });
});
