import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { useEffect } from "react";
import { act, render, screen, waitFor, within } from "@testing-library/react";
import { QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { AuthContext, type AuthContextValue } from "../auth";
import { ChatProvider } from "../chat";
import { EnterpriseContext, type EnterpriseContextValue } from "../companies";
import { queryClient } from "../core/query";
import { UploadQueueProvider } from "../outbox";
import SidebarLayout from "./SidebarLayout";
import { DefaultPageHeader } from "./DefaultPageHeader";
import { PageTitle } from "./PageTitle";
import { readLayoutNav } from "./nav-memory";
import { getLastAccess, setLastAccess } from "./nav-positions";

const C = "cccccccc-cccc-4ccc-8ccc-cccccccccccc";
let role = "member";
const emptyChatList = { data: { favorites: [], channel: [], environments: [], directs: [], connections: [], chats_style: null } };
const server = setupServer(
  http.get("*/api/auth/permission", () => HttpResponse.json({ role })),
  http.get("*/api/chats", () => HttpResponse.json(emptyChatList)),
);

beforeAll(async () => {
  server.listen({ onUnhandledRequest: "error" });
  await i18next.use(initReactI18next).init({ lng: "pt-BR", resources: {}, react: { useSuspense: false } });
});
afterEach(() => {
  queryClient.clear();
  localStorage.clear();
  document.cookie = "sidebar_state=; path=/; max-age=0";
  role = "member";
});
afterAll(() => server.close());

const auth = { user: { id: 7, name: "Ana", email: "ana@demo.vorn.test", email_verified_at: "x" }, isAuthenticated: true, logoutContext: () => undefined } as unknown as AuthContextValue;
const company = { enterprise: { id: 5, uuid: C, name: "Demo" } } as unknown as EnterpriseContextValue;

const here = { path: "" };
function Where() {
  const { pathname, search } = useLocation();
  useEffect(() => {
    here.path = pathname + search;
  });
  return <p>page</p>;
}

function renderFrame(path: string) {
  return render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={[path]}>
        <AuthContext.Provider value={auth}>
          <EnterpriseContext.Provider value={company}>
            <ChatProvider>
              <UploadQueueProvider>
                <Routes>
                  <Route path="/c/:enterprise_id" element={<SidebarLayout />}>
                    <Route path="*" element={<Where />} />
                    <Route index element={<Where />} />
                  </Route>
                </Routes>
              </UploadQueueProvider>
            </ChatProvider>
          </EnterpriseContext.Provider>
        </AuthContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

describe("the company frame", () => {
  it.each<[string, string[], string[]]>([
    ["member", ["Ambientes", "Ajuda"], ["Configurações", "WhatsApp", "Formulários", "Modelos", "Lixeira"]],
    ["manager", ["Configurações", "Ambientes", "WhatsApp", "Formulários", "Modelos", "Lixeira", "Ajuda"], []],
  ])("shows a %s the pages of the role under 'Mais opções'", async (who, shown, hidden) => {
    role = who;
    const { container } = renderFrame(`/c/${C}`);
    // the top bar's help link is named "Ajuda" too: the entries are those of the sidebar's list
    const list = () => within(container.querySelector<HTMLElement>('[data-slot="more-options"]')!);
    await waitFor(() => expect(container.querySelector('[data-slot="more-options"]')).not.toBeNull());
    await list().findByRole("link", { name: "Ajuda" });
    await waitFor(() => expect(queryClient.getQueryState(["role", "5"])?.status).toBe("success"));
    for (const name of shown) expect(await list().findByRole("link", { name })).toBeTruthy();
    for (const name of hidden) expect(list().queryByRole("link", { name })).toBeNull();
  });

  it("leads Home to the last environment, and records environment visits", async () => {
    renderFrame(`/c/${C}/e/env-1/list?x=1`);
    await waitFor(() => expect(getLastAccess(C)).toBe(`/c/${C}/e/env-1/list?x=1`));
    expect(readLayoutNav(`layout_nav_v1_7_5`)).toMatchObject({ lastMainRoute: `/c/${C}/e/env-1/list`, lastEnvironmentViewByEnvUuid: { "env-1": "list" } });
    act(() => screen.getByRole("button", { name: "Minhas tarefas" }).click());
    await waitFor(() => expect(here.path).toBe(`/c/${C}/my-tasks/list`));
    act(() => screen.getByRole("button", { name: "Home" }).click());
    await waitFor(() => expect(here.path).toBe(`/c/${C}/e/env-1/list?x=1`));
    act(() => screen.getByRole("button", { name: "Home" }).click());
    await waitFor(() => expect(here.path).toBe(`/c/${C}`));
  });

  it("never stores a task address as the last access", async () => {
    setLastAccess(C, `/c/${C}/f/3`);
    renderFrame(`/c/${C}/e/env-1/t/9/k`);
    await screen.findByText("page");
    expect(getLastAccess(C)).toBe(`/c/${C}/f/3`);
  });

  it("toggles the sidebar with a click on its edge", async () => {
    renderFrame(`/c/${C}`);
    const edge = await screen.findByRole("separator", { name: "Redimensionar barra lateral" });
    expect(document.querySelector('[data-slot="sidebar"]')?.getAttribute("data-state")).toBe("expanded");
    act(() => {
      edge.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, clientX: 272 }));
      window.dispatchEvent(new MouseEvent("mouseup", { clientX: 273 }));
    });
    expect(document.querySelector('[data-slot="sidebar"]')?.getAttribute("data-state")).toBe("collapsed");
    expect(screen.getByRole("button", { name: "Expandir barra lateral" })).toBeTruthy();
    expect(localStorage.getItem("vorn:sidebar-width")).toBeNull();
  });
});

describe("page headers", () => {
  it("sets the window title and puts the earlier ones back in reverse order", () => {
    document.title = "Vorn";
    const { rerender, unmount } = render(
      <>
        <PageTitle>Notas</PageTitle>
        <PageTitle>{["Nota ", "1"]}</PageTitle>
      </>,
    );
    expect(document.title).toBe("Nota 1");
    rerender(<PageTitle>Notas</PageTitle>);
    expect(document.title).toBe("Notas");
    unmount();
    expect(document.title).toBe("Vorn");
    render(<PageTitle>{""}</PageTitle>);
    expect(document.title).toBe("Vorn");
  });

  it("draws no header row without title, search and actions", () => {
    const { container, rerender } = render(<DefaultPageHeader hideSearch />);
    expect(container.innerHTML).toBe("");
    rerender(<DefaultPageHeader hideSearch rightContent={<button>Novo</button>} />);
    expect(screen.getByRole("button", { name: "Novo" })).toBeTruthy();
  });
});
