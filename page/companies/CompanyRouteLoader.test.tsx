import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { useCallback, useState } from "react";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { Toaster } from "../core/ui/toaster";
import { CompanyRouteLoader } from "./CompanyRouteLoader";
import { startEarlyCompanySwitch } from "./early-company";
import { EnterpriseContext, type EnterpriseContextValue } from "./enterprise-context";
import type { Enterprise } from "./types";

const UNKNOWN = "0b1c2d3e-4f50-4a61-8b72-c3d4e5f60718";
const DEMO: Enterprise = { id: 1, uuid: "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b", name: "Demo" } as Enterprise;
const NOTICE = "O link da empresa é inválido e não está disponível.";

const api = vi.hoisted(() => ({ switches: [] as Array<() => void>, lookups: 0 }));
vi.mock("../auth", () => ({ useAuth: () => ({ isAuthenticated: true }), failureStatus: () => undefined }));
vi.mock("./CompanyLoadingSkeleton", () => ({ CompanyLoadingSkeleton: () => <p>carregando</p> }));
vi.mock("./pick-reachable-company", () => ({ pickReachableCompany: async () => DEMO }));
vi.mock("./companies-api", () => ({
  getEnterpriseByUuid: async (uuid: string) => (api.lookups++, uuid === DEMO.uuid ? DEMO : null),
  switchEnterprise: () => new Promise<void>((resolve) => api.switches.push(resolve)),
}));

/** The company context, whose callbacks are rebuilt on a press of "mudar" as a provider's are when its state changes. */
function Context({ children }: { children: React.ReactNode }) {
  const [enterprise, setEnterprise] = useState<Enterprise | null>(null);
  const [generation, setGeneration] = useState(0);
  const [loading, setLoading] = useState(true);
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const applyEnterpriseState = useCallback((company: Enterprise) => (setEnterprise(company), company), [generation]);
  const value = {
    enterprise,
    isEnterpriseLoading: loading,
    setEnterpriseLoading: setLoading,
    applyEnterpriseState,
    clearEnterprise: () => setEnterprise(null),
    triggerEnterpriseSwitchSplash: () => {},
  } as unknown as EnterpriseContextValue;
  return (
    <EnterpriseContext.Provider value={value}>
      <button type="button" onClick={() => setGeneration((n) => n + 1)}>
        mudar
      </button>
      {children}
    </EnterpriseContext.Provider>
  );
}

function Where() {
  return <p data-testid="where">{useLocation().pathname}</p>;
}

beforeAll(async () => {
  await i18next.use(initReactI18next).init({ lng: "pt-BR", resources: {}, react: { useSuspense: false } });
});
afterEach(() => {
  cleanup();
  api.switches.length = 0;
  api.lookups = 0;
  localStorage.clear();
});

function openCompany(uuid: string) {
  render(
    <MemoryRouter initialEntries={[`/c/${uuid}`]}>
      <Context>
        <Routes>
          <Route path="/c/:enterprise_id" element={<CompanyRouteLoader />}>
            <Route index element={<p>empresa</p>} />
          </Route>
        </Routes>
        <Where />
      </Context>
      <Toaster />
    </MemoryRouter>,
  );
}

describe("CompanyRouteLoader", () => {
  it("shows the unknown address's notice once when its run is redone before the move", async () => {
    openCompany(UNKNOWN);
    await screen.findByText(NOTICE);
    await waitFor(() => expect(api.switches).toHaveLength(1));
    // the context changes while the switch to the fallback is in flight: the run is dropped and redone
    fireEvent.click(screen.getByText("mudar"));
    await act(async () => api.switches.shift()!());
    await waitFor(() => expect(api.switches).toHaveLength(1));
    await act(async () => api.switches.shift()!());

    await waitFor(() => expect(screen.getByTestId("where").textContent).toBe(`/c/${DEMO.uuid}`));
    expect(screen.getAllByText(NOTICE)).toHaveLength(1);
  });

  it("takes the lookup and switch begun as the application loaded instead of asking again", async () => {
    localStorage.setItem("token", "t-1");
    startEarlyCompanySwitch(`/c/${DEMO.uuid}/e/x/k`);
    await waitFor(() => expect(api.switches).toHaveLength(1));
    openCompany(DEMO.uuid);
    expect(screen.getByText("carregando")).toBeTruthy();
    await act(async () => api.switches.shift()!());
    await screen.findByText("empresa");
    expect([api.lookups, api.switches.length]).toEqual([1, 0]);
  });
});
