import "@testing-library/jest-dom/vitest";
import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { QueryClient } from "@tanstack/react-query";
import { takeFromMultiMap } from "../../cards";
import { emptyFieldsKey } from "../data/empty-fields";
import { CardTile, tileDragData, tileDragId } from "./CardTile";
import { safeImageSrc, safeLinkHref } from "../../core/links";
import { tileFieldValues } from "./tile-field-values";
import { formatTileDate, type BoardCardEntry } from "./tile-fields";
import { sameTileEntry } from "./tile-memo";
import { TileMenuScope } from "./tile-menu";
import { TileSharedScope } from "./tile-shared";
import { COMPANY_UUID, ENVIRONMENT_UUID, renderInBoard, testEnvironment } from "./test-kit";

const CARD_UUID = "a1b2c3d4-0000-4000-8000-00000000aaaa";

function entry(card: Record<string, unknown> = {}, changes: Partial<BoardCardEntry> = {}): BoardCardEntry {
  return { id: 501, card_id: 41, card_pivot_id: 501, pipeline_id: 9, card: { id: 41, uuid: CARD_UUID, title: "Ligar para o cliente", ...card }, ...changes };
}

const label = (id: number, name: string, color: string | null) => ({ id, label_card: color === null ? null : { name, color } });

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("tile content", () => {
  it("draws at most three labels, skipping labels without colour or record", () => {
    const labels = [label(1, "Urgente", "#ef4444"), label(2, "Sem cor", ""), label(3, "x", null), label(4, "Cliente", "#22c55e"), label(5, "VIP", "#6366f1"), label(6, "Quarta", "#000000")];
    const { container } = renderInBoard(<CardTile entry={entry({ label_cards_active: labels })} />);
    const chips = container.querySelectorAll('[data-slot="tile-labels"] [data-slot="tag-badge"]');
    expect([...chips].map((chip) => chip.textContent)).toEqual(["Urgente", "Cliente", "VIP"]);
  });

  it("shows the counters in order, each opening the card on its tab", async () => {
    const card = { annotation: "texto", checklist_subtasks_count: 1, comments_count: 2, notes_count: 1, subtasks_count: 3, attachments_count: 1 };
    const { kit, container } = renderInBoard(<CardTile entry={entry(card)} />);
    await userEvent.hover(container.querySelector<HTMLElement>('[data-slot="card-tile"]')!);
    const counters = screen.getAllByRole("button").filter((button) => button.dataset.slot === "tile-counter");
    expect(counters.map((counter) => counter.getAttribute("aria-label"))).toEqual(["Descrição", "1 Checklist", "2 Comentários", "1 Nota", "3 Subtarefas", "1 Anexo"]);
    await userEvent.click(screen.getByLabelText("3 Subtarefas"));
    expect(kit.taskDetails.openTask).toHaveBeenCalledWith(CARD_UUID, "Ligar para o cliente", undefined, false, { tab: "subtasks" });
  });

  it("opens the card in the task details from a click on the tile, and draws the open card selected", async () => {
    const { kit, container, unmount } = renderInBoard(<CardTile entry={entry()} />);
    await userEvent.click(screen.getByText("Ligar para o cliente"));
    expect(kit.taskDetails.openTask).toHaveBeenCalledWith(CARD_UUID, "Ligar para o cliente", undefined, false, {});
    expect(container.querySelector('[data-slot="card-tile"]')).not.toHaveAttribute("data-selected");
    unmount();
    const open = renderInBoard(<CardTile entry={entry()} />, { taskDetails: { cardUuid: CARD_UUID } });
    expect(open.container.querySelector('[data-slot="card-tile"]')).toHaveAttribute("data-selected", "true");
  });

  it("opens nothing from the overlay copy", async () => {
    const { kit } = renderInBoard(<CardTile entry={entry()} drag={{ isOverlay: true }} />);
    fireEvent.click(screen.getByText("Ligar para o cliente"));
    expect(kit.taskDetails.openTask).not.toHaveBeenCalled();
  });

  it("draws the people, the due date and the dates, the day alone at midnight", () => {
    const card = {
      responsable: [{ user: { id: 1, name: "Ana Souza" } }, { user: { id: 2, name: "Bruno Lima" } }],
      due_date: "2026-03-10 09:30:00",
      is_overdue: true,
      created_at: "2026-01-05T00:00:00.000000Z",
    };
    const { container } = renderInBoard(<CardTile entry={entry(card)} />);
    expect(container.querySelectorAll('[data-slot="tile-people"] [data-slot="user-avatar"]')).toHaveLength(2);
    expect(container.querySelector('[data-slot="tile-due-date"] [data-due-color]')).toHaveTextContent(/09:30/);
    expect(container.querySelector('[data-slot="tile-created-at"]')).toHaveTextContent(/\d\d\/0[1]\/2026/);
  });

  it.each([
    ["alone", false, 1],
    ["alone", true, 0],
    ["in a column's scope", false, 1],
    ["in a column's scope", true, 0],
  ])("%s, with empty fields hidden (%s) a card without people or due date keeps %i hover placeholders of each", (where, hidden, count) => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
    client.setQueryData(emptyFieldsKey(testEnvironment().id), { hidden, recordId: 1 });
    const tile = <CardTile entry={entry({ responsable: [], due_date: null })} />;
    const { container } = renderInBoard(where === "alone" ? tile : <TileSharedScope>{tile}</TileSharedScope>, { client });
    expect(container.querySelectorAll('[data-slot="tile-people"]')).toHaveLength(count);
    expect(container.querySelectorAll('[data-slot="tile-due-date"]')).toHaveLength(count);
  });

  it.each([["alone"], ["in a column's scope"]])("%s, goes to the parent task from its chip and to another environment from its marker", async (where) => {
    const card = entry({
      parent_card_id: 40,
      parent_card: { uuid: "parent-uuid", title: "Mãe" },
      card_pivots: [
        { id: 1, environment: { id: 7, uuid: "here", name: "Vendas" } },
        { id: 2, environment: { id: 8, uuid: "e2", name: "Suporte" }, column: { name: "Fila", color: "#ff0000" } },
      ],
    });
    const tile = <CardTile entry={card} />;
    const { container, kit } = renderInBoard(where === "alone" ? tile : <TileSharedScope>{tile}</TileSharedScope>);
    fireEvent.click(container.querySelector('[data-slot="tile-parent"]')!);
    await waitFor(() => expect(kit.location.search).toBe("?task_id=parent-uuid"));
    expect(kit.location.pathname).toBe(`/c/${COMPANY_UUID}/e/${ENVIRONMENT_UUID}/k`);
    fireEvent.click(container.querySelector('[data-slot="tile-shared-marker"]')!);
    await waitFor(() => expect(kit.location.pathname).toBe(`/c/${COMPANY_UUID}/e/e2/k`));
  });

  it("redraws the tiles of a scope when empty fields become hidden", async () => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
    client.setQueryData(emptyFieldsKey(testEnvironment().id), { hidden: false, recordId: 1 });
    const { container } = renderInBoard(
      <TileSharedScope>
        <CardTile entry={entry({ responsable: [], due_date: null })} />
      </TileSharedScope>,
      { client },
    );
    expect(container.querySelectorAll('[data-slot="tile-due-date"]')).toHaveLength(1);
    act(() => client.setQueryData(emptyFieldsKey(testEnvironment().id), { hidden: true, recordId: 1 }));
    await waitFor(() => expect(container.querySelectorAll('[data-slot="tile-due-date"]')).toHaveLength(0));
  });

  it.each([
    ["2026-01-05 00:00:00", "05/01/2026"],
    ["2026-01-05 14:07:00", "05/01/2026 14:07"],
    ["not a date", ""],
    ["", ""],
  ])("formats %j as %j", (value, shown) => {
    expect(formatTileDate(value, false)).toBe(shown);
  });

  it.each([
    ["MÉDIA", "Média"],
    ["high", "Alta"],
    ["Urgente", "Urgente"],
    ["talvez", null],
  ])("priority %s shows %s", (priority, chip) => {
    const { container } = renderInBoard(<CardTile entry={entry({ priority })} />);
    const shown = container.querySelector('[data-slot="tile-priority"]');
    if (chip === null) expect(shown).toBeNull();
    else expect(shown).toHaveTextContent(chip);
  });

  it("hides labels on every tile when the environment keeps them to the details, whatever the user's map says", () => {
    const environment = testEnvironment({ fields: { native_fields: [{ key: "labels", label: "Etiquetas", view_option: "DETAIL" }], custom_fields: [] } });
    const { container } = renderInBoard(<CardTile entry={entry({ label_cards_active: [label(1, "A", "#ef4444")] })} fieldVisibility={{ labels: true }} />, { environment });
    expect(container.querySelector('[data-slot="tile-labels"]')).toBeNull();
  });

  it("follows the user's map, then the legacy local key", () => {
    localStorage.setItem("visibilityy_7_priority", "hidden");
    const { container, rerenderInBoard } = renderInBoard(<CardTile entry={entry({ priority: "Alta" })} />);
    expect(container.querySelector('[data-slot="tile-priority"]')).toBeNull();
    rerenderInBoard(<CardTile entry={entry({ priority: "Alta" })} fieldVisibility={{ priority: true }} />);
    expect(container.querySelector('[data-slot="tile-priority"]')).not.toBeNull();
  });

  it("marks links in other environments, one bar each, and none for a card only here", () => {
    const pivots = [
      { id: 1, environment: { id: 7, uuid: "here", name: "Vendas" }, column: { name: "A", color: "#ff0000" } },
      { id: 2, environment: { id: 8, uuid: "e2", name: "Suporte" }, column: { name: "Fila", color: "#ffffff" } },
      { id: 3, environment: { id: 9, uuid: "e3", name: "Financeiro" }, column: { name: "B", color: "#00ff00" } },
    ];
    const { container, rerenderInBoard } = renderInBoard(<CardTile entry={entry({ card_pivots: pivots })} />);
    expect(container.querySelectorAll('[data-slot="tile-shared-marker"]')).toHaveLength(2);
    rerenderInBoard(<CardTile entry={entry({ card_pivots: [pivots[0]] })} />);
    expect(container.querySelectorAll('[data-slot="tile-shared-marker"]')).toHaveLength(0);
  });

  it("shows a blank title as the untitled task", () => {
    renderInBoard(<CardTile entry={entry({ title: "   " })} />);
    expect(screen.getByText("Tarefa sem título")).toBeInTheDocument();
  });
});

