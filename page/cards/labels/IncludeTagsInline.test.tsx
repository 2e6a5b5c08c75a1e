import { QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { queryClient } from "../../core/query";
import { cardStore } from "../page-cards";
import { IncludeTagsInline } from "./IncludeTagsInline";
import type { LabelCardActive } from "./label-records";

const calls: string[] = [];
let createFails = false;
const server = setupServer(
  http.get("*/api/labels-card/3", () =>
    HttpResponse.json({ tags: [{ id: 10, name: "Bug", color: "#d32f2f", environment_id: 3, sort: 1 }, { id: 11, name: "Cliente VIP", color: "#388e3c", environment_id: 3, sort: 2 }] }),
  ),
  http.post("*/api/label-card", async ({ request }) => {
    calls.push(`POST /label-card ${JSON.stringify(await request.json())}`);
    if (createFails) return HttpResponse.json({ message: "falhou" }, { status: 500 });
    return HttpResponse.json({ tag: { id: 12, name: "Urgente", color: "#1976d2", environment_id: 3, sort: 0 } });
  }),
  http.post("*/api/label-card-active", async ({ request }) => {
    calls.push(`POST /label-card-active ${JSON.stringify(await request.json())}`);
    return HttpResponse.json({ data: { id: 99, card_id: 42, label_card_id: 12, active: 1, label_card: { id: 12, name: "Urgente", color: "#1976d2" } } });
  }),
);
beforeAll(() => server.listen({ onUnhandledRequest: "bypass" }));
afterEach(() => {
  server.resetHandlers();
  calls.length = 0;
  createFails = false;
  vi.restoreAllMocks();
  queryClient.clear();
});
afterAll(() => server.close());

const placement = (id: number, labelId: number, name: string): LabelCardActive => ({ id, label_card_id: labelId, label_card: { id: labelId, name, color: "#d32f2f" }, active: 1 });

/** The picker over a cached board holding the card, as a list cell would show it. */
function renderPicker(placements: LabelCardActive[]) {
  // the page's cache, which the card write primitive holds and restores
  const client = queryClient;
  client.setQueryData(["environment-board", 3], { pipelines: [{ id: 1, cards: [{ id: 500, card_id: 42, card: { id: 42, label_cards_active: placements } }] }] });
  const written = vi.spyOn(cardStore.writes, "write").mockImplementation(async (input) => (input.place?.(), { action: {} as never, answer: Promise.resolve({}) }));
  const queued = { sent: () => written.mock.calls.map(([input]) => input.send) };
  render(
    <QueryClientProvider client={client}>
      <IncludeTagsInline card_id={42} listTagsActive={placements} environmentId={3} />
    </QueryClientProvider>,
  );
  const chips = () =>
    ((client.getQueryData(["environment-board", 3]) as { pipelines: { cards: { card: { label_cards_active: LabelCardActive[] } }[] }[] }).pipelines[0]!.cards[0]!.card
      .label_cards_active ?? []).map((p) => p.label_card?.name);
  return { client, queued, chips };
}

describe("the inline label picker", () => {
  it("Enter on an existing name in another case activates it and creates nothing", async () => {
    const { queued, chips } = renderPicker([]);
    const field = await screen.findByPlaceholderText("ENTER para cadastrar uma tag...");
    await screen.findByText("Bug");
    await userEvent.type(field, "bUG{Enter}");
    await waitFor(() => expect(queued.sent()).toEqual([{ op: "label-add", cardId: 42, labelCardId: 10 }]));
    expect(chips()).toEqual(["Bug"]);
    expect(calls).toEqual([]);
  });

  it("Enter on part of a name picks the highlighted row instead of creating", async () => {
    const { queued } = renderPicker([]);
    const field = await screen.findByPlaceholderText("ENTER para cadastrar uma tag...");
    await screen.findByText("Cliente VIP");
    await userEvent.type(field, "client{Enter}");
    await waitFor(() => expect(queued.sent()).toEqual([{ op: "label-add", cardId: 42, labelCardId: 11 }]));
    expect(calls).toEqual([]);
  });

  it("choosing a label the card has removes its placement", async () => {
    const { queued, chips } = renderPicker([placement(7, 10, "Bug")]);
    await userEvent.click(await screen.findByRole("option", { name: /Bug/ }));
    await waitFor(() => expect(queued.sent()).toEqual([{ op: "label-remove", cardId: 42, associationId: 7, labelCardId: 10 }]));
    expect(chips()).toEqual([]);
  });

  it("Enter on a new name creates the label, then places it, directly and in that order", async () => {
    const { queued, chips } = renderPicker([]);
    const field = await screen.findByPlaceholderText("ENTER para cadastrar uma tag...");
    await screen.findByText("Bug");
    await userEvent.type(field, "  Urgente {Enter}");
    await waitFor(() => expect(calls).toHaveLength(2));
    expect(calls[0]).toMatch(/^POST \/label-card \{"name":"Urgente","color":"#[0-9a-f]{6}","environment_id":3,"sort":0\}$/);
    expect(calls[1]).toBe('POST /label-card-active {"label_card_id":12,"card_id":42,"active":1}');
    await waitFor(() => expect(chips()).toEqual(["Urgente"]));
    expect(queued.sent()).toEqual([]);
  });

  it("a failed create takes the optimistic chip away and leaves the field cleared", async () => {
    createFails = true;
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { chips } = renderPicker([]);
    const field = await screen.findByPlaceholderText("ENTER para cadastrar uma tag...");
    await screen.findByText("Bug");
    await userEvent.type(field, "Novo{Enter}");
    await waitFor(() => expect(calls).toHaveLength(1));
    await waitFor(() => expect(chips()).toEqual([]));
    expect((field as HTMLInputElement).value).toBe("");
    expect(logged).toHaveBeenCalled();
  });
});
