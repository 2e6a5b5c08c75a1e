import "@testing-library/jest-dom/vitest";
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { BoardCardEntry } from "../tile";
import { renderInBoard, testEnvironment } from "../tile/test-kit";
import { BoardColumn, type BoardColumnProps, type BoardColumnRecord } from "./BoardColumn";
import { NewColumnButton } from "./NewColumnButton";

const column: BoardColumnRecord = { id: 12, uuid: "p-uuid", name: "Em andamento", color: "#3b82f6", hide: 0, column_key: "12", total_cards: 30 };

const cards = (count: number): BoardCardEntry[] =>
  Array.from({ length: count }, (_, i) => ({ card_id: 100 + i, card_pivot_id: 900 + i, pipeline_id: 12, card: { id: 100 + i, uuid: `u-${i}`, title: `Tarefa ${i}` } }));

function props(changes: Partial<BoardColumnProps> = {}): BoardColumnProps {
  return { columnKey: "12", column, cards: cards(3), collapsed: false, onToggleCollapsed: vi.fn(), ...changes };
}

const header = () => within(document.querySelector<HTMLElement>('[data-slot="column-header"]')!);
// the header's tooltips and menu mount once the pointer reaches it, as a user's pointer does on its way to a button
const pointAtHeader = () => userEvent.hover(document.querySelector<HTMLElement>('[data-slot="column-header"]')!);
const tiles = (container: HTMLElement) => container.querySelectorAll('[data-slot="card-tile"]');

function scrollTo(body: HTMLElement, top: number, visible = 500, full = 3000) {
  Object.defineProperty(body, "scrollHeight", { configurable: true, value: full });
  Object.defineProperty(body, "clientHeight", { configurable: true, value: visible });
  body.scrollTop = top;
  fireEvent.scroll(body);
}

const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(undefined)));

