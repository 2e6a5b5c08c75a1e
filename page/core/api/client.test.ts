import { isCancel } from "axios";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

const toastError = vi.hoisted(() => vi.fn());
vi.mock("../ui/toast", () => ({ toast: { error: toastError } }));

import { createApiClient, SESSION_EXPIRED_MESSAGE } from "./client";
import { setSocketIdSource } from "./socket-id";

const BASE = "http://api.test/api";
const COMPANY = "3f2c1a9e-8b7d-4c6e-9a5b-1d2e3f4a5b6c";
const ENVIRONMENT = "7e6d5c4b-3a29-4817-b6c5-d4e3f2a1b0c9";
const STORED_COMPANY = "11111111-2222-4333-8444-555555555555";
const STORED_ENVIRONMENT = "stored-env";

const seen: Array<{ path: string; headers: Headers }> = [];
const server = setupServer(
  http.all(`${BASE}/*`, ({ request }) => {
    const url = new URL(request.url);
    seen.push({ path: url.pathname.replace("/api", ""), headers: request.headers });
    const status = Number(url.searchParams.get("status") ?? 200);
    // A sign-in that completes while this request is still on its way.
    const signedInMeanwhile = url.searchParams.get("signin");
    if (signedInMeanwhile) localStorage.setItem("token", signedInMeanwhile);
    if (url.searchParams.has("signout")) localStorage.removeItem("token");
    if (status !== 200) return HttpResponse.json({ message: "refused" }, { status });
    return HttpResponse.json({ ok: true });
  }),
);

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterAll(() => server.close());
beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  seen.length = 0;
  toastError.mockClear();
  setSocketIdSource(() => undefined);
  window.history.replaceState({}, "", "/");
});
afterEach(() => vi.restoreAllMocks());

function lastHeaders(): Headers {
  const last = seen.at(-1);
  if (!last) throw new Error("no request reached the service");
  return last.headers;
}

function storeScope() {
  sessionStorage.setItem("selectedEnterprise", JSON.stringify({ uuid: STORED_COMPANY, name: "Stored" }));
  sessionStorage.setItem("selectedEnvironment", JSON.stringify({ uuid: STORED_ENVIRONMENT }));
}

describe("scope headers", () => {
  const cases: Array<{
    name: string;
    token: boolean;
    address: string;
    path: string;
    company: string | null;
    environment: string | null;
  }> = [
    { name: "signed out: none, whatever is stored", token: false, address: `/c/${COMPANY}/e/${ENVIRONMENT}/k`, path: "/cards", company: null, environment: null },
    { name: "address gives both", token: true, address: `/c/${COMPANY}/e/${ENVIRONMENT}/k`, path: "/cards", company: COMPANY, environment: ENVIRONMENT },
    { name: "invalid company segment falls back to storage, environment kept", token: true, address: "/c/abc/e/xyz", path: "/cards", company: STORED_COMPANY, environment: "xyz" },
    { name: "company from address, environment from storage", token: true, address: `/c/${COMPANY}/chat`, path: "/chats", company: COMPANY, environment: STORED_ENVIRONMENT },
    { name: "percent-encoded company that decodes to a UUID", token: true, address: `/c/${encodeURIComponent(COMPANY).replace("-", "%2D")}/chat`, path: "/chats", company: COMPANY, environment: STORED_ENVIRONMENT },
    { name: "undecodable company segment fails the check", token: true, address: "/c/%E0%A4%A/chat", path: "/chats", company: STORED_COMPANY, environment: STORED_ENVIRONMENT },
    { name: "no address scope: both from storage", token: true, address: "/home", path: "cards", company: STORED_COMPANY, environment: STORED_ENVIRONMENT },
    { name: "sign-in path exempt", token: true, address: `/c/${COMPANY}`, path: "/auth", company: null, environment: null },
    { name: "exempt without leading slash and with a query", token: true, address: `/c/${COMPANY}`, path: "users/last-enterprise?x=1", company: null, environment: null },
    { name: "user-language exempt", token: true, address: `/c/${COMPANY}`, path: "/user-language", company: null, environment: null },
    { name: "invitation by mail with code exempt", token: true, address: `/c/${COMPANY}`, path: "/enterprise/enjoy-by-mail/ABC123", company: null, environment: null },
    { name: "invitation by mail after a prefix exempt", token: true, address: `/c/${COMPANY}`, path: "/v2/enterprise/enjoy-by-mail/ABC123", company: null, environment: null },
    { name: "accept by uuid exempt", token: true, address: `/c/${COMPANY}`, path: "enterprise/accept-invite-by-uuid/", company: null, environment: null },
    { name: "auth sub-path not exempt", token: true, address: `/c/${COMPANY}`, path: "/auth/me", company: COMPANY, environment: STORED_ENVIRONMENT },
    { name: "user-session not exempt", token: true, address: `/c/${COMPANY}`, path: "/user-session", company: COMPANY, environment: STORED_ENVIRONMENT },
  ];

  it.each(cases)("$name", async ({ token, address, path, company, environment }) => {
    if (token) localStorage.setItem("token", "tok");
    storeScope();
    window.history.replaceState({}, "", address);
    await createApiClient(BASE).get(path);
    const headers = lastHeaders();
    expect(headers.get("authorization")).toBe(token ? "Bearer tok" : null);
    expect(headers.get("x-enterprise-id")).toBe(company);
    expect(headers.get("x-environment-id")).toBe(environment);
  });

  it("keeps a caller's scope headers, an empty one included, in any letter case", async () => {
    localStorage.setItem("token", "tok");
    storeScope();
    await createApiClient(BASE).post("/enterprise/decline", {}, {
      headers: { "x-enterprise-id": "", "X-Environment-Id": "mine" },
    });
    expect(lastHeaders().get("x-enterprise-id")).toBe("");
    expect(lastHeaders().get("x-environment-id")).toBe("mine");
  });

  it("a caller's Authorization makes the request authenticated without a stored token", async () => {
    storeScope();
    await createApiClient(BASE).get("/cards", { headers: { Authorization: "Bearer other" } });
    expect(lastHeaders().get("authorization")).toBe("Bearer other");
    expect(lastHeaders().get("x-enterprise-id")).toBe(STORED_COMPANY);
  });
});