describe("addresses from card data", () => {
  it.each([
    ["https://files.example/a.png", "https://files.example/a.png"],
    ["http://files.example/a.png", "http://files.example/a.png"],
    ["/uploads/a.png", "/uploads/a.png"],
    ["uploads/a.png", "uploads/a.png"],
    ["javascript:alert(1)", null],
    ["JaVaScRiPt:alert(1)", null],
    ["data:image/svg+xml,<svg onload=alert(1)>", null],
    ["//evil.example/a.png", null],
    ["", null],
  ])("image %j becomes %j", (value, src) => {
    expect(safeImageSrc(value)).toBe(src);
  });

  it.each([
    ["https://example.com/x", "https://example.com/x"],
    ["javascript:alert(1)", null],
    ["/relative", null],
  ])("link %j becomes %j", (value, href) => {
    expect(safeLinkHref(value)).toBe(href);
  });

  it("draws the cover only for a safe address and drops it when it fails to load", () => {
    const { container, rerenderInBoard } = renderInBoard(<CardTile entry={entry({ last_annex: { url: "javascript:alert(1)" } })} />);
    expect(container.querySelector('[data-slot="tile-cover"]')).toBeNull();
    rerenderInBoard(<CardTile entry={entry({ last_annex: { url: "https://files.example/c.png" } })} />);
    const cover = container.querySelector('[data-slot="tile-cover"]')!;
    expect(cover).toHaveAttribute("src", "https://files.example/c.png");
    expect(cover).toHaveAttribute("loading", "lazy");
    fireEvent.error(cover);
    expect(container.querySelector('[data-slot="tile-cover"]')).toBeNull();
  });

  it("links a custom link value only when it is a web address", () => {
    const inputs = [
      { id: 1, name: "Site", type: "link", value: "https://vorn.example" },
      { id: 2, name: "Mau", type: "link", value: "javascript:alert(1)" },
    ];
    const { container } = renderInBoard(<CardTile entry={entry({ inputs })} />);
    const links = container.querySelectorAll('[data-slot="tile-field-values"] a');
    expect([...links].map((link) => link.getAttribute("href"))).toEqual(["https://vorn.example/"]);
    expect(within(container.querySelector('[data-slot="tile-field-values"]') as HTMLElement).getByText("javascript:alert(1)").tagName).toBe("SPAN");
  });
});