describe("column body", () => {
  it("draws every tile up to 12 cards and switches to the virtual list at 13", () => {
    const { container, rerenderInBoard } = renderInBoard(<BoardColumn {...props({ cards: cards(12) })} />);
    expect(tiles(container)).toHaveLength(12);
    expect(container.querySelector('[data-virtual="true"]')).toBeNull();
    rerenderInBoard(<BoardColumn {...props({ cards: cards(13) })} />);
    expect(container.querySelector('[data-virtual="true"]')).not.toBeNull();
  });

  it("draws tiles through the board's renderer, one per placement, with drop gaps and line during a drag", () => {
    const renderCard = vi.fn((entry: BoardCardEntry) => <div data-testid="sortable">{String(entry.card_pivot_id)}</div>);
    const renderGap = (index: number) => <div data-testid={`gap-${index}`} />;
    const { container } = renderInBoard(<BoardColumn {...props({ renderCard, renderGap, isCardDragActive: true, dropLineIndex: 1 })} />);
    expect(screen.getAllByTestId("sortable").map((node) => node.textContent)).toEqual(["900", "901", "902"]);
    expect(["gap-0", "gap-1", "gap-2", "gap-3"].every((id) => screen.queryByTestId(id))).toBe(true);
    const line = container.querySelector('[data-slot="drop-line"]')!;
    expect(line.nextElementSibling).toHaveTextContent("901");
  });

  it("asks for the next page once when scrolled past 60 %, and again only with more cards", async () => {
    const onLoadMore = vi.fn();
    const { container, rerenderInBoard } = renderInBoard(<BoardColumn {...props({ cards: cards(8), hasNextPage: true, onLoadMore })} />);
    const body = container.querySelector<HTMLElement>('[data-slot="column-body"]')!;
    scrollTo(body, 50);
    await nextFrame();
    expect(onLoadMore).not.toHaveBeenCalled();
    scrollTo(body, 1400);
    scrollTo(body, 1450);
    await nextFrame();
    expect(onLoadMore).toHaveBeenCalledTimes(1);
    scrollTo(body, 2000);
    await nextFrame();
    expect(onLoadMore).toHaveBeenCalledTimes(1);
    rerenderInBoard(<BoardColumn {...props({ cards: cards(16), hasNextPage: true, onLoadMore })} />);
    scrollTo(body, 2000);
    await nextFrame();
    expect(onLoadMore).toHaveBeenCalledTimes(2);
  });

  it.each<[string, Partial<BoardColumnProps>]>([
    ["no next page", { hasNextPage: false }],
    ["a page loading", { hasNextPage: true, isFetchingNextPage: true }],
    ["a drag running", { hasNextPage: true, isCardDragActive: true }],
  ])("asks nothing with %s", async (_, changes) => {
    const onLoadMore = vi.fn();
    const { container } = renderInBoard(<BoardColumn {...props({ cards: cards(8), onLoadMore, ...changes })} />);
    scrollTo(container.querySelector<HTMLElement>('[data-slot="column-body"]')!, 2500);
    await nextFrame();
    expect(onLoadMore).not.toHaveBeenCalled();
  });

  it.each<[string, Partial<BoardColumnProps>, Partial<BoardColumnProps>]>([
    ["its next page not yet known", { hasNextPage: false }, { hasNextPage: true }],
    ["a page loading", { hasNextPage: true, isFetchingNextPage: true }, { hasNextPage: true, cards: cards(16) }],
    ["a drag running", { hasNextPage: true, isCardDragActive: true }, { hasNextPage: true }],
  ])("asks once %s no longer holds back a scroll that reached the end", async (_, held, free) => {
    const onLoadMore = vi.fn();
    const { container, rerenderInBoard } = renderInBoard(<BoardColumn {...props({ cards: cards(8), onLoadMore, ...held })} />);
    scrollTo(container.querySelector<HTMLElement>('[data-slot="column-body"]')!, 2500);
    await nextFrame();
    rerenderInBoard(<BoardColumn {...props({ cards: cards(8), onLoadMore, ...free })} />);
    await nextFrame();
    expect(onLoadMore).toHaveBeenCalledTimes(1);
  });

  it("asks again for a page that did not come in, the body still at its end, and not for one that did", async () => {
    const onLoadMore = vi.fn().mockResolvedValueOnce(false).mockResolvedValue(true);
    const { container } = renderInBoard(<BoardColumn {...props({ cards: cards(8), hasNextPage: true, onLoadMore })} />);
    scrollTo(container.querySelector<HTMLElement>('[data-slot="column-body"]')!, 2500);
    await waitFor(() => expect(onLoadMore).toHaveBeenCalledTimes(2));
    await nextFrame();
    await nextFrame();
    expect(onLoadMore).toHaveBeenCalledTimes(2);
  });

  it("asks nothing of a column never scrolled when its next page becomes known", async () => {
    const onLoadMore = vi.fn();
    const { container, rerenderInBoard } = renderInBoard(<BoardColumn {...props({ cards: cards(8), onLoadMore })} />);
    const body = container.querySelector<HTMLElement>('[data-slot="column-body"]')!;
    // its end within reach of the view, as a column of one page stands
    Object.defineProperty(body, "scrollHeight", { configurable: true, value: 1000 });
    Object.defineProperty(body, "clientHeight", { configurable: true, value: 700 });
    rerenderInBoard(<BoardColumn {...props({ cards: cards(8), onLoadMore, hasNextPage: true })} />);
    await nextFrame();
    await nextFrame();
    expect(onLoadMore).not.toHaveBeenCalled();
  });

  it("shows one placeholder while a page loads and the drop area of an empty target", () => {
    const { container, rerenderInBoard } = renderInBoard(<BoardColumn {...props({ hasNextPage: true, isFetchingNextPage: true })} />);
    expect(container.querySelectorAll('[data-slot="column-loading"]')).toHaveLength(1);
    rerenderInBoard(<BoardColumn {...props({ cards: [], isCardDragActive: true, isDropTarget: true })} />);
    expect(screen.getByText("Soltar aqui")).toBeInTheDocument();
    rerenderInBoard(<BoardColumn {...props({ isCardDragActive: true, isDropTarget: true, sortedDropLabel: "Data de criação ↓" })} />);
    expect(screen.getByText("Arraste aqui para mover para esta coluna")).toBeInTheDocument();
    expect(screen.getByText("Este quadro está ordenado por Data de criação ↓")).toBeInTheDocument();
  });
});

