import "@testing-library/jest-dom/vitest";
import { QueryClient } from "@tanstack/react-query";
import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Route, Routes } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ApiError, apiClient } from "../../core/api";
import TaskIdRedirect from "../../core/routes/redirects/TaskIdRedirect";
import { renderInBoard, testEnvironment, COMPANY_UUID, ENVIRONMENT_UUID } from "../tile/test-kit";
import { environmentMembersKey } from "../../cards";
import { foldersKey } from "../../environments";
import { EnvironmentViewTabs } from "./EnvironmentViewTabs";
import { useEnvironmentHeader } from "./EnvironmentHeader";
import { switcherChoices } from "./EnvironmentTitle";
import { activeTab, filterMemoryKey, queryForTab, visibleTabs } from "./view-tabs";
import { viewRowsKey } from "./view-rows";

const BASE = `/c/${COMPANY_UUID}/e/${ENVIRONMENT_UUID}`;

const sibling = (id: number, name: string, photo: string | null = null) => ({ id, uuid: `e-${id}`, name, photo, color: "#2563eb", card_painel_size: "sidebar", annex_grid_size: null });
const TREE = {
  folders: [{ id: 40, name: "Vendas e CS", emoji: "", color: null, parent_id: null, environments: [sibling(7, "Vendas", "🚀"), sibling(8, "Sucesso")], children: [] }],
  environments: [sibling(9, "Raiz")],
  favorite_environments: [],
  sidebar_style: {},
};

function clientWith(views?: number[]) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  if (views) client.setQueryData(viewRowsKey(7), views.map((view, i) => ({ id: i + 1, all_view_id: view })));
  client.setQueryData(foldersKey("3", "1"), TREE);
  return client;
}

afterEach(() => {
  sessionStorage.clear();
  vi.restoreAllMocks();
});

describe("view tabs", () => {
  it.each<[string, number[] | undefined, boolean, string[]]>([
    ["only the board row", [1], false, ["board"]],
    ["rows still loading", undefined, false, ["board"]],
    ["rows loading, WhatsApp tied", undefined, true, ["board", "whatsapp"]],
    ["every row", [4, 3, 2, 1], false, ["board", "list", "calendar", "charts"]],
    ["rows as text", ["2" as unknown as number], false, ["board"]],
  ])("%s", (_, rows, tied, tabs) => {
    expect(visibleTabs(rows, tied).map((spec) => spec.tab)).toEqual(tabs);
  });

  it.each([
    [`${BASE}/k`, "board"],
    [`${BASE}/t/9/k`, "board"],
    [`${BASE}/list`, "list"],
    [`${BASE}/calendar`, "calendar"],
    [`${BASE}/graphics`, "charts"],
    [`${BASE}/whatsapp/77`, "whatsapp"],
    [`${BASE}/other`, "board"],
  ])("%s is the %s tab", (path, tab) => {
    expect(activeTab(path)).toBe(tab);
  });

  it("carries board filters to the list and back, and drops list filters on the way to the calendar", () => {
    const toList = queryForTab("board", "list", "?board_search=abc&board_responsible=3&task_id=t1", ENVIRONMENT_UUID, sessionStorage);
    expect(toList.toString()).toBe("task_id=t1");
    expect(JSON.parse(sessionStorage.getItem(filterMemoryKey("board_", ENVIRONMENT_UUID))!)).toEqual({ board_search: "abc", board_responsible: "3" });
    const back = queryForTab("list", "board", `?${toList.toString()}&listkanban_status=done`, ENVIRONMENT_UUID, sessionStorage);
    expect(Object.fromEntries(back)).toEqual({ task_id: "t1", board_search: "abc", board_responsible: "3" });
    const toCalendar = queryForTab("list", "calendar", "?listkanban_status=done&x=1", ENVIRONMENT_UUID, sessionStorage);
    expect(toCalendar.toString()).toBe("x=1");
  });

  it("keeps other parameters on the way from the board to the charts", () => {
    expect(queryForTab("board", "charts", "?task_id=abc&board_order=desc", ENVIRONMENT_UUID, sessionStorage).toString()).toBe("task_id=abc");
  });

  it("keeps filters of two environments apart, and of an unknown one under its own key", () => {
    queryForTab("board", "list", "?board_search=a", "env-a", sessionStorage);
    queryForTab("board", "list", "?board_search=b", undefined, sessionStorage);
    expect(Object.fromEntries(queryForTab("list", "board", "", "env-a", sessionStorage))).toEqual({ board_search: "a" });
    expect(sessionStorage.getItem("view-filters:board_unknown")).toBe('{"board_search":"b"}');
  });

  it("shows the tabs of the view rows and brings the board's filters back after a trip to the list", async () => {
    const { kit } = renderInBoard(<EnvironmentViewTabs />, { client: clientWith([1, 2]), path: `${BASE}/k?board_search=abc&task_id=t1` });
    const strip = screen.getByRole("tablist", { name: "Visualizações" });
    expect([...strip.querySelectorAll("[role=tab]")].map((tab) => tab.textContent)).toEqual(["Oportunidades", "Lista"]);
    await userEvent.click(screen.getByRole("tab", { name: "Lista" }));
    await waitFor(() => expect(kit.location.pathname).toBe(`${BASE}/list`));
    expect(kit.location.search).toBe("?task_id=t1");
    expect(screen.getByRole("tab", { name: "Lista" })).toHaveAttribute("aria-selected", "true");
    await userEvent.click(screen.getByRole("tab", { name: "Oportunidades" }));
    await waitFor(() => expect(kit.location.pathname).toBe(`${BASE}/k`));
    expect(Object.fromEntries(new URLSearchParams(kit.location.search))).toEqual({ task_id: "t1", board_search: "abc" });
  });

  it("leaves the environment when its view rows are refused", async () => {
    vi.spyOn(apiClient, "get").mockRejectedValue(new ApiError(403, "Sem acesso"));
    const setEnvironment = vi.fn();
    const { kit } = renderInBoard(
      <Routes>
        <Route path="/c/:enterprise_id/e/:environment_id/k" element={<EnvironmentViewTabs />} />
      </Routes>,
      { client: clientWith(), environmentContext: { setEnvironment } },
    );
    await waitFor(() => expect(kit.location.pathname).toBe(`/c/${COMPANY_UUID}`));
    expect(setEnvironment).toHaveBeenCalledWith(null);
    expect(apiClient.get).toHaveBeenCalledTimes(1);
  });
});

