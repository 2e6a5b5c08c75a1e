import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, renderHook, screen, waitFor } from "@testing-library/react";
import { AxiosError, AxiosHeaders } from "axios";
import { API, http, HttpResponse, serviceForSuite } from "../../core/testing/service-stand-in";
import { createAdminApiClient } from "./admin-api-client";
import { loginErrorOf } from "./admin-auth-api";
import { useAdminAuth } from "./admin-auth-context";
import { AdminAuthProvider } from "./AdminAuthProvider";
import { adminTokenStore, isAdminSessionExpired } from "./admin-token-store";
import { oncePerWindow } from "./once-per-window";

const service = serviceForSuite();
const NOW = Date.parse("2026-03-15T12:00:00Z");

beforeEach(() => localStorage.clear());
afterEach(() => vi.useRealTimers());

describe("the expiry rule", () => {
  it.each([
    ["no expiry stored", null, false],
    ["an expiry that is no date", "amanhã", false],
    ["one second in the past", "2026-03-15T11:59:59Z", true],
    ["exactly now", "2026-03-15T12:00:00Z", true],
    ["one second ahead", "2026-03-15T12:00:01Z", false],
  ])("%s", (_case, stored, expired) => {
    expect(isAdminSessionExpired(stored, NOW)).toBe(expired);
  });
});

const failure = (status?: number, data?: unknown) =>
  new AxiosError("failed", "ERR", undefined, undefined, status === undefined ? undefined : { status, data, statusText: "", headers: {}, config: { headers: new AxiosHeaders() } });

describe("sign-in errors", () => {
  it.each([
    ["a 401 with the service's text", failure(401, { message: "E-mail ou senha errados." }), { status: 401, message: "E-mail ou senha errados." }],
    ["a 401 without one", failure(401, {}), { status: 401, message: "Credenciais inválidas." }],
    ["a 403 without one", failure(403), { status: 403, message: "Acesso restrito a administradores." }],
    ["a 429 with the limiter's text", failure(429, { message: "Muitas tentativas." }), { status: 429, message: "Muitas tentativas." }],
    ["a 500", failure(500, "<html>"), { status: 500, message: "Não foi possível entrar no painel." }],
    ["no answer", failure(), { status: 500, message: "Não foi possível entrar no painel." }],
  ])("%s", (_case, error, thrown) => {
    expect(loginErrorOf(error)).toEqual(thrown);
  });
});

describe("the staff client", () => {
  it("sends JSON and the staff token only, and none without a token", async () => {
    const client = createAdminApiClient(API);
    service.use(http.get(`${API}/admin/x`, () => HttpResponse.json({})));
    const seen: Headers[] = [];
    service.server.events.on("request:start", ({ request }) => seen.push(request.headers));
    localStorage.setItem("token", "product-token");
    sessionStorage.setItem("selectedEnterprise", JSON.stringify({ uuid: "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b" }));
    adminTokenStore.save("staff-token", "2099-01-01T00:00:00Z");
    await client.get("/admin/x");
    adminTokenStore.clear();
    await client.get("/admin/x");
    const [signedIn, signedOut] = seen;
    expect(signedIn!.get("Authorization")).toBe("Bearer staff-token");
    expect(signedIn!.get("Accept")).toBe("application/json");
    expect(signedIn!.get("X-Enterprise-Id")).toBeNull();
    expect(signedIn!.get("X-Socket-ID")).toBeNull();
    expect(signedOut!.get("Authorization")).toBeNull();
  });

  it("clears the keys on every 401 and ends the session once per second of a burst", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(NOW);
    const client = createAdminApiClient(API);
    service.use(http.get(`${API}/admin/refused`, () => HttpResponse.json({ message: "no" }, { status: 401 })));
    const ended = vi.fn();
    client.setOnUnauthorized(oncePerWindow(ended, 1000));
    const refusedAt = async (ms: number) => {
      vi.setSystemTime(NOW + ms);
      adminTokenStore.save("t", "2099-01-01T00:00:00Z");
      await expect(client.get("/admin/refused")).rejects.toMatchObject({ response: { status: 401 } });
      expect([adminTokenStore.token(), adminTokenStore.expiresAt()]).toEqual([null, null]);
    };
    for (const ms of [0, 200, 450]) await refusedAt(ms);
    expect(ended).toHaveBeenCalledTimes(1);
    await refusedAt(1500);
    expect(ended).toHaveBeenCalledTimes(2);
  });
});

