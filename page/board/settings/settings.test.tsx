import "@testing-library/jest-dom/vitest";
import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import { API, http, HttpResponse, serviceForSuite } from "../../core/testing/service-stand-in";
import { emptyFieldsKey } from "../data/empty-fields";
import { viewRowsKey } from "../header/view-rows";
import { COMPANY_UUID, ENVIRONMENT_UUID, renderInBoard, testEnvironment } from "../tile/test-kit";
import { FieldsTab } from "./FieldsTab";
import { LabelsTab } from "./LabelsTab";
import { settingsLabelsKey } from "./label-settings";
import { ViewsTab } from "./ViewsTab";

const service = serviceForSuite();

/** A query cache holding one answer already, read at `updatedAt`. */
function cacheWith(key: readonly unknown[], data: unknown, updatedAt?: number) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity }, mutations: { retry: false } } });
  client.setQueryData(key, data, { updatedAt });
  return client;
}

describe("views tab", () => {
  it("switching a view off removes every row of it; switching on sends the user's row once", async () => {
    service.use(
      http.delete(`${API}/view-pipeline-user/:id`, () => HttpResponse.json({ message: "ok" })),
      http.post(`${API}/view-pipeline-user`, () => HttpResponse.json({ message: "ok" })),
      http.get(`${API}/view-pipeline-user/7/environment`, () => HttpResponse.json({ viewPipelines: [{ id: 1, all_view_id: 1 }] })),
    );
    renderInBoard(<ViewsTab environmentId={7} />, {
      client: cacheWith(viewRowsKey(7), [
        { id: 1, all_view_id: 1 },
        { id: 21, all_view_id: 2 },
        { id: 22, all_view_id: 2 },
      ]),
    });
    const user = userEvent.setup();
    const list = screen.getByRole("switch", { name: "Lista" });
    expect(list).toBeChecked();
    await user.click(list);
    await waitFor(async () =>
      expect((await service.settled()).filter((r) => r.method === "DELETE").map((r) => r.path)).toEqual(["/view-pipeline-user/21", "/view-pipeline-user/22"]),
    );
    await waitFor(() => expect(screen.getByRole("switch", { name: "Lista" })).not.toBeChecked());
    await user.click(screen.getByRole("switch", { name: "Calendário" }));
    await waitFor(async () => expect((await service.settled()).filter((r) => r.method === "POST").map((r) => r.body)).toEqual([{ all_view_id: 3, user_id: 1, environment_id: 7 }]));
  });
});

describe("labels tab", () => {
  it("a name cleared to blank comes back and nothing is sent", async () => {
    service.use(http.get(`${API}/labels-card/7`, () => HttpResponse.json({ tags: [{ id: 3, name: "Bug", color: "#d32f2f" }] })));
    renderInBoard(<LabelsTab environmentId={7} />, { client: cacheWith(settingsLabelsKey(7), [{ id: 3, name: "Bug", color: "#d32f2f", sort: 1 }]) });
    const user = userEvent.setup();
    const name = screen.getByRole("textbox", { name: "Nome da etiqueta" });
    await user.clear(name);
    await user.tab();
    expect(name).toHaveValue("Bug");
    expect((await service.settled()).filter((r) => r.method !== "GET")).toEqual([]);
  });
});

describe("fields tab", () => {
  it.each([
    { view: "board", path: `/c/${COMPANY_UUID}/e/${ENVIRONMENT_UUID}/k`, disabled: false },
    { view: "list", path: `/c/${COMPANY_UUID}/e/${ENVIRONMENT_UUID}/list`, disabled: true },
  ])("from the $view the 'only' choices are disabled: $disabled; a choice is sent under the field's key", async ({ path, disabled }) => {
    service.use(http.get(`${API}/hiddeninputnull`, () => HttpResponse.json({ ishidden: false, id: { id: null } })));
    const sent: Array<[string, string]> = [];
    renderInBoard(<FieldsTab />, {
      path,
      environment: testEnvironment({ fields: { native_fields: [{ key: "priority", label: "priority", view_option: "DETAIL" }], custom_fields: [] } }),
      environmentContext: { updateFieldVisibility: (field, option) => void sent.push([field, option]) },
    });
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Ocultar Prioridade" }));
    const only = await screen.findByRole("menuitem", { name: "Exibir apenas no card" });
    expect(only.hasAttribute("data-disabled")).toBe(disabled);
    await user.click(screen.getByRole("menuitem", { name: "Ocultar campo" }));
    expect(sent).toEqual([["priority", "NONE"]]);
  });
});

describe("hiding empty fields", () => {
  it.each([
    { answer: () => HttpResponse.json({ ishidden: true, id: { id: 5 } }), shown: true },
    { answer: () => HttpResponse.json({ message: "Recusado" }, { status: 403 }), shown: false },
  ])("the switch is on at once and stays on when the service took it: $shown", async ({ answer, shown }) => {
    service.use(http.get(`${API}/hiddeninputnull`, () => HttpResponse.json({ ishidden: false, id: { id: null } })), http.put(`${API}/hiddeninputnull`, answer));
    renderInBoard(<FieldsTab />);
    const toggle = await screen.findByRole("switch", { name: "Ocultar campos vazios" });
    await waitFor(() => expect(toggle).toBeEnabled());
    await userEvent.setup().click(toggle);
    await waitFor(async () => expect((await service.settled()).filter((r) => r.method === "PUT").map((r) => r.body)).toEqual([{ environment_id: 7, ishidden: true }]));
    await waitFor(() => expect(toggle).toBeEnabled());
    expect(toggle.getAttribute("aria-checked")).toBe(String(shown));
  });

  it("an answer restored from before this page's load is read again from the service", async () => {
    service.use(http.get(`${API}/hiddeninputnull`, () => HttpResponse.json({ ishidden: true, id: { id: 5 } })));
    renderInBoard(<FieldsTab />, { client: cacheWith(emptyFieldsKey(7), { hidden: false, recordId: null }, Date.now() - 60_000) });
    const toggle = await screen.findByRole("switch", { name: "Ocultar campos vazios" });
    await waitFor(() => expect(toggle.getAttribute("aria-checked")).toBe("true"));
  });
});
