import "fake-indexeddb/auto";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { AuthContext, authValueFor } from "../../auth";
import { EnterpriseContext, type EnterpriseContextValue } from "../../companies";
import { queryClient } from "../../core/query";
import { toast } from "../../core/ui/toast";
import type { Environment } from "../environment";
import { EnvironmentContext, type EnvironmentContextValue } from "../environment-context";
import { DeleteEnvironmentConfirm } from "./DeleteEnvironmentDialog";
import { EnvironmentDialogsHost } from "./EnvironmentDialogsHost";
import { closeEnvironmentCreation } from "./environment-dialogs";

const C = "cccccccc-cccc-4ccc-8ccc-cccccccccccc";
const created: Array<Record<string, unknown>> = [];
const columns: Array<Record<string, unknown>> = [];
let deleteStatus = 403;
const server = setupServer(
  http.get("*/api/folder", () => HttpResponse.json({ folders: [], environments: [], favorite_environments: [], sidebar_style: {} })),
  http.get("*/api/environment/:id/shared-cards-preview", () => HttpResponse.json({ total: 0, destination_environments: [], custom_fields: { total: 0 }, cards: [] })),
  http.delete("*/api/environment/:id", () =>
    deleteStatus === 200 ? HttpResponse.json({ message: "ok" }) : HttpResponse.json({ message: "último ambiente" }, { status: deleteStatus }),
  ),
  http.post("*/api/environment", async ({ request }) => {
    created.push((await request.json()) as Record<string, unknown>);
    return HttpResponse.json({ environment: { id: 40, uuid: "dddddddd-dddd-4ddd-8ddd-dddddddddddd", name: "Substituto" } });
  }),
  http.post("*/api/pipeline", async ({ request }) => {
    const body = (await request.json()) as Record<string, unknown>;
    columns.push(body);
    return HttpResponse.json({ pipeline: { id: columns.length, uuid: body.uuid, name: body.name, sort: columns.length - 1 }, seq: 1 }, { status: 201 });
  }),
  http.post("*/api/view-pipeline-user", () => HttpResponse.json({})),
);

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  server.resetHandlers();
  created.length = 0;
  columns.length = 0;
  queryClient.clear();
  act(() => closeEnvironmentCreation());
});
afterAll(() => server.close());

const user = { id: 7, name: "Ana", email: "ana@demo.vorn.test", email_verified_at: "2026-01-01" } as never;
const company = { enterprise: { id: 5, uuid: C, name: "Demo" } } as unknown as EnterpriseContextValue;
const environment = { id: 9, uuid: "eeeeeeee-eeee-4eee-8eee-eeeeeeeeeeee", name: "Único", card_painel_size: "sidebar", annex_grid_size: null } as Environment;
const environmentContext = { environment, setEnvironment: vi.fn(), refreshEnvironment: vi.fn() } as unknown as EnvironmentContextValue;

function start() {
  const onOpenChange = vi.fn();
  render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={[`/c/${C}/e/${environment.uuid}/k`]}>
        <AuthContext.Provider value={authValueFor(user)}>
          <EnterpriseContext.Provider value={company}>
            <EnvironmentContext.Provider value={environmentContext}>
              <DeleteEnvironmentConfirm environment={environment} open onOpenChange={onOpenChange} />
              <EnvironmentDialogsHost />
            </EnvironmentContext.Provider>
          </EnterpriseContext.Provider>
        </AuthContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return onOpenChange;
}

describe("deleting the company's last environment", () => {
  it("opens its replacement without the folder choice, with the warning, and the new one names the old", async () => {
    deleteStatus = 403;
    const onOpenChange = start();
    await userEvent.click(await screen.findByRole("button", { name: "Excluir" }));
    await waitFor(() => expect(onOpenChange).toHaveBeenCalledWith(false));
    expect(await screen.findByText(/pois ele não pode ser excluído sem que haja pelo menos um ativo/)).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Nova pasta" })).toBeNull();

    await userEvent.type(screen.getByLabelText("Nome do ambiente"), "Substituto");
    await userEvent.click(screen.getByRole("button", { name: "Cadastrar" }));
    await waitFor(() => expect(columns).toHaveLength(3));
    expect(created).toEqual([expect.objectContaining({ name: "Substituto", old_environment_id: 9, enterprise_id: 5, user_id: 7, lead: true })]);
    expect(columns.map((c) => c.name)).toEqual(["Pendentes", "Em progresso", "Concluída"]);
  });

  it("any other refusal only tells that something went wrong", async () => {
    deleteStatus = 500;
    const error = vi.spyOn(toast, "error").mockImplementation(() => "");
    start();
    await userEvent.click(await screen.findByRole("button", { name: "Excluir" }));
    await waitFor(() => expect(error).toHaveBeenCalledWith("Ocorreu um erro inesperado"));
    expect(screen.queryByText(/pois ele não pode ser excluído/)).toBeNull();
    error.mockRestore();
  });
});
