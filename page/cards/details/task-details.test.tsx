import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, waitFor } from "@testing-library/react";
import { QueryClient } from "@tanstack/react-query";
import { MemoryRouter, useLocation } from "react-router";
import { EnvironmentContext, type Environment, type EnvironmentContextValue } from "../../environments";
import { toast } from "../../core/ui/toast";
import { EnterprisePreferencesProvider, parsePreferences } from "./enterprise-preferences";
import { createTabMemory, readCardTab, rememberCardTab } from "./tab-memory";
import { TaskDetailsProvider, type TaskDetailsDeps } from "./TaskDetailsProvider";
import { useTaskDetails, type TaskDetailsValue } from "../task-context/task-details-context";
import { boardPathWithoutTask, layoutStyleKeyForPath, returnPathOf } from "./task-paths";

const CO = "c0c0c0c0-0000-4000-8000-000000000000";
const ENV = "e0e0e0e0-0000-4000-8000-000000000000";
const uuid = (n: number) => `aaaaaaaa-0000-4000-8000-${String(n).padStart(12, "0")}`;
const [A, B, C] = [uuid(1), uuid(2), uuid(3)];

describe("last tab memory", () => {
  function memory() {
    const store = new Map<string, string>();
    let clock = 1_000;
    const storage = { getItem: (k: string) => store.get(k) ?? null, setItem: (k: string, v: string) => void store.set(k, v) };
    return { store, tick: (ms: number) => (clock += ms), ...createTabMemory(() => storage, () => clock) };
  }

  it("keeps the 50 cards seen last: the 51st drops the oldest", () => {
    const m = memory();
    for (let i = 1; i <= 51; i++) {
      m.rememberCardTab(uuid(i), "notes");
      m.tick(1);
    }
    expect(m.readCardTab(uuid(1))).toBeUndefined();
    expect(m.readCardTab(uuid(2))).toBe("notes");
    expect(Object.keys(JSON.parse(m.store.get("vorn:card:last-tab")!))).toHaveLength(50);
  });

  it("ignores a tab remembered more than 30 days ago, temporary cards and empty values", () => {
    const m = memory();
    m.rememberCardTab(A, "subtasks");
    m.rememberCardTab("temp-1-abc", "notes");
    m.rememberCardTab(B, "");
    m.tick(31 * 24 * 3600 * 1000);
    expect(m.readCardTab(A)).toBeUndefined();
    expect(m.store.get("vorn:card:last-tab")).not.toContain("temp-");
    expect(m.readCardTab(B)).toBeUndefined();
  });

  it("goes on in memory when the storage refuses", () => {
    const failing = { getItem: () => { throw new Error("denied"); }, setItem: () => { throw new Error("full"); } };
    const m = createTabMemory(() => failing);
    m.rememberCardTab(A, "notes");
    expect(m.readCardTab(A)).toBe("notes");
  });
});

describe("addresses", () => {
  it.each([
    [`/c/${CO}/e/${ENV}/t/${A}/k`, `/c/${CO}/e/${ENV}/k`],
    [`/c/${CO}/t/${A}/k`, null],
    [`/c/${CO}/e/${ENV}/k`, null],
  ])("the board path of %s is %s", (path, board) => {
    expect(boardPathWithoutTask(path)).toBe(board);
  });

  it("a return path drops task_id and reduces a task segment to /k", () => {
    expect(returnPathOf(`/c/${CO}/e/${ENV}/t/${A}/k`, `?task_id=${A}&board_search=x`)).toBe(`/c/${CO}/e/${ENV}/k?board_search=x`);
  });

  it.each([
    ["/c/x/my-tasks/calendar", "my_calendar_style"],
    ["/c/x/my-tasks", "my_tasks_style"],
    ["/c/x/notes/1", "my_notes_style"],
    ["/c/x/chat/3", "chats_style"],
    ["/c/x/environments", "my_tasks_style"],
  ])("the layout family of %s is %s", (path, family) => {
    expect(layoutStyleKeyForPath(path)).toBe(family);
  });

  it("reads the company preferences whether a family holds the mode or {card_painel_size}", () => {
    expect(parsePreferences({ data: { chats_style: "modal", my_tasks_style: { card_painel_size: "full" }, card_painel_size: "nope" } })).toEqual({
      chats_style: { card_painel_size: "modal" },
      my_tasks_style: { card_painel_size: "full" },
    });
  });
});

