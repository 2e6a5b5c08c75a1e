import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import type { ReactNode } from "react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { formKeys } from "./form-keys";
import { useDeleteForm, useEnterpriseForms, useFormDesign, useFormStage, useFormSubmissions } from "./form-queries";

const server = setupServer();
const asked: string[] = [];
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  server.resetHandlers();
  asked.length = 0;
});
afterAll(() => server.close());

const UUID = "8b9c0d1e-0001-4a00-8a00-000000000001";

function setup() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  server.use(
    http.all("*/api/*", ({ request }) => {
      asked.push(`${request.method} ${new URL(request.url).pathname.replace(/^\/api/, "")}`);
      return HttpResponse.json({ forms: [{ id: 1, uuid: UUID, name: "F" }], cards: [], data: { form: { id: 1, uuid: UUID } } });
    }),
  );
  return { client, wrapper };
}

describe("the forms' reads", () => {
  it.each<[string, () => unknown]>([
    ["the list without a company", () => useEnterpriseForms(undefined)],
    ["a stage without a uuid", () => useFormStage(7, null)],
    ["a stage whose uuid is no uuid", () => useFormStage(7, "../enterprise")],
    ["a stage without a company", () => useFormStage(null, UUID)],
    ["submissions without a uuid", () => useFormSubmissions(7, "")],
    ["a design without a company", () => useFormDesign(0, UUID)],
  ])("ask nothing for %s", async (_name, hook) => {
    const { client, wrapper } = setup();
    renderHook(hook, { wrapper });
    // a query that could run would be fetching by now
    expect(client.isFetching()).toBe(0);
    expect(asked).toEqual([]);
  });

  it("read the company's list under its id as text, and a stage by its uuid", async () => {
    const { client, wrapper } = setup();
    const list = renderHook(() => useEnterpriseForms(7), { wrapper });
    await waitFor(() => expect(list.result.current.forms).toHaveLength(1));
    expect(client.getQueryData(formKeys.list(7))).toBeDefined();
    expect(formKeys.list(7)).toEqual(["enterprise-forms", "7"]);
    const stage = renderHook(() => useFormStage(7, UUID), { wrapper });
    await waitFor(() => expect(stage.result.current.data?.form.uuid).toBe(UUID));
    expect(asked).toEqual(["GET /form/form-by-enterprise-id/7", `GET /form-stage/${UUID}`]);
  });

  it("a deletion marks every company's list stale", async () => {
    const { client, wrapper } = setup();
    const spy = vi.spyOn(client, "invalidateQueries");
    const { result } = renderHook(() => useDeleteForm(), { wrapper });
    await act(() => result.current.mutateAsync("5"));
    expect(asked).toEqual(["DELETE /form/5"]);
    expect(spy).toHaveBeenCalledWith({ queryKey: ["enterprise-forms"] });
  });
});
