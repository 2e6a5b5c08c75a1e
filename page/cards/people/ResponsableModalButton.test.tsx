import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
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

  it("on a saved card calls the service directly", async () => {
    renderButton(42, () => undefined);
    await toggleAna();
    await waitFor(() => expect(sent).toEqual(['add {"card_id":42,"user_id":8,"enterprise_id":0}']));
    await toggleAna();
    await waitFor(() => expect(sent).toHaveLength(2));
    expect(sent[1]).toBe("remove 42 8");
  });
});