// ---- the provider ----------------------------------------------------------------------

class Refusal extends Error {
  constructor(readonly status: number) {
    super(`status ${status}`);
  }
}

interface Harness {
  details: () => TaskDetailsValue;
  location: () => { pathname: string; search: URLSearchParams; state: unknown };
  loads: string[];
  setEnvironment: ReturnType<typeof vi.fn>;
  /** Resolves once the card loads have settled and what they set off has rendered. */
  settled: () => Promise<void>;
}

function environmentValue(environment: Environment | null, setEnvironment: EnvironmentContextValue["setEnvironment"]): EnvironmentContextValue {
  return {
    environment,
    handleEnvironmentChange: () => undefined,
    isDirty: false,
    setIsDirty: () => undefined,
    setEnvironment,
    refreshEnvironment: async () => undefined,
    isRouteEnvironmentResolving: false,
    updateFieldVisibility: () => undefined,
    getLevelFieldVisibility: () => undefined,
    isChatOpen: false,
    setChatOpen: () => undefined,
  };
}

function renderDetails(options: {
  at: string;
  environment?: Partial<Environment> | null;
  refuse?: Record<string, number>;
  creating?: string[];
  preferences?: unknown;
  card?: (uuid: string) => Record<string, unknown>;
}): Harness {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const loads: string[] = [];
  const deps: TaskDetailsDeps = {
    client,
    loadCardDetails: async (u) => {
      loads.push(u);
      const status = options.refuse?.[u];
      if (status) throw new Refusal(status);
      return { card: { id: Number(u.slice(-3)), uuid: u, title: `Card ${u.slice(-1)}`, ...options.card?.(u) }, environment: null };
    },
    prefetchCardDetails: async () => undefined,
    isBeingCreated: (u) => options.creating?.includes(u) ?? false,
  };
  const environment =
    options.environment === null
      ? null
      : ({ id: 9, uuid: ENV, name: "Produto", card_painel_size: "sidebar", annex_grid_size: null, ...options.environment } as Environment);
  const setEnvironment = vi.fn();
  let details!: TaskDetailsValue;
  let location!: ReturnType<typeof useLocation>;
  function Probe() {
    details = useTaskDetails();
    location = useLocation();
    return <input aria-label="comment" />;
  }
  const api = { read: async () => options.preferences ?? {}, write: async () => undefined };
  render(
    <MemoryRouter initialEntries={[options.at]}>
      <EnvironmentContext.Provider value={environmentValue(environment, setEnvironment)}>
        <EnterprisePreferencesProvider api={api}>
          <TaskDetailsProvider deps={deps}>
            <Probe />
          </TaskDetailsProvider>
        </EnterprisePreferencesProvider>
      </EnvironmentContext.Provider>
    </MemoryRouter>,
  );
  return {
    details: () => details,
    location: () => ({ pathname: location.pathname, search: new URLSearchParams(location.search), state: location.state }),
    loads,
    setEnvironment,
    settled: async () => {
      await waitFor(() => expect(client.isFetching()).toBe(0));
      await act(async () => {});
    },
  };
}

const board = `/c/${CO}/e/${ENV}/k`;

afterEach(() => vi.restoreAllMocks());

describe("opening from the address", () => {
  it("opens the card named by task_id and keeps a tab already in the address on the first card", async () => {
    const h = renderDetails({ at: `${board}?task_id=${A}&tab=checklists` });
    await waitFor(() => expect(h.details().cardUuid).toBe(A));
    expect(h.details().isOpen).toBe(true);
    expect(h.loads).toEqual([A]);
    expect(h.location().search.get("tab")).toBe("checklists");
  });

  it.each([
    [404, "Tarefa não encontrada."],
    [403, "Você não tem acesso a esta tarefa."],
  ])("a %s on the only open card shows its toast, closes the details and removes task_id", async (status, text) => {
    const error = vi.spyOn(toast, "error");
    const h = renderDetails({ at: `${board}?task_id=${A}`, refuse: { [A]: status } });
    await waitFor(() => expect(h.location().search.get("task_id")).toBeNull());
    expect(h.details().isOpen).toBe(false);
    expect(error).toHaveBeenCalledWith(text, expect.anything());
  });

  it("a refused card leaves the one below it open", async () => {
    const h = renderDetails({ at: `${board}?task_id=${A}`, refuse: { [B]: 404 } });
    await waitFor(() => expect(h.details().cardUuid).toBe(A));
    act(() => h.details().openTask(B));
    // the address follows the stack a render later
    await waitFor(() => {
      expect(h.details().stack).toEqual([A]);
      expect(h.location().search.get("task_id")).toBe(A);
    });
  });

  it("a card still being created is not called missing", async () => {
    const error = vi.spyOn(toast, "error");
    const h = renderDetails({ at: `${board}?task_id=${A}`, refuse: { [A]: 404 }, creating: [A] });
    await waitFor(() => expect(h.loads).toEqual([A]));
    await h.settled();
    expect(h.details().cardUuid).toBe(A);
    expect(error).not.toHaveBeenCalled();
  });
});