describe("custom-field values", () => {
  it("folds a field present twice into the later value, in the earlier place", () => {
    const values = tileFieldValues(
      [
        { id: 5, name: "Origem", type: "text", value: "antigo", sort: 1 },
        { id: 6, name: "Valor", type: "number", value: "10", sort: 2 },
        { id: 5, name: "Origem", type: "text", value: "novo", sort: 1 },
      ],
      {},
    );
    expect(values.map((value) => value.display)).toEqual(["novo", "10"]);
  });

  it("shows a select colour of three digits without hash as six lower-case digits", () => {
    const [value] = tileFieldValues([{ id: 1, name: "Etapa", type: "select", value: "Quente", color: "F0a" }], {});
    expect(value!.look).toEqual({ kind: "pill", color: "#ff00aa" });
  });

  it("leaves out hidden, empty, file and user-hidden values, and cuts long text", () => {
    const values = tileFieldValues(
      [
        { id: 1, name: "A", type: "text", value: "x", hide: 1 },
        { id: 2, name: "B", type: "text", value: "null" },
        { id: 3, name: "C", type: "file", value: "a.pdf" },
        { id: 4, name: "D", type: "text", value: "y" },
        { id: 5, name: "E", type: "text", value: "0123456789012345678901234567890123" },
      ],
      { input_4: false },
    );
    expect(values.map((value) => value.display)).toEqual(["012345678901234567890123456789..."]);
  });
});

