import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import type { ReactNode } from "react";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { fetchLinkPreview } from "./link-preview";
import { useMentionableUsers } from "./mentionable-users";

const server = setupServer();
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => server.resetHandlers());
afterAll(() => server.close());

const wrapper = ({ children }: { children: ReactNode }) => (
  <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>{children}</QueryClientProvider>
);

describe("useMentionableUsers", () => {
  it("reads the environment's people, keeping the good entries of a partly malformed answer", async () => {
    server.use(
      http.get("*/environment/7/mentionable-users", () =>
        HttpResponse.json([
          { id: 1, name: "Ana", email: "ana@x.test", photo: null, icon: { color: "#123456", letter: "A" } },
          { id: "dois", name: 2 },
          { id: 3, name: "Bruno", email: "b@x.test", photo: "https://cdn.test/b.png", icon: { color: "#654321", letter: "B" } },
        ]),
      ),
    );
    const { result } = renderHook(() => useMentionableUsers(7), { wrapper });
    await waitFor(() => expect(result.current).toHaveLength(2));
    expect(result.current).toEqual([
      { id: 1, name: "Ana", email: "ana@x.test", photo: undefined, icon: { color: "#123456", letter: "A" } },
      { id: 3, name: "Bruno", email: "b@x.test", photo: "https://cdn.test/b.png", icon: { color: "#654321", letter: "B" } },
    ]);
  });

  it("gives an empty list on failure and asks nothing without an environment", async () => {
    let asked = 0;
    server.use(
      http.get("*/environment/:id/mentionable-users", () => {
        asked++;
        return new HttpResponse(null, { status: 500 });
      }),
    );
    const failed = renderHook(() => useMentionableUsers(9), { wrapper });
    await waitFor(() => expect(asked).toBeGreaterThan(0));
    expect(failed.result.current).toEqual([]);
    const none = renderHook(() => useMentionableUsers(null), { wrapper });
    expect(none.result.current).toEqual([]);
    expect(asked).toBe(1);
  });
});

describe("fetchLinkPreview", () => {
  it("sends the address as the url parameter and reads the preview, missing fields left out", async () => {
    let asked: string | null = null;
    server.use(
      http.get("*/link-preview", ({ request }) => {
        asked = new URL(request.url).searchParams.get("url");
        return HttpResponse.json({ title: "Exemplo", siteName: "example.com", image: null });
      }),
    );
    await expect(fetchLinkPreview("https://example.com/a?b=1&c=2")).resolves.toEqual({ title: "Exemplo", siteName: "example.com", description: undefined, image: undefined, favicon: undefined });
    expect(asked).toBe("https://example.com/a?b=1&c=2");
  });

  it("rejects when the service refuses", async () => {
    server.use(http.get("*/link-preview", () => HttpResponse.json({ message: "Endereço não permitido." }, { status: 422 })));
    await expect(fetchLinkPreview("http://127.0.0.1/")).rejects.toBeTruthy();
  });
});
