// Test support for the board's pieces: the company, the environment and a
// router around what a test renders, with the address kept readable.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import { useEffect, type ReactNode } from "react";
import { MemoryRouter, useLocation } from "react-router";
import { AuthContext, authValueFor, type User } from "../../auth";
import { vi } from "vitest";
import { SelectedCardProvider, TaskDetailsContext, type TaskDetailsValue } from "../../cards";
import { EnterpriseContext, type EnterpriseContextValue } from "../../companies";
import { EnvironmentContext, type Environment, type EnvironmentContextValue } from "../../environments";
import { DialogProvider } from "../../core/boot/DialogProvider";

export const COMPANY_UUID = "c0a80000-0000-4000-8000-000000000001";
export const ENVIRONMENT_UUID = "e0a80000-0000-4000-8000-000000000002";

export function testEnvironment(changes: Partial<Environment> = {}, role = "owner"): Environment {
  return {
    id: 7,
    uuid: ENVIRONMENT_UUID,
    name: "Vendas",
    card_painel_size: "sidebar",
    annex_grid_size: null,
    user_permission: { role_environment: role },
    ...changes,
  };
}

export interface KitOptions {
  environment?: Environment | null;
  path?: string;
  environmentContext?: Partial<EnvironmentContextValue>;
  client?: QueryClient;
  taskDetails?: Partial<TaskDetailsValue>;
}

export interface Kit {
  location: { pathname: string; search: string };
  taskDetails: TaskDetailsValue;
  client: QueryClient;
  environmentContext: EnvironmentContextValue;
  wrap: (node: ReactNode) => ReactNode;
}

function LocationProbe({ onLocation }: { onLocation: (pathname: string, search: string) => void }) {
  const { pathname, search } = useLocation();
  useEffect(() => onLocation(pathname, search), [onLocation, pathname, search]);
  return null;
}

export function boardKit(options: KitOptions = {}): Kit {
  const client = options.client ?? new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const environment = options.environment === undefined ? testEnvironment() : options.environment;
  const environmentContext: EnvironmentContextValue = {
    environment,
    handleEnvironmentChange: () => undefined,
    isDirty: false,
    setIsDirty: () => undefined,
    setEnvironment: () => undefined,
    refreshEnvironment: async () => undefined,
    isRouteEnvironmentResolving: false,
    updateFieldVisibility: () => undefined,
    getLevelFieldVisibility: () => undefined,
    isChatOpen: false,
    setChatOpen: () => undefined,
    ...options.environmentContext,
  };
  const auth = authValueFor({ id: 1, name: "Olívia Dono", email: "owner@demo.vorn.test" } as unknown as User);
  const enterprise = { enterprise: { id: 3, uuid: COMPANY_UUID, name: "Acme" } } as unknown as EnterpriseContextValue;
  const taskDetails = {
    isOpen: false,
    layoutMode: "sidebar",
    cardUuid: null,
    returnPath: null,
    stack: [],
    titles: {},
    setTitles: vi.fn(),
    isPanelOpen: false,
    setIsPanelOpen: vi.fn(),
    isReadOnly: false,
    setReadOnly: vi.fn(),
    hasPrevTask: false,
    hasNextTask: false,
    hasOpenedOnce: false,
    openTask: vi.fn(),
    loadTask: vi.fn(),
    closeTask: vi.fn(),
    popTask: vi.fn(),
    registerTaskSiblings: vi.fn(),
    goToAdjacentTask: vi.fn(),
    showTab: vi.fn(),
    replaceTaskUuid: vi.fn(),
    ...options.taskDetails,
  } satisfies TaskDetailsValue;
  const location = { pathname: "", search: "" };
  const follow = (pathname: string, search: string) => {
    location.pathname = pathname;
    location.search = search;
  };
  const path = options.path ?? `/c/${COMPANY_UUID}/e/${ENVIRONMENT_UUID}/k`;
  const kit: Kit = {
    location,
    taskDetails,
    client,
    environmentContext,
    wrap: (node) => (
      <QueryClientProvider client={client}>
        <DialogProvider>
        <AuthContext.Provider value={auth}>
        <MemoryRouter initialEntries={[path]}>
          <EnterpriseContext.Provider value={enterprise}>
            <EnvironmentContext.Provider value={kit.environmentContext}>
              <TaskDetailsContext.Provider value={taskDetails}>
                <SelectedCardProvider>
                  {node}
                  <LocationProbe onLocation={follow} />
                </SelectedCardProvider>
              </TaskDetailsContext.Provider>
            </EnvironmentContext.Provider>
          </EnterpriseContext.Provider>
        </MemoryRouter>
        </AuthContext.Provider>
        </DialogProvider>
      </QueryClientProvider>
    ),
  };
  return kit;
}

export function renderInBoard(node: ReactNode, options: KitOptions = {}) {
  const kit = boardKit(options);
  const view = render(kit.wrap(node));
  return { ...view, kit, rerenderInBoard: (next: ReactNode) => view.rerender(kit.wrap(next)) };
}
