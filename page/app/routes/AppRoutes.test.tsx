import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { cleanup, render, screen, waitFor } from "@testing-library/react";
import { QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, useLocation } from "react-router";
import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { AdminAuthContext } from "../../admin";
import { AuthContext, authValueFor, type AuthContextValue } from "../../auth";
import { ChatProvider } from "../../chat";
import { EnterpriseContext, type EnterpriseContextValue } from "../../companies";
import type { Enterprise } from "../../companies";
import type { User } from "../../auth";
import { queryClient } from "../../core/query";
import { UploadQueueProvider } from "../../outbox";
import { AppRoutes } from "./AppRoutes";

const C = "cccccccc-cccc-4ccc-8ccc-cccccccccccc";
const E = "eeeeeeee-eeee-4eee-8eee-eeeeeeeeeeee";
const company: Enterprise = { id: 5, uuid: C, name: "Demo" };

let role = "member";
let onboardingDone = true;
const server = setupServer(
  http.get("*/api/auth/permission", () => HttpResponse.json({ role })),
  http.get("*/api/onboarding/status", () => HttpResponse.json({ is_completed: onboardingDone })),
  http.get("*/api/metrics/system-card-count", () => HttpResponse.json({ success: true, system_card_count: 0 })),
  http.get("*/api/admin/*", () => HttpResponse.json({})),
);

/** The staff session: signed in for the back-office redirects, signed out elsewhere. */
let staffSignedIn = false;
const staffSession = () => ({
  user: staffSignedIn ? { name: "Olívia", email: "owner@demo.vorn.test" } : null,
  isAuthenticated: staffSignedIn,
  isLoading: false,
  endedByLogout: false,
  login: async () => undefined,
  logout: async () => undefined,
  refresh: async () => undefined,
});


beforeAll(async () => {
  server.listen({ onUnhandledRequest: "error" });
  await i18next.use(initReactI18next).init({ lng: "pt-BR", resources: {}, react: { useSuspense: false } });
});
afterEach(() => {
  cleanup();
  queryClient.clear();
  role = "member";
  onboardingDone = true;
  staffSignedIn = false;
});
afterAll(() => server.close());

type Session = "signed-out" | "unverified" | "verified";

function authValue(session: Session): AuthContextValue {
  const user: User | null =
    session === "signed-out"
      ? null
      : { id: 7, name: "Ana", email: "ana@demo.vorn.test", email_verified_at: session === "verified" ? "2026-01-01 10:00:00" : null };
  return authValueFor(user);
}

function enterpriseValue(current: Enterprise | null): EnterpriseContextValue {
  return {
    enterprise: current,
    isEnterpriseLoading: false,
    setEnterpriseLoading: () => undefined,
    applyEnterpriseState: (next) => next,
    handleEnterpriseChange: () => undefined,
    clearEnterprise: () => undefined,
    isManualEnterpriseSwitching: false,
    setIsManualEnterpriseSwitching: () => undefined,
    beginManualEnterpriseSwitch: () => undefined,
    refreshEnterprise: async () => undefined,
    setEnterprise: () => undefined,
    updateEnterpriseContext: () => undefined,
    onlineUsers: [],
    switchSplash: null,
    triggerEnterpriseSwitchSplash: () => undefined,
  };
}

function Where() {
  const { pathname, search } = useLocation();
  return <output data-testid="where">{pathname + search}</output>;
}