function renderSession() {
  const queryClient = new QueryClient();
  const seen: { current: ReturnType<typeof useAdminAuth> | null } = { current: null };
  function Probe() {
    seen.current = useAdminAuth();
    return <span data-testid="state">{seen.current.isLoading ? "loading" : (seen.current.user?.name ?? "signed out")}</span>;
  }
  render(
    <QueryClientProvider client={queryClient}>
      <AdminAuthProvider>
        <Probe />
      </AdminAuthProvider>
    </QueryClientProvider>,
  );
  return { seen, queryClient };
}

describe("the staff session", () => {
  it("asks nothing for an expired session and removes both keys", async () => {
    adminTokenStore.save("t", new Date(Date.now() - 1000).toISOString());
    renderSession();
    await waitFor(() => expect(screen.getByTestId("state").textContent).toBe("signed out"));
    expect(service.sent).toEqual([]);
    expect([localStorage.getItem("vorn_admin_token"), localStorage.getItem("vorn_admin_token_expires_at")]).toEqual([null, null]);
  });

  it("asks the service for a token stored without an expiry", async () => {
    localStorage.setItem("vorn_admin_token", "t");
    service.use(http.get(`${API}/admin/auth/me`, () => HttpResponse.json({ user: { name: "Olívia", email: "o@x" } })));
    renderSession();
    await waitFor(() => expect(screen.getByTestId("state").textContent).toBe("Olívia"));
    expect(service.sent.map((r) => r.path)).toEqual(["/admin/auth/me"]);
  });

  it("signs in with the answer's token and expiry; signing out drops the staff data from the cache", async () => {
    service.use(
      http.post(`${API}/admin/auth/login`, () => HttpResponse.json({ token: "new", expires_at: "2099-01-01T00:00:00Z", user: { name: "Olívia" } })),
      http.post(`${API}/admin/auth/logout`, () => HttpResponse.json({}, { status: 500 })),
    );
    const { seen, queryClient } = renderSession();
    await waitFor(() => expect(seen.current?.isLoading).toBe(false));
    await seen.current!.login({ email: "o@x", password: " p " });
    await waitFor(() => expect(seen.current?.isAuthenticated).toBe(true));
    expect([adminTokenStore.token(), adminTokenStore.expiresAt()]).toEqual(["new", "2099-01-01T00:00:00Z"]);
    queryClient.setQueryData(["admin", "clients", {}], { data: [] });
    queryClient.setQueryData(["enterprises"], []);
    await seen.current!.logout();
    await waitFor(() => expect(seen.current?.isAuthenticated).toBe(false));
    expect(adminTokenStore.token()).toBeNull();
    expect(queryClient.getQueryData(["admin", "clients", {}])).toBeUndefined();
    expect(queryClient.getQueryData(["enterprises"])).toEqual([]);
  });

  it("a failed sign-in clears the session and throws status and message", async () => {
    adminTokenStore.save("old", "2099-01-01T00:00:00Z");
    service.use(
      http.get(`${API}/admin/auth/me`, () => HttpResponse.json({ user: { name: "Olívia" } })),
      http.post(`${API}/admin/auth/login`, () => HttpResponse.json({}, { status: 403 })),
    );
    const { seen } = renderSession();
    await waitFor(() => expect(seen.current?.isAuthenticated).toBe(true));
    await expect(seen.current!.login({ email: "m@x", password: "p" })).rejects.toEqual({ status: 403, message: "Acesso restrito a administradores." });
    await waitFor(() => expect(seen.current?.isAuthenticated).toBe(false));
    expect(adminTokenStore.token()).toBeNull();
  });

  it("signing out without a token sends nothing", async () => {
    const { seen } = renderSession();
    await waitFor(() => expect(seen.current?.isLoading).toBe(false));
    await seen.current!.logout();
    expect(service.sent).toEqual([]);
  });

  it("is read only inside its provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => renderHook(() => useAdminAuth())).toThrow("useAdminAuth deve ser usado dentro de AdminAuthProvider");
  });
});
