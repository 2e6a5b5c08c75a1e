import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { useEffect, type ReactNode } from "react";
import { MemoryRouter } from "react-router";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { EnterpriseContext, type EnterpriseContextValue } from "../../companies";
import { DialogProvider } from "../../core/boot/DialogProvider";
import { useDialog } from "../../core/boot/dialog-context";
import { EnvironmentContext, type Environment, type EnvironmentContextValue } from "../../environments";
import { AdvancedExportDialog, EXPORT_DIALOG, EXPORT_DIALOG_ADVANCED } from "./AdvancedExportDialog";

const server = setupServer();
const bodies: unknown[] = [];
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  server.resetHandlers();
  bodies.length = 0;
});
afterAll(() => server.close());

const PRODUCT = { id: 1, uuid: "2b3c4d5e-0001-4b00-9b00-000000000001", name: "Produto", photo: "🚀", color: "#2563eb" };
const MARKETING = { id: 2, uuid: "2b3c4d5e-0002-4b00-9b00-000000000002", name: "Marketing", photo: "", color: "#db2777" };

function Opener({ id }: { id: string }) {
  const { openDialog } = useDialog();
  useEffect(() => openDialog(id), [id, openDialog]);
  return null;
}

function setup(id: string, current: typeof PRODUCT | null, path = "/c/demo/settings/exports") {
  server.use(
    http.get("*/environment/user", () => HttpResponse.json({ environments: [PRODUCT, MARKETING] })),
    http.post("*/spreadsheet/export", async ({ request }) => {
      bodies.push(await request.json());
      return HttpResponse.json({ message: "ok", data: { uuid: "j1" } }, { status: 202 });
    }),
  );
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const enterprise = { enterprise: { id: 3, uuid: "demo", name: "Demo" } } as unknown as EnterpriseContextValue;
  const environment = { environment: current as unknown as Environment | null } as EnvironmentContextValue;
  const wrap = (node: ReactNode) => (
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[path]}>
        <DialogProvider>
          <EnterpriseContext.Provider value={enterprise}>
            <EnvironmentContext.Provider value={environment}>{node}</EnvironmentContext.Provider>
          </EnterpriseContext.Provider>
        </DialogProvider>
      </MemoryRouter>
    </QueryClientProvider>
  );
  return render(
    wrap(
      <>
        <AdvancedExportDialog />
        <Opener id={id} />
      </>,
    ),
  );
}

describe("the export dialog", () => {
  it("from the exports page: the picker with the tab's environment chosen, the default body of three keys", async () => {
    setup(EXPORT_DIALOG, PRODUCT);
    expect(await screen.findByRole("combobox", { name: "Ambiente" })).toBeTruthy();
    await waitFor(() => expect(screen.getByTestId("export-summary").textContent).toContain("Produto"));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Exportar" })));
    await waitFor(() => expect(bodies).toEqual([{ environment_uuid: PRODUCT.uuid, export_type: "basic_custom", format: "csv" }]));
  });

  it("from the environment header: no picker, the visible type sends the address's filters", async () => {
    setup(EXPORT_DIALOG_ADVANCED, PRODUCT, "/c/demo/e/x/k?board_responsible=12,0,abc,12&board_tags=no_tags,7&board_search=proposta");
    await screen.findByTestId("export-summary");
    expect(screen.queryByRole("combobox", { name: "Ambiente" })).toBeNull();
    fireEvent.click(screen.getByRole("radio", { name: /Apenas os itens visíveis/ }));
    fireEvent.click(screen.getByRole("radio", { name: "XLSX" }));
    expect(screen.getByTestId("export-summary").textContent).toContain("Com filtros");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Exportar" })));
    await waitFor(() =>
      expect(bodies).toEqual([{ environment_uuid: PRODUCT.uuid, export_type: "visible", format: "xlsx", search: "proposta", filters: { responsible: [12], tags: [7] } }]),
    );
  });

  it("without a target keeps Exportar disabled", async () => {
    setup(EXPORT_DIALOG, null);
    expect(await screen.findByRole("combobox", { name: "Ambiente" })).toBeTruthy();
    expect((screen.getByRole("button", { name: "Exportar" }) as HTMLButtonElement).disabled).toBe(true);
  });
});
