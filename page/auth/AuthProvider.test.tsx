import "fake-indexeddb/auto";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { useEffect } from "react";
import { act, cleanup, render, waitFor } from "@testing-library/react";
import { MemoryRouter, useLocation } from "react-router";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { AuthProvider } from "./AuthProvider";
import { useAuth, type AuthContextValue } from "./auth-context";

const USER = { id: 7, name: "Ana", email: "ana@demo.vorn.test", email_verified_at: "2026-01-01 10:00:00", status: "online", dnd: false };

let meStatus = 200;
let meCalls = 0;
const seen: Array<{ path: string; headers: Headers }> = [];
const server = setupServer(
  http.get("*/api/auth/me", () => {
    meCalls += 1;
    if (meStatus !== 200) return HttpResponse.json({ message: "no" }, { status: meStatus });
    return HttpResponse.json({
      ...USER,
      name: "Ana Maria",
      presence: { status: "away", away_type: "idle", dnd: true },
      features: { notif_escalation_enabled: true },
      preferences: { language: "en", desktop_theme: "dark" },
    });
  }),
  http.get("*/api/user-session", () => HttpResponse.json({ data: { id: 41 } })),
  http.post("*/api/auth", async ({ request }) => {
    seen.push({ path: "/auth", headers: request.headers });
    const body = (await request.json()) as { password: string };
    if (body.password === "right")
      return HttpResponse.json({
        token: "t-new",
        user: USER,
        role: "owner",
        permissions: [],
        preferences: { language: "pt_BR", desktop_theme: "" },
      });
    if (body.password === "deleting") return HttpResponse.json({ can_recover: true, message: "Conta em exclusão" }, { status: 403 });
    if (body.password === "google") return HttpResponse.json({ code: "social_login_required" }, { status: 422 });
    return HttpResponse.json({ message: "E-mail/senha incorretos!" }, { status: 401 });
  }),
);

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  cleanup();
  localStorage.clear();
  sessionStorage.clear();
  meStatus = 200;
  meCalls = 0;
  seen.length = 0;
});
afterAll(() => server.close());

const probe = {} as { auth: AuthContextValue; where: string };
function Probe() {
  const value = useAuth();
  const { pathname } = useLocation();
  useEffect(() => {
    probe.auth = value;
    probe.where = pathname;
  });
  return null;
}

function start(path = "/c/x") {
  render(
    <MemoryRouter initialEntries={[path]}>
      <AuthProvider>
        <Probe />
      </AuthProvider>
    </MemoryRouter>,
  );
}

function storeSession(user: string = JSON.stringify(USER)) {
  localStorage.setItem("token", "t-stored");
  localStorage.setItem("user", user);
  localStorage.setItem("user_session_id", "12");
}

describe("session at start", () => {
  it.each(["undefined", "null", "{not json"])("a stored user of %s starts signed out and asks nothing", (text) => {
    storeSession(text);
    start();
    expect(probe.auth.isAuthenticated).toBe(false);
    expect(meCalls).toBe(0);
  });

  it("is confirmed by the service, taking its presence, features and preferences", async () => {
    storeSession();
    start();
    expect(probe.auth.isAuthenticated).toBe(true);
    await waitFor(() => expect(probe.auth.user?.name).toBe("Ana Maria"));
    expect(probe.auth.user).toMatchObject({ status: "away", away_type: "idle", dnd: true });
    expect(probe.auth.notifEscalationEnabled).toBe(true);
    expect(localStorage.getItem("i18nextLng")).toBe("en");
    expect(localStorage.getItem("theme")).toBe("dark");
  });

  it("stays signed in with the stored user when the service fails", async () => {
    meStatus = 500;
    storeSession();
    start();
    await waitFor(() => expect(meCalls).toBe(1));
    expect(probe.auth.isAuthenticated).toBe(true);
    expect(probe.auth.user?.name).toBe("Ana");
  });

  it("after a failed refresh still applies the stored user, with presence defaults, to the context and storage", async () => {
    meStatus = 503;
    storeSession(JSON.stringify({ id: 7, name: "Ana", email: "ana@demo.vorn.test", status: "online" }));
    start();
    await waitFor(() => expect(meCalls).toBe(1));
    await waitFor(() => expect(probe.auth.user).toMatchObject({ name: "Ana", away_type: null, dnd: false }));
    expect(probe.auth.isAuthenticated).toBe(true);
    expect(JSON.parse(localStorage.getItem("user") ?? "{}")).toMatchObject({ name: "Ana", away_type: null, dnd: false });
  });

  it.each([401, 403])("ends after an answer %i: signed out, on /login, storage emptied", async (status) => {
    meStatus = status;
    storeSession();
    start();
    await waitFor(() => expect(probe.where).toBe("/login"));
    expect(probe.auth.isAuthenticated).toBe(false);
    await waitFor(() => expect(localStorage.length + sessionStorage.length).toBe(0));
  });

  it("gets a device session id when none is stored", async () => {
    storeSession();
    localStorage.removeItem("user_session_id");
    start();
    await waitFor(() => expect(probe.auth.userSession).toBe(41));
    expect(localStorage.getItem("user_session_id")).toBe("41");
  });
});

describe("refreshCurrentUser", () => {
  it("runs one request for calls made while one is pending", async () => {
    storeSession();
    start();
    await waitFor(() => expect(meCalls).toBe(1));
    await waitFor(() => expect(probe.auth.user?.name).toBe("Ana Maria"));
    let results: unknown[] = [];
    await act(async () => {
      results = await Promise.all([probe.auth.refreshCurrentUser(), probe.auth.refreshCurrentUser()]);
    });
    expect(meCalls).toBe(2);
    expect(results[0]).toBe(results[1]);
  });
});

describe("loginUser", () => {
  it("stores the session with the sign-in headers and the language in the page's form", async () => {
    localStorage.setItem("messageLogout", "true");
    localStorage.setItem("user_session_id", "12");
    localStorage.setItem("theme", "light");
    start("/login");
    let ok = false;
    await act(async () => {
      ok = await probe.auth.loginUser("ana@demo.vorn.test", "right");
    });
    expect(ok).toBe(true);
    expect(probe.auth.isAuthenticated).toBe(true);
    expect(localStorage.getItem("token")).toBe("t-new");
    expect(localStorage.getItem("i18nextLng")).toBe("pt-BR");
    expect(localStorage.getItem("theme")).toBe("light");
    expect(localStorage.getItem("user_session_id")).toBe("12");
    expect(localStorage.getItem("messageLogout")).toBeNull();
    expect(sessionStorage.getItem("role")).toBe('"owner"');
    const headers = seen[0]?.headers;
    expect(headers?.get("X-App-Platform")).toBe("web");
    expect(headers?.get("X-App-Version")).toBe("1.0.47");
  });

  it.each([
    ["wrong", "returns false", false],
    ["deleting", "throws the recovery body", { can_recover: true, message: "Conta em exclusão" }],
    ["google", "throws the Google hint", { code: "social_login_required" }],
  ])("a password %s %s", async (password, _what, expected) => {
    start("/login");
    let outcome: unknown;
    await act(async () => {
      outcome = await probe.auth.loginUser("ana@demo.vorn.test", password).catch((body: unknown) => body);
    });
    expect(outcome).toEqual(expected);
    expect(probe.auth.isAuthenticated).toBe(false);
  });
});
