import "fake-indexeddb/auto";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { useEffect } from "react";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, useLocation } from "react-router";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { get, keys, set } from "idb-keyval";
import { apiClient } from "../core/api";
import { localDb, localSessionUser, toLocalRow, uploadTaskStore } from "../core/db";
import { AuthProvider } from "./AuthProvider";
import { useAuth, type AuthContextValue } from "./auth-context";

const USER = { id: 7, name: "Ana", email: "ana@demo.vorn.test", email_verified_at: "2026-01-01 10:00:00", status: "online", dnd: false };
const OTHER_USER = { ...USER, id: 9, name: "Bia", email: "bia@demo.vorn.test" };

let meStatus = 200;
let meCalls = 0;
let meGate: Promise<void> | null = null;
const seen: Array<{ path: string; headers: Headers }> = [];
const server = setupServer(
  http.get("*/api/auth/me", async () => {
    meCalls += 1;
    if (meGate) await meGate;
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
  http.get("*/api/enterprise/refused", () => HttpResponse.json({ message: "Unauthenticated." }, { status: 401 })),
  http.post("*/api/auth/logout", ({ request }) => {
    seen.push({ path: "/auth/logout", headers: request.headers });
    return HttpResponse.json({ message: "Sessão encerrada." });
  }),
  http.post("*/api/auth", async ({ request }) => {
    seen.push({ path: "/auth", headers: request.headers });
    const body = (await request.json()) as { email: string; password: string };
    if (body.password === "right")
      return HttpResponse.json({
        token: "t-new",
        user: body.email === OTHER_USER.email ? OTHER_USER : USER,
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
beforeEach(async () => {
  await Promise.all(localDb.tables.map((t) => t.clear()));
});
afterEach(() => {
  cleanup();
  localStorage.clear();
  sessionStorage.clear();
  meStatus = 200;
  meCalls = 0;
  meGate = null;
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
    // the credentials go with the session, before the rest of the storage
    expect(localStorage.getItem("token")).toBeNull();
    await waitFor(() => expect(localStorage.length + sessionStorage.length).toBe(0));
  });

  it("stays ended when the service confirms the user after another call ended the session", async () => {
    let release = () => {};
    meGate = new Promise((resolve) => (release = resolve));
    storeSession();
    start();
    await waitFor(() => expect(meCalls).toBe(1));
    // Another call is refused while the confirmation is on its way.
    await apiClient.get("enterprise/refused").catch(() => undefined);
    await waitFor(() => expect(probe.where).toBe("/login"));
    release();
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(probe.auth.isAuthenticated).toBe(false);
    expect(probe.where).toBe("/login");
    expect(localStorage.getItem("user")).toBeNull();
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

const action = (id: string, userId: string | undefined, status: string, extra: object = {}) => ({
  id,
  entity: "cards",
  entityId: "1",
  type: "update",
  payload: { op: "update" },
  previousState: null,
  chainKey: "cards:1",
  seq: id.length,
  createdAt: 0,
  status,
  ...(userId ? { userId } : {}),
  ...extra,
});

/** A session's worth of local data: Ana's unsent and done actions, someone else's, rows, cursor, snapshot, uploads. */
async function seedSession() {
  await localDb.table("pendingActions").bulkPut([
    action("ana-pending", "7", "pending"),
    action("ana-sending", "7", "sending", { sendingTab: "gone-tab" }),
    action("ana-done", "7", "done"),
    action("other-pending", "5", "pending"),
  ]);
  await localDb.cards.put(toLocalRow({ id: 1, title: "card" }));
  await localDb.syncState.put({ key: "cursor:c", seq: 4, updatedAt: 0, userId: "7" });
  await localDb.queryCache.put({ key: "vorn-rq-cache", value: "{}" });
  await set("up-ana", { id: "up-ana", userId: "7" }, uploadTaskStore());
  await set("up-other", { id: "up-other", userId: "5" }, uploadTaskStore());
}

const actionIds = async () => (await localDb.table("pendingActions").toArray()).map((a) => a.id as string).sort();

/** Ana's stored session is refused at start (401) over a seeded local database. */
async function expireWithSeededSession() {
  await seedSession();
  meStatus = 401;
  storeSession();
  start();
  await waitFor(async () => expect(await localDb.cards.count()).toBe(0));
}

async function signIn(email: string) {
  await act(async () => {
    await probe.auth.loginUser(email, "right");
  });
}

describe("session end and the unsent changes", () => {
  it("an expired session keeps only that user's unsent actions, put back to pending, and nothing else", async () => {
    await seedSession();
    meStatus = 401;
    storeSession();
    start();
    await waitFor(() => expect(probe.where).toBe("/login"));
    expect(localSessionUser()).toBeNull();
    await waitFor(async () => expect(await localDb.cards.count()).toBe(0));
    expect(await actionIds()).toEqual(["ana-pending", "ana-sending"]);
    const kept = await localDb.table("pendingActions").get("ana-sending");
    expect(kept.status).toBe("pending");
    expect(kept.sendingTab).toBeUndefined();
    expect([await localDb.syncState.count(), await localDb.queryCache.count()]).toEqual([0, 0]);
    expect(await keys(uploadTaskStore())).toEqual(["up-ana"]);
  });

  it("gives the kept actions back to the same user on the next sign-in", async () => {
    await expireWithSeededSession();
    meStatus = 200;
    await signIn(USER.email);
    expect(localSessionUser()).toBe("7");
    await waitFor(async () => expect(await actionIds()).toEqual(["ana-pending", "ana-sending"]));
    expect(await get("up-ana", uploadTaskStore())).toBeDefined();
  });

  it("discards them when a different user signs in", async () => {
    await expireWithSeededSession();
    meStatus = 200;
    await signIn(OTHER_USER.email);
    expect(localSessionUser()).toBe("9");
    await waitFor(async () => expect(await actionIds()).toEqual([]));
    expect(await keys(uploadTaskStore())).toEqual([]);
  });

  it("asks before an explicit sign-out throws unsent changes away, naming how many", async () => {
    await seedSession();
    storeSession();
    start();
    act(() => probe.auth.logoutContext());
    const dialog = await screen.findByRole("alertdialog");
    expect(dialog.textContent).toContain("2 alterações ainda não chegaram ao servidor e serão perdidas se você sair agora.");

    fireEvent.click(screen.getByRole("button", { name: "Continuar conectado" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(probe.auth.isAuthenticated).toBe(true);
    expect(await actionIds()).toHaveLength(4);

    act(() => probe.auth.logoutContext());
    fireEvent.click(await screen.findByRole("button", { name: "Sair e descartar" }));
    await waitFor(() => expect(probe.where).toBe("/login"));
    await waitFor(async () => expect(await actionIds()).toEqual([]));
    expect(await keys(uploadTaskStore())).toEqual([]);
  });

  it("signs out at once when nothing is unsent, and a snapshot written late lands nowhere", async () => {
    await localDb.table("pendingActions").put(action("ana-done", "7", "done"));
    storeSession();
    start();
    const token = localStorage.getItem("token");
    act(() => probe.auth.logoutContext());
    await waitFor(() => expect(probe.where).toBe("/login"));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    // the service is told too, with the token the page has just forgotten
    await waitFor(() => expect(seen.find((call) => call.path === "/auth/logout")?.headers.get("authorization")).toBe(`Bearer ${token}`));
    await waitFor(async () => expect(await actionIds()).toEqual([]));
    const { snapshotStorage } = await import("../core/query/persistence");
    await snapshotStorage.setItem("vorn-rq-cache", "{}");
    expect(await localDb.queryCache.count()).toBe(0);
  });
});