describe("header", () => {
  it("draws its buttons plainly until pointed at, then with their tooltips and menu, under the same names", async () => {
    renderInBoard(<BoardColumn {...props()} />);
    const names = () => header().getAllByRole("button").map((button) => button.getAttribute("aria-label") ?? button.textContent);
    const plain = names();
    expect(header().getByLabelText("Recolher coluna")).not.toHaveAttribute("data-state");
    await pointAtHeader();
    expect(names()).toEqual(plain);
    await userEvent.hover(header().getByLabelText("Recolher coluna"));
    expect((await screen.findByRole("tooltip")).textContent).toContain("Recolher coluna");
    await userEvent.click(header().getByLabelText("Opções"));
    expect(await screen.findByRole("menuitem", { name: "Ocultar" })).toBeInTheDocument();
  });
});

describe("quick add", () => {
  it("creates at the top from the header button and at the bottom from the Novo button", async () => {
    const onCreateCard = vi.fn();
    renderInBoard(<BoardColumn {...props({ onCreateCard })} />);
    await pointAtHeader();
    await userEvent.click(screen.getByLabelText("Adicionar novo"));
    await userEvent.type(screen.getByLabelText("Digite a tarefa"), "  Primeira  {Enter}");
    await userEvent.click(screen.getByRole("button", { name: "Novo" }));
    await userEvent.type(screen.getByLabelText("Digite a tarefa"), "Última{Enter}");
    expect(onCreateCard.mock.calls.map(([request]) => [request.title, request.top])).toEqual([
      ["Primeira", true],
      ["Última", false],
    ]);
    expect(onCreateCard.mock.calls[0]![0]).toMatchObject({ description: "", pipelineId: 12, environmentId: 7, environmentName: "Vendas", pipelineColor: "#3b82f6", pipelineName: "Em andamento" });
  });

  it("creates nothing for blank text, nor on Escape, and closes the input", async () => {
    const onCreateCard = vi.fn();
    renderInBoard(<BoardColumn {...props({ onCreateCard })} />);
    await userEvent.click(screen.getByRole("button", { name: "Novo" }));
    await userEvent.type(screen.getByLabelText("Digite a tarefa"), "   ");
    fireEvent.blur(screen.getByLabelText("Digite a tarefa"));
    await userEvent.click(screen.getByRole("button", { name: "Novo" }));
    await userEvent.type(screen.getByLabelText("Digite a tarefa"), "algo{Escape}");
    expect(screen.queryByLabelText("Digite a tarefa")).toBeNull();
    expect(onCreateCard).not.toHaveBeenCalled();
  });

  it("offers the Novo button only when the column has no further page", () => {
    renderInBoard(<BoardColumn {...props({ hasNextPage: true })} />);
    expect(screen.queryByRole("button", { name: "Novo" })).toBeNull();
  });
});

