import "fake-indexeddb/auto";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { useEffect } from "react";
import { act, render, waitFor } from "@testing-library/react";
import { QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, useLocation, useNavigate } from "react-router";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { AuthContext, type AuthContextValue } from "../auth";
import { EnterpriseContext, type EnterpriseContextValue } from "../companies";
import { localDb, toLocalRow } from "../core/db";
import { queryClient } from "../core/query";
import { toast } from "../core/ui/toast";
import { EnvironmentProvider } from "./EnvironmentProvider";
import { routeEnvironmentEarly } from "./early-lookup";
import { readLocalEnvironment } from "./environment-lookup";
import { useEnvironmentContext, type EnvironmentContextValue } from "./environment-context";
import { useEnvironmentPermission } from "./permission";

const C = "cccccccc-cccc-4ccc-8ccc-cccccccccccc";
const A = "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa";
const B = "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb";

function wire(uuid: string, id: number, extra: Record<string, unknown> = {}) {
  return {
    id: String(id),
    uuid,
    name: `Ambiente ${id}`,
    user_permission: { role_environment: "owner" },
    fields: { native_fields: [{ key: "due_date", label: "Prazo", view_option: "BOTH" }], custom_fields: [] },
    ...extra,
  };
}

const answers = new Map<string, () => Response>();
const writes: Array<{ uuid: string; body: Record<string, unknown> }> = [];
const refusedWrites = new Set<string>();
const server = setupServer(
  http.get("*/api/auth/permission", () => HttpResponse.json({ role: "member" })),
  http.get("*/api/environment/:uuid/uuid", ({ params }) => {
    const answer = answers.get(String(params.uuid));
    return answer ? answer() : HttpResponse.json({ message: "not found" }, { status: 404 });
  }),
  http.put("*/api/environment/:uuid/field-visibility", async ({ params, request }) => {
    const uuid = String(params.uuid);
    writes.push({ uuid, body: (await request.json()) as Record<string, unknown> });
    if (refusedWrites.has(uuid)) return HttpResponse.json({ message: "no" }, { status: 403 });
    return HttpResponse.json({ data: {} });
  }),
);

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(async () => {
  server.resetHandlers();
  answers.clear();
  writes.length = 0;
  refusedWrites.clear();
  sessionStorage.clear();
  localStorage.clear();
  queryClient.clear();
  await localDb.environments.clear();
  vi.restoreAllMocks();
});
afterAll(() => server.close());

const user = { id: 7, name: "Ana", email: "ana@demo.vorn.test", email_verified_at: "2026-01-01" };
const auth = { user, isAuthenticated: true } as unknown as AuthContextValue;
const company = { enterprise: { id: 5, uuid: C, name: "Demo" } } as unknown as EnterpriseContextValue;

const probe = {} as { env: EnvironmentContextValue; where: string; permission: ReturnType<typeof useEnvironmentPermission>; go: (to: string) => void };
function Probe() {
  const env = useEnvironmentContext();
  const permission = useEnvironmentPermission();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  useEffect(() => {
    Object.assign(probe, { env, permission, where: pathname, go: navigate });
  });
  return null;
}