describe("the stack", () => {
  it("stacks a card opened inside another, pops back, and cuts back when the lower one is opened again", async () => {
    const h = renderDetails({ at: board });
    act(() => h.details().openTask(A, "Card A"));
    act(() => h.details().openTask(B));
    expect(h.details().stack).toEqual([A, B]);
    expect(h.details().titles).toEqual({ [A]: "Card A" });
    act(() => h.details().popTask());
    expect(h.details().stack).toEqual([A]);
    expect(h.location().search.get("task_id")).toBe(A);
    act(() => h.details().openTask(B));
    act(() => h.details().openTask(A));
    expect(h.details().stack).toEqual([A]);
    act(() => h.details().closeTask());
    expect(h.details().isOpen).toBe(false);
    expect(h.location().search.get("task_id")).toBeNull();
  });

  it("closing on a board path with a task segment goes to the board path", async () => {
    const h = renderDetails({ at: `/c/${CO}/e/${ENV}/t/${A}/k?task_id=${A}&open_subtask=${B}&board_search=x` });
    await waitFor(() => expect(h.details().cardUuid).toBe(A));
    act(() => h.details().closeTask());
    expect(h.location().pathname).toBe(board);
    expect([...h.location().search.keys()]).toEqual(["board_search"]);
  });
});

describe("tabs and stepping", () => {
  it("opens a card on its remembered tab, and removes tab for a card with none", async () => {
    rememberCardTab(uuid(40), "notes");
    const h = renderDetails({ at: board });
    act(() => h.details().openTask(uuid(40)));
    expect(h.location().search.get("tab")).toBe("notes");
    act(() => h.details().openTask(uuid(41), undefined, undefined, false, { replaceStack: true }));
    expect(h.location().search.get("tab")).toBeNull();
    act(() => h.details().openTask(uuid(42), undefined, undefined, false, { tab: "attachments" }));
    expect(h.location().search.get("tab")).toBe("attachments");
  });

  it("ArrowDown and ArrowUp step through the view's cards keeping the tab, not past the ends nor while typing", async () => {
    const h = renderDetails({ at: `${board}?task_id=${B}&tab=checklists` });
    await waitFor(() => expect(h.details().cardUuid).toBe(B));
    act(() => h.details().registerTaskSiblings([A, B, C]));
    expect([h.details().hasPrevTask, h.details().hasNextTask]).toEqual([true, true]);

    fireEvent.keyDown(window, { key: "ArrowDown" });
    expect(h.details().cardUuid).toBe(C);
    expect(h.location().search.get("task_id")).toBe(C);
    expect(h.location().search.get("tab")).toBe("checklists");
    expect(h.details().hasNextTask).toBe(false);

    const past = fireEvent.keyDown(window, { key: "ArrowDown" });
    expect(past).toBe(true); // not prevented: nothing to step to
    expect(h.details().cardUuid).toBe(C);

    const input = document.querySelector("input")!;
    input.focus();
    fireEvent.keyDown(input, { key: "ArrowUp" });
    expect(h.details().cardUuid).toBe(C);
    input.blur();

    fireEvent.keyDown(window, { key: "ArrowUp", shiftKey: true });
    expect(h.details().cardUuid).toBe(C);
    fireEvent.keyDown(window, { key: "ArrowUp" });
    fireEvent.keyDown(window, { key: "ArrowUp" });
    expect(h.details().cardUuid).toBe(A);
    expect(h.details().stack).toEqual([A]);
    // B was read a moment ago and is not read again
    expect(h.loads).toEqual([B, C, A]);
  });

  it("a tab shown and a step to the next card in the same turn keep the tab", async () => {
    const h = renderDetails({ at: `${board}?task_id=${B}` });
    await waitFor(() => expect(h.details().cardUuid).toBe(B));
    act(() => h.details().registerTaskSiblings([A, B, C]));
    act(() => {
      h.details().showTab("subtasks");
      h.details().goToAdjacentTask(1);
    });
    expect([h.location().search.get("task_id"), h.location().search.get("tab")]).toEqual([C, "subtasks"]);
    expect(readCardTab(B)).toBe("subtasks");
    act(() => h.details().showTab(null));
    expect(h.location().search.get("tab")).toBeNull();
  });

  it("the open card taking another uuid keeps it open under the new one with its title", async () => {
    const h = renderDetails({ at: board });
    act(() => h.details().openTask(A, "Novo"));
    act(() => h.details().replaceTaskUuid(A, B));
    expect(h.details().stack).toEqual([B]);
    expect(h.details().titles).toEqual({ [B]: "Novo" });
    expect(h.location().search.get("task_id")).toBe(B);
  });
});