describe("redraws", () => {
  it("redraws when a label or a person changes, even when the counts stay", () => {
    const first = entry({ label_cards_active: [label(1, "Frio", "#3b82f6")], responsable: [{ user: { id: 1, name: "Ana" } }] });
    const { container, rerenderInBoard } = renderInBoard(<CardTile entry={first} />);
    rerenderInBoard(<CardTile entry={entry({ label_cards_active: [label(1, "Quente", "#ef4444")], responsable: [{ user: { id: 1, name: "Ana" } }] })} />);
    expect(container.querySelector('[data-slot="tile-labels"]')).toHaveTextContent("Quente");
    expect(sameTileEntry(first, entry({ label_cards_active: first.card!.label_cards_active, responsable: [{ user: { id: 2, name: "Bia" } }] }))).toBe(false);
  });

  it("keeps a copy with the same content as the same tile", () => {
    const card = { label_cards_active: [label(1, "Frio", "#3b82f6")], responsable: [{ user: { id: 1, name: "Ana" } }] };
    expect(sameTileEntry(entry(card), entry(structuredClone(card)))).toBe(true);
  });
});

describe("drag bindings", () => {
  it("names a tile by its placement, so one card twice on a board gives two items", () => {
    const a = entry({}, { card_pivot_id: 501 });
    const b = entry({}, { card_pivot_id: 502, pipeline_id: 10 });
    expect([tileDragId(a), tileDragId(b)]).toEqual(["card-501", "card-502"]);
    expect(tileDragData(b, "#f00")).toEqual({ type: "card", id: 41, pivotId: 502, fromPipelineId: 10, pipelineColor: "#f00" });
  });

  it("gives no drag listeners below role edit and ignores presses from outside the tile's element", () => {
    const onPointerDown = vi.fn();
    const drag = { listeners: { onPointerDown }, attributes: { role: "button", tabIndex: 0 } };
    const { container, unmount } = renderInBoard(<CardTile entry={entry()} drag={drag} />, { environment: testEnvironment({}, "comment") });
    fireEvent.pointerDown(container.querySelector('[data-slot="card-tile"]')!);
    expect(onPointerDown).not.toHaveBeenCalled();
    unmount();
    const view = renderInBoard(<CardTile entry={entry()} drag={drag} />);
    const tile = view.container.querySelector('[data-slot="card-tile"]')!;
    fireEvent.pointerDown(tile);
    expect(onPointerDown).toHaveBeenCalledTimes(1);
  });

  it("draws the dragged tile faded and the overlay opaque and inert", () => {
    const { container, rerenderInBoard } = renderInBoard(<CardTile entry={entry()} drag={{ isDragging: true }} />);
    expect(container.querySelector('[data-slot="card-tile"]')).toHaveClass("opacity-40");
    rerenderInBoard(<CardTile entry={entry()} drag={{ isDragging: true, isOverlay: true }} />);
    expect(container.querySelector('[data-slot="card-tile"]')).toHaveClass("pointer-events-none", "opacity-100");
  });
});

