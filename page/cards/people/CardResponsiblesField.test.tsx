import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { EnterpriseContext } from "../../companies";
import { EnvironmentContext } from "../../environments";
import { cardStore } from "../page-cards";
import { CardResponsiblesField } from "./CardResponsiblesField";

const roleChanges: unknown[] = [];
const person = (id: number, name: string) => ({ user: { id, name, email: `${id}@x.test` } });
const server = setupServer(
  http.get("*/api/enterprise/all-users/1", () => HttpResponse.json({ users: [person(8, "Ana Lima"), person(9, "Bruno Reis")] })),
  http.get("*/api/permission-environment/see-permissions/3", () => HttpResponse.json([{ id: 1, role_environment: "edit", ...person(8, "Ana Lima") }])),
  http.patch("*/api/responsablecard/42/user/9", async ({ request }) => {
    roleChanges.push(await request.json());
    return HttpResponse.json({});
  }),
);
beforeAll(() => server.listen({ onUnhandledRequest: "bypass" }));
afterEach(() => {
  server.resetHandlers();
  roleChanges.length = 0;
  vi.restoreAllMocks();
});
afterAll(() => server.close());

function renderField(props: { isPrivate: boolean; list: unknown[]; role?: string }) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const written = vi.spyOn(cardStore.writes, "write").mockImplementation(async (input) => (input.place?.(), { action: {} as never, answer: Promise.resolve({}) }));
  const queued = { sent: () => written.mock.calls.map(([input]) => [input.card, input.send]) };
  const environment = { environment: { id: 3, user_permission: { role_environment: props.role ?? "edit" } } } as never;
  render(
    <QueryClientProvider client={client}>
      <EnterpriseContext.Provider value={{ enterprise: { id: 1 } } as never}>
        <EnvironmentContext.Provider value={environment}>
          <CardResponsiblesField card_id={42} card_uuid="u-42" listResponsable={props.list as never} isPrivate={props.isPrivate} />
        </EnvironmentContext.Provider>
      </EnterpriseContext.Provider>
    </QueryClientProvider>,
  );
  return { queued };
}

const openPicker = async () => userEvent.click(screen.getAllByRole("button")[0]!);

describe("the task-details responsible field", () => {
  it("on a task that is not private adds through the card's outbox chain, by uuid and without a role", async () => {
    const { queued } = renderField({ isPrivate: false, list: [] });
    await openPicker();
    await userEvent.click(await screen.findByRole("option", { name: /Ana lima/i }));
    await waitFor(() => expect(queued.sent()).toEqual([[{ uuid: "u-42" }, { op: "responsable-add", cardId: "u-42", userId: 8, enterpriseId: 1 }]]));
    expect(await screen.findByText("Ana Lima")).toBeTruthy();
  });

  it("on a private task asks for the role first, with view chosen, and adds with the role picked", async () => {
    const { queued } = renderField({ isPrivate: true, list: [], role: "view" });
    await openPicker();
    await userEvent.click(await screen.findByRole("option", { name: /Bruno reis/i }));
    expect(await screen.findByText("Definir responsável")).toBeTruthy();
    expect(screen.getByRole("radio", { checked: true }).textContent).toContain("Visualizar");
    await userEvent.click(screen.getByRole("radio", { name: /Comentar/ }));
    await userEvent.click(screen.getByRole("button", { name: "Confirmar" }));
    await waitFor(() =>
      expect(queued.sent()).toEqual([[{ uuid: "u-42" }, { op: "responsable-add", cardId: "u-42", userId: 9, enterpriseId: 1, role: "comment" }]]),
    );
  });

  it("choosing a present person on a private task edits their role instead of removing them", async () => {
    const { queued } = renderField({ isPrivate: true, list: [{ id: 9, user_id: 9, user: { id: 9, name: "Bruno Reis" }, role: "comment" }] });
    await openPicker();
    await userEvent.click(await screen.findByRole("option", { name: /Bruno reis/i }));
    expect(await screen.findByText("Editar cargo")).toBeTruthy();
    expect(screen.getByRole("radio", { checked: true }).textContent).toContain("Comentar");
    await userEvent.click(screen.getByRole("radio", { name: /Pode editar/ }));
    await userEvent.click(screen.getByRole("button", { name: "Salvar" }));
    await waitFor(() => expect(roleChanges).toEqual([{ role: "edit_content" }]));
    expect(queued.sent()).toEqual([]);
  });

  it("without the environment role edit it shows the names and offers nothing", () => {
    renderField({ isPrivate: false, list: [{ id: 8, user: { id: 8, name: "Ana Lima" } }], role: "comment" });
    expect(screen.getByText("Ana Lima")).toBeTruthy();
    expect(screen.queryByRole("button")).toBeNull();
  });
});