describe("socket id and bodies", () => {
  it("sends the socket id also while signed out, unless the caller set one", async () => {
    setSocketIdSource(() => "123.456");
    const client = createApiClient(BASE);
    await client.get("/public");
    expect(lastHeaders().get("x-socket-id")).toBe("123.456");
    await client.get("/public", { headers: { "X-Socket-ID": "own" } });
    expect(lastHeaders().get("x-socket-id")).toBe("own");
  });

  it("lets the transport choose the multipart boundary for form data", async () => {
    const form = new FormData();
    form.append("file", new Blob(["x"]), "x.txt");
    await createApiClient(BASE).post("/upload", form, { headers: { "Content-Type": "multipart/form-data" } });
    expect(lastHeaders().get("content-type")).toMatch(/^multipart\/form-data; boundary=/);
  });
});

describe("the 401 rule", () => {
  const cases = [
    { name: "company call with a token ends the session", path: "/enterprises", token: true, logout: true },
    { name: "user-session with a token ends the session", path: "/user-session", token: true, logout: true },
    { name: "/auth/me never ends it", path: "/auth/me", token: true, logout: false },
    { name: "POST /auth never ends it", path: "/auth", token: true, logout: false },
    { name: "without a stored token nothing happens", path: "/enterprises", token: false, logout: false },
    { name: "a call sent signed out leaves a session begun meanwhile alone", path: "/sync?signin=new", token: false, logout: false },
  ];

  it.each(cases)("$name", async ({ path, token, logout }) => {
    if (token) localStorage.setItem("token", "tok");
    const client = createApiClient(BASE);
    const handler = vi.fn();
    client.setLogoutHandler(handler);
    await expect(client.get(`${path}${path.includes("?") ? "&" : "?"}status=401`)).rejects.toMatchObject({ response: { status: 401 } });
    expect(handler).toHaveBeenCalledTimes(logout ? 1 : 0);
    expect(toastError).toHaveBeenCalledTimes(logout ? 1 : 0);
    if (logout) expect(toastError).toHaveBeenCalledWith(SESSION_EXPIRED_MESSAGE, { id: "session-expired" });
  });

  it("rejects every status outside 200-299 without a logout", async () => {
    localStorage.setItem("token", "tok");
    const client = createApiClient(BASE);
    const handler = vi.fn();
    client.setLogoutHandler(handler);
    await expect(client.get("/cards?status=404")).rejects.toMatchObject({ response: { status: 404 } });
    expect(handler).not.toHaveBeenCalled();
  });
});

describe("answers of an ended session", () => {
  const cases = [
    { name: "signed out meanwhile: the answer is dropped", path: "/cards?signout=1", token: true, own: false, dropped: true },
    { name: "another account signed in meanwhile: dropped", path: "/cards?signin=other", token: true, own: false, dropped: true },
    { name: "a failure after the sign-out: dropped, no notice", path: "/cards?signout=1&status=500", token: true, own: false, dropped: true },
    { name: "a 401 of an ended session: dropped, its successor left signed in", path: "/sync?signin=new&status=401", token: true, own: false, dropped: true },
    { name: "the same session: the answer arrives", path: "/cards", token: true, own: false, dropped: false },
    { name: "a caller's own token: its answer arrives", path: "/cards?signin=other", token: true, own: true, dropped: false },
    { name: "sent signed out, a session begun meanwhile (the sign-in itself): arrives", path: "/auth?signin=new", token: false, own: false, dropped: false },
  ];

  it.each(cases)("$name", async ({ path, token, own, dropped }) => {
    if (token) localStorage.setItem("token", "tok");
    const client = createApiClient(BASE);
    const handler = vi.fn();
    client.setLogoutHandler(handler);
    const settled = await client.get(path, own ? { headers: { Authorization: "Bearer mine" } } : undefined).then(
      (response) => ({ data: response.data as unknown }),
      (failure: unknown) => ({ failure }),
    );
    if (dropped) expect(isCancel((settled as { failure?: unknown }).failure)).toBe(true);
    else expect(settled).toEqual({ data: { ok: true } });
    expect(handler).not.toHaveBeenCalled();
    expect(toastError).not.toHaveBeenCalled();
  });
});