describe("column header", () => {
  it("cuts a long name, counts the larger of total and loaded, and sends a rename after typing stops", async () => {
    const rename = vi.fn();
    const writes = { rename, hide: vi.fn(async () => undefined), remove: vi.fn(async () => undefined) };
    const long = { ...column, name: "Aguardando aprovação", total_cards: 2 };
    const { container } = renderInBoard(<BoardColumn {...props({ column: long, writes })} />);
    expect(screen.getByText("Aguardando aprova...")).toBeInTheDocument();
    expect(container.querySelector('[data-slot="column-count"]')).toHaveTextContent("3");
    await userEvent.click(screen.getByText("Aguardando aprova..."));
    // Both keys in one go: a slow machine must not let the pause before the rename fall between them.
    await userEvent.setup({ delay: null }).type(screen.getByLabelText("Nome da coluna"), "!!");
    await waitFor(() => expect(rename).toHaveBeenCalled());
    expect(rename).toHaveBeenCalledTimes(1);
    expect(rename).toHaveBeenCalledWith(long, "Aguardando aprovação!!");
  });

  it("keeps a name being typed when the column's record is rebuilt with its stored name, and takes a new stored name", async () => {
    const writes = { rename: vi.fn(), hide: vi.fn(async () => undefined), remove: vi.fn(async () => undefined) };
    const { rerenderInBoard } = renderInBoard(<BoardColumn {...props({ writes })} />);
    await userEvent.click(screen.getByText("Em andamento"));
    await userEvent.setup({ delay: null }).type(screen.getByLabelText("Nome da coluna"), "!!");
    rerenderInBoard(<BoardColumn {...props({ writes, column: { ...column, total_cards: 31 } })} />);
    expect(screen.getByLabelText("Nome da coluna")).toHaveValue("Em andamento!!");
    rerenderInBoard(<BoardColumn {...props({ writes, column: { ...column, name: "Feito" } })} />);
    expect(screen.getByLabelText("Nome da coluna")).toHaveValue("Feito");
  });

  it.each<[string, boolean, boolean]>([
    ["complete_access", true, true],
    ["edit", true, false],
    ["comment", false, false],
  ])("role %s: add buttons %s, options %s", (role, add, options) => {
    renderInBoard(<BoardColumn {...props()} />, { environment: testEnvironment({}, role) });
    expect(screen.queryByLabelText("Adicionar novo") !== null).toBe(add);
    expect(screen.queryByRole("button", { name: "Novo" }) !== null).toBe(add);
    expect(header().queryByLabelText("Opções") !== null).toBe(options);
    expect(screen.getByText("Em andamento").closest("button")!.disabled).toBe(!options);
  });

  it("hides the column through its writes and tells so", async () => {
    const writes = { rename: vi.fn(), hide: vi.fn(async () => undefined), remove: vi.fn(async () => undefined) };
    renderInBoard(<BoardColumn {...props({ writes })} />);
    await pointAtHeader();
    await userEvent.click(header().getByLabelText("Opções"));
    await userEvent.click(await screen.findByRole("menuitem", { name: "Ocultar" }));
    expect(writes.hide).toHaveBeenCalledWith(column);
  });

  it("keeps the delete dialog open when the delete fails and closes it when it succeeds", async () => {
    const remove = vi.fn().mockRejectedValueOnce(new Error("no")).mockResolvedValueOnce(undefined);
    renderInBoard(<BoardColumn {...props({ writes: { rename: vi.fn(), hide: vi.fn(), remove } })} />);
    await pointAtHeader();
    await userEvent.click(header().getByLabelText("Opções"));
    await userEvent.click(await screen.findByRole("menuitem", { name: "Excluir" }));
    const dialog = await screen.findByRole("alertdialog");
    const confirm = () => userEvent.click(screen.getAllByRole("button").find((b) => dialog.contains(b) && /excluir|confirmar/i.test(b.textContent ?? ""))!);
    await confirm();
    await waitFor(() => expect(remove).toHaveBeenCalledTimes(1));
    expect(screen.getByRole("alertdialog")).toBeInTheDocument();
    await confirm();
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
  });

  it("draws nothing for a hidden column", () => {
    const { container } = renderInBoard(<BoardColumn {...props({ column: { ...column, hide: 1 } })} />);
    expect(container.querySelector('[data-slot="board-column"]')).toBeNull();
  });
});

describe("collapsed form", () => {
  it("shows the mark, the count and the name, and expands on click, Enter or Space but not during a drag", async () => {
    const onToggleCollapsed = vi.fn();
    const { container, rerenderInBoard } = renderInBoard(<BoardColumn {...props({ collapsed: true, cards: [], onToggleCollapsed })} />);
    const collapsed = container.querySelector<HTMLElement>('[data-collapsed="true"]')!;
    expect(collapsed).toHaveClass("w-[35px]");
    expect(collapsed).toHaveTextContent("30");
    expect(collapsed).toHaveTextContent("Em andamento");
    expect(container.querySelector('[data-slot="card-tile"]')).toBeNull();
    await userEvent.click(collapsed);
    fireEvent.keyDown(collapsed, { key: "Enter" });
    fireEvent.keyDown(collapsed, { key: " " });
    expect(onToggleCollapsed).toHaveBeenCalledTimes(3);
    rerenderInBoard(<BoardColumn {...props({ collapsed: true, cards: [], onToggleCollapsed, isCardDragActive: true })} />);
    await userEvent.click(container.querySelector<HTMLElement>('[data-collapsed="true"]')!);
    expect(onToggleCollapsed).toHaveBeenCalledTimes(3);
  });

  it("is a drop target and a dragged column", () => {
    const dropZoneRef = vi.fn();
    const setNodeRef = vi.fn();
    renderInBoard(<BoardColumn {...props({ collapsed: true, dropZoneRef, columnDrag: { setNodeRef } })} />);
    expect(dropZoneRef).toHaveBeenCalledWith(expect.any(HTMLElement));
    expect(setNodeRef).toHaveBeenCalledWith(expect.any(HTMLElement));
  });
});