describe("menus and tooltips", () => {
  const armedBy: [string, (tile: HTMLElement, counter: HTMLElement) => Promise<void>][] = [
    ["the pointer moving over the tile", (tile) => userEvent.hover(tile)],
    ["keyboard focus on a button inside", async (_tile, counter) => act(() => counter.focus())],
  ];

  it.each(armedBy)("mounts them once armed by %s, with the same buttons, names and focus", async (how, arm) => {
    const card = { comments_count: 2, responsable: [{ user: { id: 1, name: "Ana Souza" } }], due_date: "2026-03-10 09:30:00" };
    const { container } = renderInBoard(<CardTile entry={entry(card)} />);
    const tile = container.querySelector<HTMLElement>('[data-slot="card-tile"]')!;
    const buttons = () => [...tile.querySelectorAll("button")].map((button) => [button.getAttribute("aria-label") ?? button.textContent, button.disabled]);
    const plain = buttons();
    // drawn plainly: no tooltip stands behind the counter yet
    expect(screen.getByLabelText("2 Comentários")).not.toHaveAttribute("data-state");
    expect(document.querySelector('[data-slot="tooltip-content"]')).toBeNull();
    await arm(tile, screen.getByLabelText("2 Comentários"));
    const counter = screen.getByLabelText("2 Comentários");
    expect(counter).toHaveAttribute("data-state");
    expect(buttons()).toEqual(plain);
    if (how.startsWith("keyboard")) expect(document.activeElement).toBe(counter);
    await userEvent.hover(counter);
    expect((await screen.findByRole("tooltip")).textContent).toContain("2 Comentários");
    await userEvent.click(screen.getByLabelText("Opções"));
    expect(await screen.findByRole("menuitem", { name: "Mover" })).toBeInTheDocument();
    expect(container.querySelector('[data-slot="card-tile"]')).toBe(tile);
  });

  it("stays plain while a card is dragged across it with the button held", async () => {
    const { container } = renderInBoard(
      <>
        <p>fora</p>
        <CardTile entry={entry({ comments_count: 2 })} />
      </>,
    );
    const tile = container.querySelector<HTMLElement>('[data-slot="card-tile"]')!;
    const user = userEvent.setup();
    await user.pointer([{ keys: "[MouseLeft>]", target: screen.getByText("fora") }, { target: tile }]);
    expect(screen.getByLabelText("2 Comentários")).not.toHaveAttribute("data-state");
    // dropped on it: the first move after the release arms it
    await user.pointer([{ keys: "[/MouseLeft]" }, { target: tile, coords: { x: 4, y: 4 } }]);
    expect(screen.getByLabelText("2 Comentários")).toHaveAttribute("data-state", "closed");
  });

  const reachedBy: [string, string][] = [
    ["the pointer", "[MouseLeft]"],
    ["a drag's pointer with the button held", "[MouseLeft>]"],
  ];

  it.each(reachedBy)("draws the icons shown only on hover once %s reaches the tile", async (_how, press) => {
    const { container } = renderInBoard(
      <>
        <p>fora</p>
        <CardTile entry={entry()} />
      </>,
    );
    const tile = container.querySelector<HTMLElement>('[data-slot="card-tile"]')!;
    // the options button and the empty person's and due date's placeholders
    const shapes = () => ["Opções", "Responsável", "Prazo de entrega"].map((name) => screen.getByLabelText(name).querySelector("svg")!.childElementCount > 0);
    expect(shapes()).toEqual([false, false, false]);
    const user = userEvent.setup();
    await user.pointer([{ keys: press, target: screen.getByText("fora") }, { target: tile }]);
    expect(shapes()).toEqual([true, true, true]);
  });
});

