import "fake-indexeddb/auto";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { useEffect } from "react";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, useLocation } from "react-router";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { get, keys, set } from "idb-keyval";
import { localDb, localSessionUser, toLocalRow, uploadTaskStore } from "../core/db";
import { AuthProvider } from "./AuthProvider";
import { useAuth, type AuthContextValue } from "./auth-context";

const ANA = { id: 7, name: "Ana", email: "ana@demo.vorn.test", email_verified_at: "2026-01-01 10:00:00", status: "online", dnd: false };
const BIA = { ...ANA, id: 9, name: "Bia", email: "bia@demo.vorn.test" };

let meStatus = 200;
const server = setupServer(
  http.get("*/api/auth/me", () =>
    meStatus === 200 ? HttpResponse.json(ANA) : HttpResponse.json({ message: "no" }, { status: meStatus }),
  ),
  http.get("*/api/user-session", () => HttpResponse.json({ data: { id: 41 } })),
  http.post("*/api/auth", async ({ request }) => {
    const { email } = (await request.json()) as { email: string };
    const user = email === BIA.email ? BIA : ANA;
    return HttpResponse.json({ token: `t-${user.id}`, user, role: "owner", permissions: [] });
  }),
);

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
beforeEach(async () => {
  await Promise.all(localDb.tables.map((t) => t.clear()));
});
afterEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  meStatus = 200;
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

function signedInAsAna() {
  localStorage.setItem("token", "t-stored");
  localStorage.setItem("user", JSON.stringify(ANA));
  localStorage.setItem("user_session_id", "12");
}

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

async function signIn(email: string) {
  await act(async () => {
    await probe.auth.loginUser(email, "right");
  });
}

describe("session end and the unsent changes", () => {
  it("an expired session keeps only that user's unsent actions, put back to pending, and nothing else", async () => {
    await seedSession();
    meStatus = 401;
    signedInAsAna();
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
    await seedSession();
    meStatus = 401;
    signedInAsAna();
    start();
    await waitFor(async () => expect(await localDb.cards.count()).toBe(0));
    meStatus = 200;
    await signIn(ANA.email);
    expect(localSessionUser()).toBe("7");
    await waitFor(async () => expect(await actionIds()).toEqual(["ana-pending", "ana-sending"]));
    expect(await get("up-ana", uploadTaskStore())).toBeDefined();
  });

  it("discards them when a different user signs in", async () => {
    await seedSession();
    meStatus = 401;
    signedInAsAna();
    start();
    await waitFor(async () => expect(await localDb.cards.count()).toBe(0));
    meStatus = 200;
    await signIn(BIA.email);
    expect(localSessionUser()).toBe("9");
    await waitFor(async () => expect(await actionIds()).toEqual([]));
    expect(await keys(uploadTaskStore())).toEqual([]);
  });

  it("asks before an explicit sign-out throws unsent changes away, naming how many", async () => {
    await seedSession();
    signedInAsAna();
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
    signedInAsAna();
    start();
    act(() => probe.auth.logoutContext());
    await waitFor(() => expect(probe.where).toBe("/login"));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    await waitFor(async () => expect(await actionIds()).toEqual([]));
    const { snapshotStorage } = await import("../core/query/persistence");
    await snapshotStorage.setItem("vorn-rq-cache", "{}");
    expect(await localDb.queryCache.count()).toBe(0);
  });
});