describe("layouts", () => {
  it.each(["sidebar", "modal"] as const)("inside an environment the environment's %s layout applies", async (mode) => {
    const h = renderDetails({ at: board, environment: { card_painel_size: mode } });
    expect(h.details().layoutMode).toBe(mode);
  });

  it("off environments the company preference of the page family applies", async () => {
    const h = renderDetails({ at: `/c/${CO}/chat/1`, environment: null, preferences: { data: { chats_style: "modal" } } });
    await waitFor(() => expect(h.details().layoutMode).toBe("modal"));
  });

  it("an environment in the full layout turns task_id into the full page, keeping the rest of the query for the way back", async () => {
    const h = renderDetails({ at: `${board}?task_id=${A}&board_search=x`, environment: { card_painel_size: "full" } });
    await waitFor(() => expect(h.location().pathname).toBe(`/c/${CO}/e/${ENV}/t/${A}/card`));
    expect(h.location().state).toEqual({ taskReturnPath: `${board}?board_search=x` });
    expect(h.details().isOpen).toBe(false);
  });

  it("openTask in the full layout goes to the company's task page", () => {
    const h = renderDetails({ at: `${board}?board_search=x` });
    act(() => h.details().openTask(A, undefined, "full"));
    expect(h.location().pathname).toBe(`/c/${CO}/t/${A}/card`);
    expect(h.location().state).toEqual({ taskReturnPath: `${board}?board_search=x`, readOnly: false });
  });

  const OTHER = "e1e1e1e1-0000-4000-8000-000000000000";
  const placedIn = (id: number, uuid: string) => () => ({
    card_pivots: [{ environment: { id, uuid, name: "Casa", user_permission: { role_environment: "edit" } } }],
  });

  it.each([
    ["merges the current environment with the card's copy of it", board, placedIn(9, ENV), "merged"],
    ["leaves the environment the address names", board, placedIn(10, OTHER), "unchanged"],
    ["makes the card's environment current off environment routes", `/c/${CO}/my-tasks/list`, placedIn(10, OTHER), "replaced"],
    ["changes nothing for an environment without the caller's role", `/c/${CO}/my-tasks/list`, () => ({ card_pivots: [{ environment: { id: 10, uuid: OTHER, name: "Casa" } }] }), "unchanged"],
  ] as const)("resolving a card %s", async (_, at, card, outcome) => {
    const h = renderDetails({ at: `${at}?task_id=${A}`, card });
    await waitFor(() => expect(h.loads).toEqual([A]));
    await h.settled();
    if (outcome === "unchanged") {
      expect(h.setEnvironment).not.toHaveBeenCalled();
      return;
    }
    expect(h.setEnvironment).toHaveBeenCalledTimes(1);
    const arg = h.setEnvironment.mock.calls[0]![0];
    if (outcome === "replaced") {
      expect(arg).toMatchObject({ id: 10, uuid: OTHER, name: "Casa", card_painel_size: "sidebar" });
    } else {
      const current = { id: 9, uuid: ENV, name: "Produto", card_painel_size: "sidebar" } as Environment;
      expect(arg(current)).toMatchObject({ id: 9, uuid: ENV, name: "Casa", user_permission: { role_environment: "edit" } });
    }
  });

  it("a deleted card opens read-only", async () => {
    const h = renderDetails({ at: `${board}?task_id=${A}`, card: () => ({ deleted_at: "2026-12-01 10:00:00" }) });
    await waitFor(() => expect(h.details().isReadOnly).toBe(true));
  });
});