describe("the board's one context menu", () => {
  const SECOND_UUID = "a1b2c3d4-0000-4000-8000-00000000bbbb";
  const second = () => entry({ id: 42, uuid: SECOND_UUID, title: "Enviar proposta" }, { id: 502, card_id: 42, card_pivot_id: 502 });
  const tileOf = (title: string) => screen.getByText(title).closest<HTMLElement>('[data-slot="card-tile"]')!;

  it("opens on the tile it is asked from, acts on that tile's card and marks that tile open", async () => {
    const { kit } = renderInBoard(
      <TileMenuScope>
        {/* focusable, as the board's draggable tiles are */}
        <CardTile entry={entry()} drag={{ attributes: { tabIndex: 0 } }} />
        <CardTile entry={second()} />
      </TileMenuScope>,
    );
    fireEvent.contextMenu(tileOf("Ligar para o cliente"));
    expect(await screen.findAllByRole("menuitem")).toHaveLength(3);
    expect(tileOf("Ligar para o cliente")).toHaveAttribute("data-state", "open");
    expect(tileOf("Enviar proposta")).toHaveAttribute("data-state", "closed");
    // opening the menu arms the tile: its counters and buttons are the full ones
    expect(within(tileOf("Ligar para o cliente")).getByLabelText("Opções")).toHaveAttribute("data-slot", "dropdown-menu-trigger");

    // asked from the other tile while open: the same menu moves there
    fireEvent.contextMenu(tileOf("Enviar proposta"));
    await waitFor(() => expect(tileOf("Enviar proposta")).toHaveAttribute("data-state", "open"));
    expect(tileOf("Ligar para o cliente")).toHaveAttribute("data-state", "closed");
    expect(screen.getAllByRole("menu")).toHaveLength(1);
    await userEvent.click(screen.getByRole("menuitem", { name: "Detalhes da tarefas" }));
    expect(kit.taskDetails.openTask).toHaveBeenCalledWith(SECOND_UUID, "Enviar proposta", undefined, false, {});
    await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
    expect(tileOf("Enviar proposta")).toHaveAttribute("data-state", "closed");

    // the keyboard's context menu key on a focused tile
    act(() => tileOf("Ligar para o cliente").focus());
    fireEvent.contextMenu(document.activeElement!);
    await userEvent.click(await screen.findByRole("menuitem", { name: "Excluir" }));
    expect(await screen.findByRole("alertdialog")).toHaveTextContent("Ligar para o cliente");
  });

  it("closes when the tile it is shown for leaves the board", async () => {
    const { rerenderInBoard } = renderInBoard(
      <TileMenuScope>
        <CardTile entry={entry()} />
        <CardTile entry={second()} />
      </TileMenuScope>,
    );
    fireEvent.contextMenu(tileOf("Enviar proposta"));
    expect(await screen.findByRole("menu")).toBeInTheDocument();
    rerenderInBoard(
      <TileMenuScope>
        <CardTile entry={entry()} />
      </TileMenuScope>,
    );
    await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
  });
});

