import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, useLocation } from "react-router";
import { describe, expect, it, vi } from "vitest";
import { API, http, HttpResponse, serviceForSuite } from "../testkit/card-world";
import { useDueDateCascade } from "./useDueDateCascade";
import { PendingItemsDialog } from "../status/PendingItemsDialog";
import { pendingItemsOf } from "../status/pending-items";

const service = serviceForSuite();

const items = (n: number, prefix: string) => Array.from({ length: n }, (_, i) => ({ id: i + 1, title: `${prefix} ${i + 1}`, priority: i === 0 ? "Alta" : null, responsibles: [{ name: "Ana" }, { name: "Bia" }], depth: i === 1 ? 1 : 0 }));
const pending = pendingItemsOf({
  subtasks: { data: items(2, "Sub"), total: 2, page: 1, per_page: 20, has_more: false },
  checklists: { data: items(5, "Item"), total: 5, page: 1, per_page: 20, has_more: false },
});

function Where() {
  return <output data-testid="where">{useLocation().search}</output>;
}

describe("the pending-items dialog", () => {
  it("shows both groups, three checklist items with Ver todos, and completes everything", async () => {
    service.use(http.post(`${API}/card/42/finish-all-pending`, () => HttpResponse.json({ message: "7 itens concluídos.", seq: 3 })));
    const onOpenChange = vi.fn();
    const onConcluded = vi.fn();
    render(
      <MemoryRouter>
        <PendingItemsDialog open onOpenChange={onOpenChange} cardId={42} cardUuid="u-42" pending={pending} onConcluded={onConcluded} />
      </MemoryRouter>,
    );
    expect(screen.getByText("Subtarefas (2)")).toBeTruthy();
    expect(screen.getByText("Checklists (5)")).toBeTruthy();
    expect(screen.getAllByText(/^Item \d$/).map((e) => e.textContent)).toEqual(["Item 1", "Item 2", "Item 3"]);
    expect(screen.getAllByText("Ver todos")).toHaveLength(1);
    expect(screen.getAllByText("Ana, Bia").length).toBeGreaterThan(0);
    expect(screen.getByText("Sub 2").closest("li")!.style.paddingLeft).toBe("28px");

    await userEvent.click(screen.getByRole("button", { name: "Concluir todas as pendentes" }));
    await waitFor(() => expect(onConcluded).toHaveBeenCalledTimes(1));
    expect(onOpenChange).toHaveBeenCalledWith(false);
    expect(service.sent.map((r) => [r.method, r.path])).toEqual([["POST", "/card/42/finish-all-pending"]]);
  });

  it("Ver todos opens the card's checklists in the address; a refused conclusion keeps the dialog", async () => {
    service.use(http.post(`${API}/card/42/finish-all-pending`, () => HttpResponse.json({ message: "proibido" }, { status: 403 })));
    const onOpenChange = vi.fn();
    const onConcluded = vi.fn();
    render(
      <MemoryRouter initialEntries={["/c/1/e/2?x=1"]}>
        <PendingItemsDialog open onOpenChange={onOpenChange} cardId={42} cardUuid="u-42" pending={pending} onConcluded={onConcluded} />
        <Where />
      </MemoryRouter>,
    );
    await userEvent.click(screen.getByRole("button", { name: "Concluir todas as pendentes" }));
    await waitFor(() => expect(service.sent).toHaveLength(1));
    await waitFor(() => expect(screen.getByRole("button", { name: "Concluir todas as pendentes" })).toHaveProperty("disabled", false));
    expect(onConcluded).not.toHaveBeenCalled();
    expect(onOpenChange).not.toHaveBeenCalled();

    await userEvent.click(screen.getByText("Ver todos"));
    expect(new URLSearchParams(screen.getByTestId("where").textContent!).toString()).toBe("x=1&tab=checklists&open_task=u-42");
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });
});

function CascadeCaller({ write }: { write: (extra: object) => Promise<unknown> }) {
  const { cascadeDialog, withCascade } = useDueDateCascade();
  return (
    <>
      <button onClick={() => void withCascade(write).catch(() => undefined)}>salvar</button>
      {cascadeDialog}
    </>
  );
}

describe("the cascade question", () => {
  it("lists eight of eleven later subtasks with the count of the rest, and Puxar junto sends again with them", async () => {
    const subtasks = Array.from({ length: 11 }, (_, i) => ({ id: i + 1, uuid: `s${i}`, title: i === 0 ? "" : `Sub ${i + 1}`, due_date: "2026-03-25 10:00:00" }));
    const conflict = Object.assign(new Error("409"), { response: { status: 409, data: { data: { subtasks } } } });
    const write = vi.fn(async (extra: object) => {
      if (!("cascade_subtasks" in extra)) throw conflict;
      return { ok: true };
    });
    render(<CascadeCaller write={write} />);
    await userEvent.click(screen.getByText("salvar"));
    expect(await screen.findByText("Subtarefas vencem depois do novo prazo")).toBeTruthy();
    expect(screen.getByText("#1")).toBeTruthy();
    expect(screen.getAllByText("25/03/2026 10:00")).toHaveLength(8);
    expect(screen.getByText("e mais 3")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Puxar junto" }));
    await waitFor(() => expect(write).toHaveBeenLastCalledWith({ cascade_subtasks: true }));
    expect(write).toHaveBeenCalledTimes(2);
  });
});