describe("new column", () => {
  it.each([
    ["", "#2563eb", "Digite o nome da coluna!"],
    ["Revisão", null, "Selecione uma cor ou um emoji!"],
  ])("refuses name %j with colour %j: %s", async (name, color, message) => {
    const { toast } = await import("../../core/ui");
    const error = vi.spyOn(toast, "error").mockImplementation(() => "");
    const queue = vi.spyOn((await import("../columns/page-pipelines")).pipelineStore.pipelineQueue, "queueCreatePipeline");
    renderInBoard(<NewColumnButton />);
    await userEvent.click(screen.getByRole("button", { name: "Nova Coluna" }));
    if (name) await userEvent.type(screen.getByPlaceholderText("Nome da coluna.."), name);
    if (color) await userEvent.click(screen.getByRole("radio", { name: "Blue" }));
    await userEvent.click(screen.getByRole("button", { name: "Salvar" }));
    expect(error).toHaveBeenCalledWith(message);
    expect(queue).not.toHaveBeenCalled();
  });

  it("is offered from role complete_access only", () => {
    renderInBoard(<NewColumnButton />, { environment: testEnvironment({}, "edit") });
    expect(screen.queryByRole("button", { name: "Nova Coluna" })).toBeNull();
  });
});

describe("new column creation", () => {
  const boardKey = ["environment-board", 7, 1, 8, "", "asc", "sort", null, null, null];

  async function create(outcome: "ok" | "refused") {
    const { pipelineStore } = await import("../columns/page-pipelines");
    const { toast } = await import("../../core/ui");
    const toasts = { success: vi.spyOn(toast, "success").mockImplementation(() => ""), error: vi.spyOn(toast, "error").mockImplementation(() => "") };
    const queue = vi.spyOn(pipelineStore.pipelineQueue, "queueCreatePipeline");
    let finish: (value: unknown) => void = () => undefined;
    let refuse: (error: unknown) => void = () => undefined;
    queue.mockImplementation(() => new Promise((resolve, reject) => ((finish = resolve), (refuse = reject))));
    const onCreated = vi.fn();
    const { kit } = renderInBoard(<NewColumnButton onCreated={onCreated} />);
    kit.client.setQueryData(boardKey, { pipelines: [{ id: 1, name: "A", sort: 0 }] });
    await userEvent.click(screen.getByRole("button", { name: "Nova Coluna" }));
    await userEvent.type(screen.getByPlaceholderText("Nome da coluna.."), "Revisão");
    await userEvent.click(screen.getByRole("radio", { name: "Blue" }));
    await userEvent.click(screen.getByRole("button", { name: "Salvar" }));
    await waitFor(() => expect(queue).toHaveBeenCalled());
    const pipelines = () => (kit.client.getQueryData(boardKey) as { pipelines: Record<string, unknown>[] }).pipelines;
    expect(pipelines().map((p) => [p.name, p.is_optimistic ?? false])).toEqual([
      ["A", false],
      ["Revisão", true],
    ]);
    const [name, , environmentId, color, hide, emoji] = queue.mock.calls[0]!;
    expect([name, environmentId, color, hide, emoji]).toEqual(["Revisão", 7, "#2563eb", 0, null]);
    if (outcome === "ok") finish({ pipeline: { id: 77, sort: 5 } });
    else refuse(new Error("no"));
    return { pipelines, toasts, onCreated };
  }

  it("puts the column on the cached boards at once and gives it the service id", async () => {
    const { pipelines, toasts, onCreated } = await create("ok");
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Coluna cadastrada com sucesso!"));
    expect(pipelines()[1]).toMatchObject({ id: 77, sort: 5, is_optimistic: false, name: "Revisão" });
    expect(onCreated).toHaveBeenCalledWith(77, expect.any(Number));
  });

  it("takes the column off again when the creation is refused", async () => {
    const { pipelines, toasts } = await create("refused");
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Erro ao criar coluna."));
    expect(pipelines().map((p) => p.name)).toEqual(["A"]);
  });
});