describe("deleting", () => {
  it("drops a card still being created at once and queues its delete to the trash for when it has ids", async () => {
    const deleted = vi.fn();
    window.addEventListener("card-deleted", deleted);
    const temporary = entry({ id: 1734400000000.25, uuid: "temp-1734400000000.25" }, { card_id: 1734400000000.25, card_pivot_id: 1734400000000.25 });
    const { container } = renderInBoard(<CardTile entry={temporary} />);
    fireEvent.contextMenu(container.querySelector('[data-slot="card-tile"]')!);
    await userEvent.click(await screen.findByRole("menuitem", { name: "Excluir" }));
    const dialog = await screen.findByRole("alertdialog");
    await userEvent.click(within(dialog).getByRole("button", { name: /excluir|confirmar/i }));
    await waitFor(() => expect(deleted).toHaveBeenCalled());
    expect(takeFromMultiMap(1734400000000.25)).toEqual([{ type: "delete", destroy: false }]);
    expect((deleted.mock.calls[0]![0] as CustomEvent).detail).toEqual({ card_id: 1734400000000.25, pipeline_id: 9 });
    window.removeEventListener("card-deleted", deleted);
    await act(async () => undefined);
  });

  it("offers no menu below role edit", () => {
    renderInBoard(<CardTile entry={entry()} />, { environment: testEnvironment({}, "comment") });
    expect(screen.queryByLabelText("Opções")).toBeNull();
  });
});

// last in the file: a touch seen stays known for the page's life
describe("on a touch screen", () => {
  const armedTile = () => screen.getByLabelText("2 Comentários").hasAttribute("data-state");

  it("draws the tiles in full where the pointer cannot hover", () => {
    vi.spyOn(window, "matchMedia").mockImplementation((query) => ({ matches: query === "(hover: none)", media: query }) as MediaQueryList);
    renderInBoard(<CardTile entry={entry({ comments_count: 2 })} />);
    expect(armedTile()).toBe(true);
  });

  it("draws them in full from the first touch beside a mouse", () => {
    renderInBoard(<CardTile entry={entry({ comments_count: 2 })} />);
    expect(armedTile()).toBe(false);
    act(() => {
      window.dispatchEvent(Object.assign(new Event("pointerdown"), { pointerType: "touch" }));
    });
    expect(armedTile()).toBe(true);
  });

  it("opens the board's one menu on the tile a touch holds", async () => {
    renderInBoard(
      <TileMenuScope>
        <CardTile entry={entry()} />
        <CardTile entry={entry({ id: 42, uuid: "a1b2c3d4-0000-4000-8000-00000000bbbb", title: "Enviar proposta" }, { id: 502, card_id: 42, card_pivot_id: 502 })} />
      </TileMenuScope>,
    );
    const held = screen.getByText("Enviar proposta").closest('[data-slot="card-tile"]')!;
    fireEvent.pointerDown(held, { pointerType: "touch", clientX: 20, clientY: 20 });
    expect(await screen.findByRole("menu", {}, { timeout: 2000 })).toBeInTheDocument();
    expect(held).toHaveAttribute("data-state", "open");
  });
});
