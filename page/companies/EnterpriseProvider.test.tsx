import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { useEffect } from "react";
import { act, render, screen, waitFor } from "@testing-library/react";
import { QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, useLocation } from "react-router";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { AuthContext, type AuthContextValue } from "../auth";
import { queryClient } from "../core/query";
import { EnterpriseProvider } from "./EnterpriseProvider";
import { useEnterpriseContext, type EnterpriseContextValue } from "./enterprise-context";

const OLD = "11111111-1111-4111-8111-111111111111";
const NEW = "22222222-2222-4222-8222-222222222222";
const oldCompany = { id: 1, uuid: OLD, name: "Antiga" };

let reportStatus = 200;
let verifyStatus = 200;
const reports: Array<{ enterprise_uuid: string; source: string }> = [];
const server = setupServer(
  http.post("*/api/users/last-enterprise", async ({ request }) => {
    reports.push((await request.json()) as { enterprise_uuid: string; source: string });
    if (reportStatus === 403) return HttpResponse.json({ data: { suggested_enterprise: { id: 2, uuid: NEW, name: "Nova" } } }, { status: 403 });
    return HttpResponse.json({ ok: true });
  }),
  http.get("*/api/users/last-enterprise", () => HttpResponse.json({}, { status: verifyStatus })),
  http.get("*/api/presence/enterprise/:id", () => HttpResponse.json({ users: [{ user_id: "9", status: "online" }] })),
  http.get("*/api/enterprise/:uuid/uuid", ({ params }) => HttpResponse.json({ enterprise: { id: 2, uuid: params.uuid, name: "Nova" } })),
);

beforeAll(async () => {
  server.listen({ onUnhandledRequest: "error" });
  await i18next.use(initReactI18next).init({ lng: "pt-BR", resources: {}, react: { useSuspense: false } });
});
afterEach(() => {
  reports.length = 0;
  reportStatus = 200;
  verifyStatus = 200;
  sessionStorage.clear();
  queryClient.clear();
});
afterAll(() => server.close());

const auth = { user: { id: 7, name: "Ana", email: "a@b", email_verified_at: "x" }, isAuthenticated: true } as unknown as AuthContextValue;
const probe = {} as { company: EnterpriseContextValue; where: string };
function Probe() {
  const company = useEnterpriseContext();
  const { pathname } = useLocation();
  useEffect(() => {
    probe.company = company;
    probe.where = pathname;
  });
  return null;
}

function start(path: string) {
  sessionStorage.setItem("selectedEnterprise", JSON.stringify(oldCompany));
  window.history.replaceState(null, "", path);
  render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={[path]}>
        <AuthContext.Provider value={auth}>
          <EnterpriseProvider>
            <Probe />
          </EnterpriseProvider>
        </AuthContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

describe("the current company", () => {
  it("reports the company once however often it is asked, and loads who is online", async () => {
    start(`/c/${OLD}/notes`);
    await waitFor(() => expect(reports).toEqual([{ enterprise_uuid: OLD, source: "route" }]));
    act(() => {
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await waitFor(() => expect(probe.company.onlineUsers).toEqual([{ id: 9, name: "", status: "online", away_type: null }]));
    expect(reports).toHaveLength(1);
  });

  it("moves to the suggested company when the service says the user left this one", async () => {
    reportStatus = 403;
    start(`/c/${OLD}/e/abc/k?x=1`);
    expect(await screen.findByText("Acesso removido")).toBeTruthy();
    expect(probe.company.enterprise?.uuid).toBe(NEW);
    act(() => screen.getByRole("button", { name: "Entendi" }).click());
    await waitFor(() => expect(probe.where).toBe(`/c/${NEW}/e/abc/k`));
    expect(screen.queryByText("Acesso removido")).toBeNull();
  });

  it("goes to onboarding when the verification no longer finds the company", async () => {
    verifyStatus = 404;
    start(`/c/${OLD}`);
    expect(await screen.findByText("Você não faz mais parte desta empresa. Você será redirecionado automaticamente.")).toBeTruthy();
    expect(probe.company.enterprise).toBeNull();
    expect(sessionStorage.getItem("selectedEnterprise")).toBeNull();
    act(() => screen.getByRole("button", { name: "Entendi" }).click());
    await waitFor(() => expect(probe.where).toBe("/onboarding"));
  });

  it("switching companies keeps only the person's own queries", async () => {
    start(`/c/${OLD}`);
    queryClient.setQueryData(["enterprises", 7], []);
    queryClient.setQueryData(["lang"], "pt-BR");
    queryClient.setQueryData(["folders", 1], {});
    act(() => probe.company.applyEnterpriseState({ id: 2, uuid: NEW, name: "Nova" }));
    expect(queryClient.getQueryData(["folders", 1])).toBeUndefined();
    expect(queryClient.getQueryData(["enterprises", 7])).toEqual([]);
    expect(queryClient.getQueryData(["lang"])).toBe("pt-BR");
  });
});
