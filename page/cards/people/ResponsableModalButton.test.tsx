import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { cardStore } from "../page-cards";
import { takePendingResponsibleOps } from "./pending-ops";
import { ResponsableModalButton } from "./ResponsableModalButton";

const sent: string[] = [];
const server = setupServer(
  http.get("*/api/permission-environment/see-permissions/3", () =>
    HttpResponse.json({ permissions: [{ id: 1, role_environment: "edit", user: { id: 8, name: "ana lima", email: "ana@x.test" } }] }),
  ),
  http.post("*/api/responsablecard", async ({ request }) => {
    sent.push(`add ${JSON.stringify(await request.json())}`);
    return HttpResponse.json({});
  }),
  http.delete("*/api/responsablecard/:card/user/:user", ({ params }) => {
    sent.push(`remove ${params.card} ${params.user}`);
    return HttpResponse.json({});
  }),
);
beforeAll(() => server.listen({ onUnhandledRequest: "bypass" }));
afterEach(() => {
  server.resetHandlers();
  sent.length = 0;
  vi.restoreAllMocks();
});
afterAll(() => server.close());

function renderButton(cardId: number, onTile: () => void) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <div onClick={onTile}>
        <ResponsableModalButton listResponsable={[]} subtask_id={cardId} environmentId={3} />
      </div>
    </QueryClientProvider>,
  );
}

async function toggleAna() {
  const trigger = screen.queryByRole("button", { name: "Responsável" }) ?? screen.getAllByRole("button")[0]!;
  await userEvent.click(trigger);
  await userEvent.click(await screen.findByRole("option", { name: /Ana lima/ }));
}

describe("the tile's responsible picker", () => {
  it("on a card still being created changes the tile at once, sends nothing, and keeps add and remove in order", async () => {
    let tileOpened = 0;
    renderButton(1765.25, () => (tileOpened += 1));
    await toggleAna();
    await waitFor(() => expect(screen.queryByRole("option")).toBeNull());
    await toggleAna();
    await waitFor(() => expect(screen.queryByRole("option")).toBeNull());
    expect(sent).toEqual([]);
    expect(takePendingResponsibleOps(1765.25)).toEqual([
      { userId: 8, action: "add" },
      { userId: 8, action: "remove" },
    ]);
    expect(takePendingResponsibleOps(1765.25)).toEqual([]);
    expect(tileOpened).toBe(0);
  });

  it("on a saved card adds and removes through the card's write primitive, the tile changing at once", async () => {
    const written = vi.spyOn(cardStore.writes, "write").mockImplementation(async (input) => (input.place?.(), { action: {} as never, answer: Promise.resolve({}) }));
    renderButton(42, () => undefined);
    await toggleAna();
    await waitFor(() => expect(written).toHaveBeenCalledTimes(1));
    await toggleAna();
    await waitFor(() => expect(written).toHaveBeenCalledTimes(2));
    expect(written.mock.calls.map(([input]) => [input.card, input.send])).toEqual([
      [{ id: 42 }, { op: "responsable-add", cardId: 42, userId: 8, enterpriseId: 0 }],
      [{ id: 42 }, { op: "responsable-remove", cardId: 42, userId: 8 }],
    ]);
    expect(sent).toEqual([]);
  });
});
