import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { AuthContext, authValueFor, type User } from "../../auth";
import { EnvironmentContext, type Environment, type EnvironmentContextValue } from "../../environments";
import { toast } from "../../core/ui/toast";
import { EnterpriseContext, type EnterpriseContextValue } from "../../companies";
import { TaskDetailsContext, type TaskDetailsValue } from "../task-context/task-details-context";
import { LegacyUiStateProvider } from "./legacy-ui-state";

const mutateAsync = vi.fn();
vi.mock("./use-create-card", () => ({ useCreateCard: () => ({ mutateAsync }) }));
const PARENT = { id: 40, uuid: "p0p0p0p0-0000-4000-8000-000000000040", title: "Tarefa pai", card_pivots: [{ environment_id: 12 }] };
const HERE = { id: 44, uuid: "p0p0p0p0-0000-4000-8000-000000000044", title: "Tarefa do quadro", card_pivots: [{ environment_id: 9 }] };
vi.mock("../card-api", async (original) => ({
  ...(await original<typeof import("../card-api")>()),
  fetchAllCards: vi.fn(async () => ({ card: { data: [PARENT, PARENT, HERE], next_page_url: null, current_page: 1 } })),
}));
const createPrivateTask = vi.fn();
vi.mock("./private-task", async (original) => ({ ...(await original<typeof import("./private-task")>()), createPrivateTask }));
const saveRule = vi.fn();
vi.mock("../recurrence/recurrence-api", async (original) => ({
  ...(await original<typeof import("../recurrence/recurrence-api")>()),
  useSaveRecurrence: () => ({ mutate: saveRule, isPending: false }),
}));
const { CreateTaskModal } = await import("./CreateTaskModal");
type CreateTaskModalProps = import("./CreateTaskModal").CreateTaskModalProps;


const ENV = "e0e0e0e0-0000-4000-8000-000000000000";
const environment = { id: 9, uuid: ENV, name: "Produto", card_painel_size: "sidebar", annex_grid_size: null } as Environment;

function renderDialog(online = true, at = `/c/co/e/${ENV}/k`, props: Partial<CreateTaskModalProps> = {}) {
  Object.defineProperty(navigator, "onLine", { value: online, configurable: true });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
  client.setQueryData(["environments-by-permission", "edit_content"], [
    { id: 9, uuid: ENV, name: "Produto", pipelines: [{ id: 51, name: "Backlog", color: "#00f" }, { id: 52, name: "Feito" }] },
  ]);
  client.setQueryData(["environment-members", "9"], [
    { id: 8, name: "bruno reis", email: "b@x.test" },
    { id: 11, name: "carla dias", email: "c@x.test" },
  ]);
  client.setQueryData(["environment-members", "12"], []);
  client.setQueryData(["enterprise-members", 3, "picker"], [{ id: 8, name: "bruno reis", email: "b@x.test" }]);
  const openTask = vi.fn();
  const onClose = vi.fn();
  const details = { openTask } as unknown as TaskDetailsValue;
  const env = { environment, setEnvironment: vi.fn(), isRouteEnvironmentResolving: false } as unknown as EnvironmentContextValue;
  render(
    <MemoryRouter initialEntries={[at]}>
      <QueryClientProvider client={client}>
        <AuthContext.Provider value={authValueFor({ id: 7, name: "Ana", email: "ana@x.test", email_verified_at: "2026-01-01" } as User)}>
          <EnvironmentContext.Provider value={env}>
            <TaskDetailsContext.Provider value={details}>
              <LegacyUiStateProvider>
                <EnterpriseContext.Provider value={{ enterprise: { id: 3, uuid: "co" } } as unknown as EnterpriseContextValue}>
                  <CreateTaskModal isOpen onClose={onClose} {...props} />
                </EnterpriseContext.Provider>
              </LegacyUiStateProvider>
            </TaskDetailsContext.Provider>
          </EnvironmentContext.Provider>
        </AuthContext.Provider>
      </QueryClientProvider>
    </MemoryRouter>,
  );
  return { openTask, onClose };
}

beforeEach(() => {
  mutateAsync.mockReset();
  saveRule.mockReset();
  createPrivateTask.mockReset();
});
afterEach(() => vi.restoreAllMocks());