function start(path: string) {
  render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={[path]}>
        <AuthContext.Provider value={auth}>
          <EnterpriseContext.Provider value={company}>
            <EnvironmentProvider>
              <Probe />
            </EnvironmentProvider>
          </EnterpriseContext.Provider>
        </AuthContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

const optionOf = (key: string) => probe.env.environment?.fields?.native_fields?.find((entry) => entry.key === key)?.view_option;

describe("the environment of the address", () => {
  it("resolves an environment other than the stored one, starting empty", async () => {
    sessionStorage.setItem("selectedEnvironment", JSON.stringify(wire(A, 1)));
    answers.set(B, () => HttpResponse.json({ environment: [wire(B, 2)], breadcrumb: [{ id: 3, name: "Pasta", type: "FOLDER" }] }));
    start(`/c/${C}/e/${B}/k`);
    expect(probe.env.environment).toBeNull();
    await waitFor(() => expect(probe.env.environment?.uuid).toBe(B));
    expect(probe.env.environment).toMatchObject({ id: 2, card_painel_size: "sidebar", breadcrumb: [{ name: "Pasta" }] });
    expect(JSON.parse(sessionStorage.getItem("selectedEnvironment") ?? "{}").uuid).toBe(B);
    expect(probe.env.isRouteEnvironmentResolving).toBe(false);
  });

  it("takes the lookup begun as the application loaded instead of asking again", async () => {
    localStorage.setItem("token", "t-1");
    let lookups = 0;
    answers.set(B, () => (lookups++, HttpResponse.json({ environment: wire(B, 2) })));
    await routeEnvironmentEarly(`/c/${C}/e/${B}/k`);
    start(`/c/${C}/e/${B}/k`);
    await waitFor(() => expect(probe.env.environment?.uuid).toBe(B));
    expect(lookups).toBe(1);
  });

  it("shows a cached copy at once and then the service's copy", async () => {
    queryClient.setQueryData(["folders", 5], { environments: [], folders: [{ id: 3, environments: [{ id: 2, uuid: B, name: "Do cache" }] }] });
    let release: () => void = () => undefined;
    const gate = new Promise<void>((resolve) => (release = resolve));
    answers.set(B, () => HttpResponse.json(wire(B, 2)));
    server.use(
      http.get(`*/api/environment/${B}/uuid`, async () => {
        await gate;
        return HttpResponse.json(wire(B, 2));
      }),
    );
    start(`/c/${C}/e/${B}/k`);
    await waitFor(() => expect(probe.env.environment?.name).toBe("Do cache"));
    release();
    await waitFor(() => expect(probe.env.environment?.name).toBe("Ambiente 2"));
  });

  it("leads home with a toast on a refusal and forgets the last access into it", async () => {
    const error = vi.spyOn(toast, "error");
    localStorage.setItem("vorn:lastPosition:v1", JSON.stringify({ data: { [`lastaccess:${C}`]: `/c/${C}/e/${B}/list` } }));
    answers.set(B, () => HttpResponse.json({ message: "no" }, { status: 403 }));
    start(`/c/${C}/e/${B}/k`);
    await waitFor(() => expect(probe.where).toBe(`/c/${C}`));
    expect(error).toHaveBeenCalledWith(expect.stringContaining("O link do ambiente é inválido"));
    expect(JSON.parse(localStorage.getItem("vorn:lastPosition:v1") ?? "{}").data).toEqual({});
    expect(probe.env.environment).toBeNull();
  });

  it("keeps the service's copy in the local database for a later visit without the service", async () => {
    answers.set(B, () => HttpResponse.json({ environment: wire(B, 2) }));
    start(`/c/${C}/e/${B}/k`);
    await waitFor(() => expect(probe.env.environment?.uuid).toBe(B));
    await waitFor(async () => expect(await readLocalEnvironment(B)).toMatchObject({ id: 2, uuid: B, name: "Ambiente 2" }));
  });

  it("opens the local copy silently when the service cannot be reached", async () => {
    const error = vi.spyOn(toast, "error");
    await localDb.environments.add(toLocalRow({ ...wire(B, 2), id: 2 }));
    answers.set(B, () => HttpResponse.error());
    start(`/c/${C}/e/${B}/k`);
    await waitFor(() => expect(probe.env.environment?.uuid).toBe(B));
    expect(probe.where).toBe(`/c/${C}/e/${B}/k`);
    expect(error).not.toHaveBeenCalled();
  });
});

describe("field visibility", () => {
  it("sends the last of quick changes of one field once", async () => {
    answers.set(A, () => HttpResponse.json(wire(A, 1)));
    start(`/c/${C}/e/${A}/k`);
    await waitFor(() => expect(probe.env.environment?.uuid).toBe(A));
    act(() => {
      probe.env.updateFieldVisibility("due_date", "NONE");
      probe.env.updateFieldVisibility("due_date", "CARD");
      probe.env.updateFieldVisibility("labels", "DETAIL");
    });
    expect(optionOf("due_date")).toBe("CARD");
    await waitFor(() => expect(writes).toHaveLength(2));
    expect(writes).toEqual(
      expect.arrayContaining([
        { uuid: A, body: { field: "due_date", view_option: "CARD" } },
        { uuid: A, body: { field: "labels", view_option: "DETAIL" } },
      ]),
    );
  });

  it("keeps changes made in two environments apart and puts back only the refused one", async () => {
    const error = vi.spyOn(toast, "error");
    answers.set(A, () => HttpResponse.json(wire(A, 1)));
    answers.set(B, () => HttpResponse.json(wire(B, 2)));
    refusedWrites.add(A);
    start(`/c/${C}/e/${A}/k`);
    await waitFor(() => expect(probe.env.environment?.uuid).toBe(A));
    act(() => probe.env.updateFieldVisibility("due_date", "NONE"));
    act(() => probe.go(`/c/${C}/e/${B}/k`));
    await waitFor(() => expect(probe.env.environment?.uuid).toBe(B));
    act(() => probe.env.updateFieldVisibility("due_date", "CARD"));
    await waitFor(() => expect(writes).toHaveLength(2));
    expect(writes).toEqual(
      expect.arrayContaining([
        { uuid: A, body: { field: "due_date", view_option: "NONE" } },
        { uuid: B, body: { field: "due_date", view_option: "CARD" } },
      ]),
    );
    await waitFor(() => expect(error).toHaveBeenCalledWith("você não tem permissão para alterar a visibilidade do campo"));
    expect(probe.env.environment?.uuid).toBe(B);
    expect(optionOf("due_date")).toBe("CARD");
  });

  it("puts a refused task-level change back and restores a subtask level's entry", async () => {
    answers.set(A, () => HttpResponse.json(wire(A, 1, { fields_by_level: { 2: { native_fields: [{ key: "due_date", label: "d", view_option: "NONE" }], custom_fields: [] } } })));
    refusedWrites.add(A);
    start(`/c/${C}/e/${A}/k`);
    await waitFor(() => expect(probe.env.environment?.uuid).toBe(A));
    act(() => probe.env.updateFieldVisibility("due_date", "NONE"));
    act(() => probe.env.updateFieldVisibility("due_date", "BOTH", 2));
    expect(probe.env.environment?.fields_by_level?.["2"]?.native_fields).toEqual([]);
    expect(probe.env.getLevelFieldVisibility("due_date", 2)).toBe("BOTH");
    await waitFor(() => expect(writes).toHaveLength(2));
    expect(writes).toContainEqual({ uuid: A, body: { field: "due_date", view_option: "BOTH", level: 2 } });
    await waitFor(() => expect(optionOf("due_date")).toBe("BOTH"));
    await waitFor(() => expect(probe.env.getLevelFieldVisibility("due_date", 2)).toBe("NONE"));
  });

  it("keeps a pending change over an update event that carries other fields", async () => {
    answers.set(A, () => HttpResponse.json(wire(A, 1)));
    start(`/c/${C}/e/${A}/k`);
    await waitFor(() => expect(probe.env.environment?.uuid).toBe(A));
    act(() => probe.env.updateFieldVisibility("due_date", "NONE"));
    act(() => {
      window.dispatchEvent(new CustomEvent("vorn:environment-updated", { detail: { ...wire(A, 1), name: "Renomeado", color: "#112233" } }));
    });
    expect(probe.env.environment).toMatchObject({ name: "Renomeado", color: "#112233" });
    expect(optionOf("due_date")).toBe("NONE");
    await waitFor(() => expect(writes).toHaveLength(1));
  });
});

describe("role checks", () => {
  it.each<[unknown, boolean, boolean, boolean]>([
    ["Owner ", false, true, true],
    ["owner", true, true, true],
    ["edit", false, false, false],
    ["complete_access", false, false, true],
    ["superuser", false, false, false],
  ])("role %j: exact owner %s, at least owner %s, at least full editing %s", async (role, exact, minOwner, minEdit) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    answers.set(A, () => HttpResponse.json(wire(A, 1, { user_permission: { role_environment: role } })));
    start(`/c/${C}/e/${A}/k`);
    await waitFor(() => expect(probe.env.environment?.uuid).toBe(A));
    expect(probe.permission.hasPermission("owner")).toBe(exact);
    expect(probe.permission.hasMinPermission("owner")).toBe(minOwner);
    expect(probe.permission.canManageEnvironment).toBe(minOwner);
    expect(probe.permission.hasMinPermission("complete_access")).toBe(minEdit);
    probe.permission.hasMinPermission("view");
    expect(warn.mock.calls.filter(([text]) => String(text).includes('"superuser"')).length).toBe(role === "superuser" ? 1 : 0);
  });
});
