import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import type { ReactNode } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { toast } from "../../core/ui";
import { EnvironmentContext, type EnvironmentContextValue } from "../../environments";
import { DateModalButton } from "./DateModalButton";
import { takeFromMultiMap } from "../status/pending-queue";
import { TaskStatusControl } from "../status/TaskStatusControl";

afterEach(() => vi.restoreAllMocks());

// jsdom has no layout and no ResizeObserver, which the popover uses to measure its content
beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
});

function withRole(role: string, children: ReactNode) {
  const value = { environment: { id: 1, uuid: "e", user_permission: { role_environment: role } } } as unknown as EnvironmentContextValue;
  return (
    <QueryClientProvider client={new QueryClient()}>
      <MemoryRouter>
        <EnvironmentContext.Provider value={value}>{children}</EnvironmentContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>
  );
}

describe("the status control", () => {
  it("offers the three states with the current one marked, and a caller's own routine gets the change without a toast", async () => {
    const success = vi.spyOn(toast, "success");
    const onMutateStatus = vi.fn(async () => ({ ok: true }));
    const progress = "2026-03-10 09:00:00";
    render(withRole("edit", <TaskStatusControl item_id={42} item_uuid="u" statusProgress={progress} onMutateStatus={onMutateStatus} />));
    await userEvent.click(screen.getByRole("button", { name: "Em progresso" }));
    const entries = screen.getAllByRole("menuitem");
    expect(entries.map((e) => e.textContent)).toEqual(["Pendente", "Em progresso", "Concluída"]);
    expect(entries[1]!.querySelector("svg.lucide-check")).not.toBeNull();
    await userEvent.click(entries[1]!);
    await waitFor(() => expect(onMutateStatus).toHaveBeenCalledTimes(1));
    const change = (onMutateStatus.mock.calls[0] as unknown as [{ prevProgress: string; nextProgress: string; nextStatus: null }])[0];
    expect(change).toMatchObject({ id: 42, prevStatus: null, prevProgress: progress, nextStatus: null });
    expect(change.nextProgress).toMatch(/^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/);
    expect(change.nextProgress).not.toBe(progress);
    expect(success).not.toHaveBeenCalled();
  });

  it("opens the pending-items dialog when the caller's routine is refused for open items", async () => {
    const refusal = { response: { status: 422, data: { error: "pending_items", pending: { checklists: { data: [{ id: 9, title: "Item aberto", depth: 0 }], total: 1 } } } } };
    render(withRole("edit", <TaskStatusControl item_id={42} onMutateStatus={() => Promise.reject(refusal)} />));
    await userEvent.click(screen.getByRole("button", { name: "Pendente" }));
    await userEvent.click(screen.getByRole("menuitem", { name: "Concluída" }));
    const dialog = await screen.findByRole("dialog", { name: "Existem pendências nesta tarefa" });
    expect(within(dialog).getByText("Item aberto")).toBeTruthy();
    expect(within(dialog).queryByText(/Subtarefas/)).toBeNull();
  });

  it("is inert below the edit role and when disabled", () => {
    const { unmount } = render(withRole("view", <TaskStatusControl item_id={42} status="2026-03-10 09:00:00" />));
    expect(screen.getByRole("button", { name: "Concluída" })).toHaveProperty("disabled", true);
    unmount();
    render(withRole("owner", <TaskStatusControl item_id={42} disabled variant="tag" />));
    expect(screen.getByRole("button", { name: "Pendente" })).toHaveProperty("disabled", true);
  });
});

describe("the due-date button", () => {
  const pad = (n: number) => String(n).padStart(2, "0");
  const today = new Date();
  const dayText = `${today.getFullYear()}-${pad(today.getMonth() + 1)}-${pad(today.getDate())}`;

  it("labels today's time and, for a card being created, keeps the new date in its queue", async () => {
    const temporary = 1718200000000.75;
    vi.spyOn(toast, "success");
    render(withRole("edit", <DateModalButton cardId={temporary} date={`${dayText} 23:59:00`} />));
    const trigger = screen.getByRole("button", { name: "Hoje 23:59" });
    expect(trigger.className).toContain("text-green-600");
    await userEvent.click(trigger);
    const hours = await screen.findByRole("textbox", { name: "Horas" });
    await userEvent.clear(hours);
    await userEvent.type(hours, "7");
    await userEvent.tab();
    await waitFor(() => expect(takeFromMultiMap(temporary)).toEqual([{ type: "dueDate", dueDate: `${dayText} 07:59:00` }]));
    expect(toast.success).toHaveBeenCalledWith("Sucesso ao editar data");
  });

  it("hands the formatted date to its caller's save, and typing 30 hours changes nothing", async () => {
    const onSave = vi.fn(async () => undefined);
    render(withRole("edit", <DateModalButton cardId={42} date={`${dayText} 23:00:00`} onSave={onSave} />));
    await userEvent.click(screen.getByRole("button", { name: "Hoje 23:00" }));
    const hours = await screen.findByRole("textbox", { name: "Horas" });
    await userEvent.clear(hours);
    await userEvent.type(hours, "30");
    await userEvent.tab();
    expect(onSave).not.toHaveBeenCalled();
    const minutes = screen.getByRole("textbox", { name: "Minutos" });
    await userEvent.clear(minutes);
    await userEvent.type(minutes, "45");
    await waitFor(() => expect(onSave).toHaveBeenCalledWith(`${dayText} 23:45:00`));
  });
});