describe("the creation dialog", () => {
  it("aims at the current environment's first column and stays disabled until a title is typed", async () => {
    renderDialog();
    expect(screen.getByText("Produto")).toBeTruthy();
    await waitFor(() => expect(screen.getByRole("combobox", { name: "Pipeline" }).textContent).toContain("Backlog"));
    expect((screen.getByRole("button", { name: "Criar e abrir" }) as HTMLButtonElement).disabled).toBe(true);
    await userEvent.type(screen.getByRole("textbox", { name: "Nome da tarefa" }), "   ");
    expect((screen.getByRole("button", { name: "Criar" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("Criar e abrir creates at the top with no due date, then opens the new card by its uuid", async () => {
    const success = vi.spyOn(toast, "success");
    const { openTask, onClose } = renderDialog();
    let answer!: (v: unknown) => void;
    mutateAsync.mockReturnValue(new Promise((r) => (answer = r)));
    await userEvent.type(screen.getByRole("textbox", { name: "Nome da tarefa" }), " Nova tarefa ");
    await userEvent.click(screen.getByRole("button", { name: "Criar e abrir" }));

    expect(mutateAsync).toHaveBeenCalledTimes(1);
    const request = mutateAsync.mock.calls[0]![0];
    expect(request).toMatchObject({ nameTask: "Nova tarefa", pipeline_id_selected: 51, environment_id: 9, top: true, due_date: null, user_id: 7, environmentName: "Produto", pipelineMeta: { name: "Backlog", color: "#00f" } });
    expect(request).not.toHaveProperty("date_conclusion");
    await waitFor(() => expect(screen.getByText("Salvando...")).toBeTruthy());
    expect(openTask).not.toHaveBeenCalled();

    answer({ card: { id: 300, uuid: request.cardUuid }, card_id: 300 });
    await waitFor(() => expect(openTask).toHaveBeenCalledWith(request.cardUuid, "Nova tarefa"));
    expect(success).toHaveBeenCalledWith("Tarefa criada com sucesso!");
    expect(onClose).toHaveBeenCalled();
  });

  it("a refused create says so, closes and opens nothing", async () => {
    const error = vi.spyOn(toast, "error");
    const { openTask, onClose } = renderDialog();
    mutateAsync.mockRejectedValue(new Error("refused"));
    await userEvent.type(screen.getByRole("textbox", { name: "Nome da tarefa" }), "X");
    await userEvent.click(screen.getByRole("button", { name: "Criar e abrir" }));
    await waitFor(() => expect(error).toHaveBeenCalledWith("Erro ao criar tarefa"));
    expect(onClose).toHaveBeenCalled();
    expect(openTask).not.toHaveBeenCalled();
  });

  it("offline the dialog closes and opens the card at once, without waiting for the service", async () => {
    const { openTask, onClose } = renderDialog(false);
    mutateAsync.mockReturnValue(new Promise(() => {}));
    await userEvent.type(screen.getByRole("textbox", { name: "Nome da tarefa" }), "Sem rede");
    await userEvent.click(screen.getByRole("button", { name: "Criar e abrir" }));
    await waitFor(() => expect(openTask).toHaveBeenCalledWith(mutateAsync.mock.calls[0]![0].cardUuid, "Sem rede"));
    expect(onClose).toHaveBeenCalled();
  });

  it("off environments a task chosen in the picker gets the new card as a subtask in no column", async () => {
    const { openTask } = renderDialog(true, "/c/co/my-tasks/list");
    mutateAsync.mockResolvedValue({ card: { id: 41 } });
    await userEvent.click(screen.getByRole("combobox", { name: "Selecione para onde você quer mover" }));
    const options = await screen.findAllByRole("option", { name: "Tarefa pai" });
    expect(options).toHaveLength(1); // the same card on two pages shows once
    await userEvent.click(options[0]!);
    await userEvent.type(screen.getByRole("textbox", { name: "Nome da tarefa" }), "Filha");
    expect(screen.queryByRole("button", { name: "Criar e abrir" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Adicionar Subtarefa" }));
    await waitFor(() => expect(mutateAsync).toHaveBeenCalledTimes(1));
    const request = mutateAsync.mock.calls[0]![0];
    expect(request).toMatchObject({ nameTask: "Filha", parent_card_id: 40, environment_id: 12, top: true });
    expect(request.pipeline_id_selected).toBeUndefined();
    expect(openTask).not.toHaveBeenCalled();
  });

  it("sends the responsible people chosen and saves the recurrence chosen on the new card", async () => {
    renderDialog();
    mutateAsync.mockResolvedValue({ card: { id: 300 }, card_id: 300 });
    await userEvent.type(screen.getByRole("textbox", { name: "Nome da tarefa" }), "Relatório");
    await userEvent.click(screen.getByRole("button", { name: "Responsáveis" }));
    await userEvent.click(await screen.findByRole("option", { name: /Bruno reis/i }));
    await userEvent.click(screen.getByRole("option", { name: /Carla dias/i }));
    await userEvent.keyboard("{Escape}");
    expect(screen.getByRole("button", { name: "Responsáveis" }).textContent).toBe("Bruno reis, Carla dias");

    await userEvent.click(screen.getByRole("button", { name: "Recorrência" }));
    await userEvent.click(await screen.findByRole("button", { name: "Salvar" }));
    // the creation dialog stayed open under the recurrence dialog
    await userEvent.click(screen.getByRole("button", { name: "Criar" }));
    await waitFor(() => expect(saveRule).toHaveBeenCalledTimes(1));
    expect(mutateAsync.mock.calls[0]![0].responsables).toEqual([8, 11]);
    expect(saveRule.mock.calls[0]![0]).toMatchObject({ card_type: "card", card_id: 300, frequency: "weekly", week_days: [1], time: "09:00", environment_id: 9, pipeline_id: 51 });
  });

  it("in calendar mode makes a subtask of a task of the current environment", async () => {
    renderDialog(true, "/c/co/calendar", { mode: "calendarEnvironment" });
    mutateAsync.mockResolvedValue({ card: { id: 45 } });
    await userEvent.click(screen.getByRole("radio", { name: "Subtarefa" }));
    await userEvent.click(screen.getByRole("combobox", { name: "Selecionar tarefa" }));
    await userEvent.click(await screen.findByRole("option", { name: "Tarefa do quadro" }));
    expect(screen.queryByRole("option", { name: "Tarefa pai" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Recorrência" })).toBeNull();
    await userEvent.type(screen.getByRole("textbox", { name: "Nome da tarefa" }), "Filha");
    await userEvent.click(screen.getByRole("button", { name: "Adicionar Subtarefa" }));
    await waitFor(() => expect(mutateAsync).toHaveBeenCalledTimes(1));
    expect(mutateAsync.mock.calls[0]![0]).toMatchObject({ nameTask: "Filha", parent_card_id: 44, environment_id: 9 });
  });

  it("off environments makes a private task, for the person chosen with the role chosen", async () => {
    const { openTask } = renderDialog(true, "/c/co/my-tasks/list");
    createPrivateTask.mockResolvedValue({ id: 70, uuid: "u-70" });
    expect(screen.getByRole("combobox", { name: "Selecione para onde você quer mover" }).textContent).toBe("Privado para você");
    await userEvent.type(screen.getByRole("textbox", { name: "Nome da tarefa" }), "Só minha");
    await userEvent.click(screen.getByRole("button", { name: "Responsáveis" }));
    await userEvent.click(await screen.findByRole("option", { name: /Bruno reis/i }));
    await userEvent.click(await screen.findByRole("button", { name: /Confirmar|Salvar|Adicionar/ }));
    await userEvent.click(screen.getByRole("button", { name: "Criar e abrir" }));
    await waitFor(() => expect(openTask).toHaveBeenCalledWith("u-70", "Só minha"));
    expect(createPrivateTask).toHaveBeenCalledWith(expect.objectContaining({ title: "Só minha", enterpriseId: 3, userId: 7, person: { id: 8, role: "view" } }));
  });

  it("a refused private task says it could not create a card and keeps the dialog open", async () => {
    const error = vi.spyOn(toast, "error");
    const { onClose } = renderDialog(true, "/c/co/my-tasks/list");
    createPrivateTask.mockRejectedValue(new Error("refused"));
    await userEvent.type(screen.getByRole("textbox", { name: "Nome da tarefa" }), "Só minha");
    await userEvent.click(screen.getByRole("button", { name: "Criar" }));
    await waitFor(() => expect(error).toHaveBeenCalledWith("Não foi possível criar um card"));
    expect(onClose).not.toHaveBeenCalled();
  });
});