function renderAt(path: string, session: Session, current: Enterprise | null = company) {
  render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={[path]}>
        <AdminAuthContext.Provider value={staffSession()}>
          <AuthContext.Provider value={authValue(session)}>
            <EnterpriseContext.Provider value={enterpriseValue(session === "signed-out" ? null : current)}>
              <ChatProvider>
                <UploadQueueProvider>
                  <AppRoutes />
                  <Where />
                </UploadQueueProvider>
              </ChatProvider>
            </EnterpriseContext.Provider>
          </AuthContext.Provider>
        </AdminAuthContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

async function expectLanding(path: string, page: string) {
  await waitFor(() => expect(screen.getByTestId("where").textContent).toBe(path));
  if (page === "NotFound") expect(await screen.findByText("Página não encontrada")).toBeTruthy();
  // Pages already built are followed by their address alone.
  else if (page !== "") await waitFor(() => expect(document.querySelector(`[data-page="${page}"]`)).not.toBeNull());
}

describe("gates", () => {
  it.each<[string, Session, string, string]>([
    ["/c/" + C + "/notes", "signed-out", `/login?redirect=${encodeURIComponent(`/c/${C}/notes`)}`, "login"],
    ["/c/abc/e/def/k?x=1", "signed-out", "/login?redirect=%2Fc%2Fabc%2Fe%2Fdef%2Fk%3Fx%3D1", "login"],
    ["/onboarding/enterprise", "signed-out", "/login?redirect=%2Fonboarding%2Fenterprise", "login"],
    ["/c/" + C, "unverified", "/verify-email", ""],
    ["/manage-enterprises", "unverified", "/verify-email", ""],
    ["/onboarding/enterprise", "unverified", "/onboarding/enterprise", ""],
    ["/verify-email", "unverified", "/verify-email", ""],
    ["/sign-up", "signed-out", "/sign-up", ""],
    ["/admin/login", "signed-out", "/admin/login", ""],
    ["/admin/releases?x=1", "signed-out", "/admin/login", ""],
    ["/index.html", "signed-out", "/login", "login"],
  ])("%s while %s ends on %s", async (path, session, expected, page) => {
    renderAt(path, session);
    if (page === "login") {
      await waitFor(() => expect(screen.getByTestId("where").textContent).toBe(expected));
      expect(await screen.findByText("Faça login na sua conta")).toBeTruthy();
    } else {
      await expectLanding(expected, page);
    }
  });

  it("sends an unfinished onboarding to the wizard, except from company management", async () => {
    onboardingDone = false;
    renderAt(`/c/${C}/notes`, "verified");
    await expectLanding("/onboarding", "");
    cleanup();
    renderAt("/manage-enterprises", "verified");
    await expectLanding("/manage-enterprises", "ManageEnterprises");
  });

  it("keeps a plain member out of the settings area", async () => {
    renderAt(`/c/${C}/trash`, "verified");
    await expectLanding(`/c/${C}`, "");
  });
});

describe("redirects", () => {
  it.each<[string, string, string]>([
    [`/c/${C}/settings`, `/c/${C}/settings/information`, ""],
    [`/c/${C}/chat/5`, `/c/${C}/chat/5/messages`, ""],
    [`/c/${C}/chat/directories`, `/c/${C}/chat/directories/people`, ""],
    [`/c/${C}/my-tasks`, `/c/${C}/my-tasks/list`, ""],
    ["/admin", "/admin/dashboard", ""],
    ["/admin/clientes", "/admin/clientes/todos", ""],
    ["/admin/models", "/admin/models/categories", ""],
    [`/c/${C}/e/${E}/t/9/k`, `/c/${C}/e/${E}/k?task_id=9`, ""],
    [`/c/${C}/t/9/k`, `/c/${C}/t/9/k?task_id=9`, ""],
    [`/c/${C}/e/${E}/k?task_id=9`, `/c/${C}/e/${E}/k?task_id=9`, ""],
    [`/c/${C}/profile/profile-enterprise/members?tab=a`, `/c/${C}/settings/members?tab=a`, ""],
    [`/c/${C}/language`, `/c/${C}/profile/profile-user?tab=language`, "profile"],
    [`/c/${C}/profile/password`, `/c/${C}/profile/profile-user?tab=security`, "profile"],
    [`/c/${C}/profile/affiliates`, `/c/${C}/profile/profile-user?tab=affiliates`, "profile"],
    [`/c/${C}/whatsapp`, `/c/${C}/whatsapp`, ""],
    [`/c/${C}/whatsapp/77`, `/c/${C}/whatsapp/77`, ""],
    [`/c/${C}/e/${E}/graphics`, `/c/${C}/e/${E}/graphics`, ""],
  ])("%s leads to %s", async (path, expected, page) => {
    role = "manager";
    staffSignedIn = true;
    renderAt(path, "verified");
    await expectLanding(expected, page);
  });
});

describe("owner-only and unmatched addresses", () => {
  it.each<[string, string, string]>([
    ["owner", `/c/${C}/settings/danger-zone`, ""],
    ["owner", `/c/${C}/settings/workspace`, ""],
    ["manager", `/c/${C}/settings/danger-zone`, "NotFound"],
    ["member", `/c/${C}/settings/workspace`, "NotFound"],
  ])("as %s, %s shows %s", async (who, path, page) => {
    role = who;
    renderAt(path, "verified");
    await expectLanding(path, page);
  });

  it.each<[string, Session, Enterprise | null, string]>([
    ["/no/such/page", "verified", company, `/c/${C}`],
    [`/c/${C}/no-such-section`, "verified", company, `/c/${C}`],
    [`/c/${C}/e/${E}`, "verified", company, `/c/${C}`],
    [`/c/${C}/profile`, "verified", company, `/c/${C}`],
    ["/no/such/page", "signed-out", null, "/"],
    ["/no/such/page", "verified", null, "/"],
  ])("%s while %s shows NotFound outside the frame, linking home", async (path, session, current, home) => {
    renderAt(path, session, current);
    const link = await screen.findByRole("link", { name: "Voltar para home" });
    expect(link.getAttribute("href")).toBe(home);
    expect(document.querySelector('[data-slot="sidebar-layout"]')).toBeNull();
  });
});