describe("address rewrite", () => {
  it.each([
    [`${BASE}/t/abc/k`, `${BASE}/k`, "?task_id=abc"],
    [`${BASE}/t/abc/k?board_search=x`, `${BASE}/k`, "?board_search=x&task_id=abc"],
    [`${BASE}/k?task_id=abc`, `${BASE}/k`, "?task_id=abc"],
  ])("%s becomes %s%s", async (from, path, search) => {
    const { kit } = renderInBoard(
      <Routes>
        <Route path="/c/:enterprise_id/e/:environment_id/t/:task_id/k" element={<TaskIdRedirect />} />
        <Route path="/c/:enterprise_id/e/:environment_id/k" element={<p>quadro</p>} />
      </Routes>,
      { path: from },
    );
    await screen.findByText("quadro");
    expect(kit.location.pathname + kit.location.search).toBe(path + search);
  });
});

function HeaderProbe() {
  const { headerTitle, headerRightContent } = useEnvironmentHeader({ layout: "workspace" });
  return (
    <>
      <h1>{headerTitle}</h1>
      {headerRightContent}
    </>
  );
}

describe("environment header", () => {
  const members = (count: number) => Array.from({ length: count }, (_, i) => ({ id: i + 1, name: `Pessoa ${i + 1}` }));

  it.each([
    [5, 3, "2+"],
    [150, 3, "99+"],
    [3, 3, null],
  ])("with %i members shows %i avatars and %s", (count, avatars, badge) => {
    const client = clientWith([1]);
    client.setQueryData(environmentMembersKey(7), members(count));
    const { container } = renderInBoard(<HeaderProbe />, { client });
    expect(container.querySelectorAll('[data-slot="environment-members"] [data-slot="user-avatar"]')).toHaveLength(avatars);
    const more = container.querySelector('[data-slot="environment-members-more"]');
    if (badge === null) expect(more).toBeNull();
    else expect(more).toHaveTextContent(badge);
  });

  it("shows the name as a field for owners and as text below, and toggles the chat panel", async () => {
    const setChatOpen = vi.fn();
    const client = clientWith([1]);
    client.setQueryData(environmentMembersKey(7), []);
    const owner = renderInBoard(<HeaderProbe />, { client, environment: testEnvironment({ photo: "🚀" }), environmentContext: { setChatOpen } });
    expect(screen.getByLabelText("Nome do ambiente")).toHaveValue("Vendas");
    await userEvent.click(screen.getByRole("button", { name: /conversas/i }));
    expect(setChatOpen).toHaveBeenCalledWith(true);
    owner.unmount();
    renderInBoard(<HeaderProbe />, { client, environment: testEnvironment({}, "complete_access") });
    expect(screen.queryByLabelText("Nome do ambiente")).toBeNull();
    expect(screen.getByRole("heading")).toHaveTextContent("Vendas");
  });

  it("lists the environments of the top-level folder in the switcher, else the root ones", () => {
    expect(switcherChoices(TREE as never, 7).environments.map((e) => e.name)).toEqual(["Vendas", "Sucesso"]);
    expect(switcherChoices(TREE as never, 9).environments.map((e) => e.name)).toEqual(["Raiz"]);
  });

  it("offers edit and delete to owners only, and the recurring tasks from edit on", async () => {
    const client = clientWith([1]);
    client.setQueryData(environmentMembersKey(7), []);
    const owner = renderInBoard(<HeaderProbe />, { client });
    await userEvent.click(within(document.querySelector<HTMLElement>('[data-slot="environment-header-right"]')!).getByLabelText("Opções"));
    expect((await screen.findAllByRole("menuitem")).map((item) => item.textContent)).toEqual(["Editar", "Copiar link", "Tarefas recorrentes", "Excluir"]);
    owner.unmount();
    const manager = renderInBoard(<HeaderProbe />, { client, environment: testEnvironment({}, "complete_access") });
    await userEvent.click(within(document.querySelector<HTMLElement>('[data-slot="environment-header-right"]')!).getByLabelText("Opções"));
    expect((await screen.findAllByRole("menuitem")).map((item) => item.textContent)).toEqual(["Copiar link", "Tarefas recorrentes"]);
    manager.unmount();
    renderInBoard(<HeaderProbe />, { client, environment: testEnvironment({}, "view") });
    await userEvent.click(within(document.querySelector<HTMLElement>('[data-slot="environment-header-right"]')!).getByLabelText("Opções"));
    expect((await screen.findAllByRole("menuitem")).map((item) => item.textContent)).toEqual(["Copiar link"]);
  });
});

describe("filter memory written as pairs", () => {
  it("reads a memory kept as a list of name-value pairs", () => {
    sessionStorage.setItem(filterMemoryKey("board_", ENVIRONMENT_UUID), JSON.stringify([["board_tags", "1"], ["board_tags", "2"]]));
    expect(queryForTab("list", "board", "", ENVIRONMENT_UUID, sessionStorage).toString()).toBe("board_tags=1&board_tags=2");
  });
});
