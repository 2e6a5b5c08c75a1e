// @vitest-environment node
import "fake-indexeddb/auto";
import { onWindowEvent } from "../../core/events";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { QueryClient } from "@tanstack/react-query";
import { stripLocalFields } from "../../core/db";
import { toast } from "../../core/ui/toast";
import { API, board, cardWorld, entry, http, HttpResponse, serviceForSuite, until } from "../testkit/card-world";
import { createMoveSteps, moveFailureText, type MoveVariables } from "./move-steps";
import { columnChoice, placementOf, taskTargets } from "./move-targets";

describe("the tasks a card can go under", () => {
  const entries = [
    { id: 1, title: "A card" },
    { id: 2, title: "Its subtask", parent_card_id: 1 },
    { id: 3, title: "Deeper, known by its chain", ancestor_ids: [1, 2], parent_card_id: 2 },
    { id: 4, title: "Below the subtask, chain only in the list", parent_card_id: 2 },
    { id: 5, title: "Elsewhere", ancestor_ids: [9] },
    { id: 6, title: "  " },
  ];

  it("leaves out the card, everything below it and untitled entries", () => {
    expect(taskTargets(entries, 1).map((e) => e.id)).toEqual([5]);
  });

  it("keeps the card's own ancestors and siblings", () => {
    expect(taskTargets(entries, 2).map((e) => e.id)).toEqual([1, 5]);
  });

  it("stops on a parent loop in the list", () => {
    expect(taskTargets([{ id: 7, title: "x", parent_card_id: 8 }, { id: 8, title: "y", parent_card_id: 7 }], 1).map((e) => e.id)).toEqual([7, 8]);
  });
});

describe("the destination column", () => {
  const columns = [10, 11, 12].map((id) => ({ id, name: `C${id}`, color: null, photo: null }));
  it.each([
    ["a chosen column still listed", 12, 11, 12],
    ["the card's column when nothing is chosen", null, 11, 11],
    ["the card's column when the chosen one is gone", 99, 11, 11],
    ["the first column when the card's is not there", null, 50, 10],
  ])("%s", (_what, chosen, cardColumn, shown) => {
    expect(columnChoice(columns, chosen, cardColumn)).toBe(shown);
  });

  it("is null for an environment without columns", () => {
    expect(columnChoice([], null, 3)).toBeNull();
  });

  it("reads the card's place from its first filtered placement", () => {
    expect(placementOf({ pipeline_id: 5, environment_id: 1, card_pivots_filtered: [{ pipeline_id: 7, environment_id: 2 }] })).toEqual({ pipelineId: 7, environmentId: 2 });
    expect(placementOf({ pipeline_id: 5, environment_id: 1 })).toEqual({ pipelineId: 5, environmentId: 1 });
  });
});

const boardKey = ["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null];
const U42 = "4a2b0c1d-2e3f-4a5b-8c6d-7e8f9a0b1c2d";
const service = serviceForSuite();

let cards: ReturnType<typeof cardWorld>;
afterEach(() => cards?.dispose());

async function world(kind: "card" | "subtask" = "card") {
  cards = cardWorld();
  const { client } = cards;
  const { caches, writes } = cards.store;
  const events = new EventTarget();
  await cards.seedCard({ id: 42, uuid: U42, title: "a", pipeline_id: 5 });
  client.setQueryData(boardKey, board([{ id: 5, entries: [entry({ id: 42, uuid: U42, title: "a", pipeline_id: 5 }, 1), entry({ id: 43, title: "b" }, 2)] }]));
  client.setQueryData(["cardDataV2", U42], { card: { id: 42, uuid: U42, pipeline_id: 5, card_pivots: [{ pipeline_id: 5 }] } });
  return { client, events, steps: createMoveSteps({ client, caches, writes, events }, kind) };
}

const move: MoveVariables = { cardId: 42, pipelineId: 90, environmentId: 2, sourcePipelineId: 5, sourceEnvironmentId: 1, options: { copy_data: true, copy_files: true } };
const boardIds = (client: QueryClient) =>
  (client.getQueryData<ReturnType<typeof board>>(boardKey)!.pipelines[0]!.cards.data as Array<{ card: { id: number } }>).map((e) => e.card.id);
const cached = () => cards.client.getQueryCache().getAll().map((q) => [q.queryKey, q.state.data]);
const row42 = async () => stripLocalFields((await cards.db.cards.where("serverId").equals(42).first())!);

/** The move's answer held until `answer` is called with the service's reply. */
function heldAnswer(path: string) {
  let answer!: (reply: Response) => void;
  service.use(http.put(`${API}${path}`, () => new Promise<Response>((resolve) => (answer = resolve))));
  return (reply: Response) => answer(reply);
}

describe("moving a card to another environment", () => {
  it("takes the card off its board at once, names the new column in its details, and sends the move on the card's chain", async () => {
    const { client, steps } = await world();
    const reply = heldAnswer("/card/move-environment");
    const moving = steps.send(move);
    await until(() => service.sent.length === 1, "move sent");
    expect(boardIds(client)).toEqual([43]);
    expect(client.getQueryData<{ card: Record<string, unknown> }>(["cardDataV2", U42])!.card).toMatchObject({ pipeline_id: 90, card_pivots: [{ pipeline_id: 90 }] });
    reply(HttpResponse.json({ card: { id: 500, card_id: 42, card: { id: 42, uuid: U42 } } }));
    await moving;
    expect((await service.settled())[0]).toMatchObject({
      method: "PUT",
      path: "/card/move-environment",
      body: { card_id: 42, pipeline_id: 90, destination_environment_id: 2, options: { copy_data: true, copy_files: true } },
    });
  });

  it("tells the board where the card went", async () => {
    const { events, steps } = await world();
    const heard: unknown[] = [];
    onWindowEvent("card-moved-environment", (detail) => heard.push(detail), events);
    const success = vi.spyOn(toast, "success").mockImplementation(() => "");
    steps.success({ card: { card_id: 42, card: { id: 42, uuid: U42 } } }, move);
    expect(heard).toEqual([{ cardId: "42", fromPipelineId: "5", toPipelineId: "90" }]);
    expect(success).toHaveBeenCalledWith("Tarefa movida com sucesso!");
    success.mockRestore();
  });

  it("a refused move puts every copy and the local row back exactly, and reports the service's text", async () => {
    const { steps } = await world();
    const before = { caches: cached(), row: await row42() };
    const reply = heldAnswer("/card/move-environment");
    const moving = steps.send(move);
    await until(() => service.sent.length === 1, "move sent");
    expect((await row42()).pipeline_id).toBe(90);
    reply(HttpResponse.json({ message: "Um card não pode ficar dentro dele mesmo." }, { status: 422 }));
    const refusal = await moving.catch((e: unknown) => e);
    expect(cached()).toEqual(before.caches);
    await until(async () => (await row42()).pipeline_id === 5, "local row back");
    expect(await row42()).toEqual(before.row);
    const error = vi.spyOn(toast, "error").mockImplementation(() => "");
    steps.failure(refusal);
    expect(error).toHaveBeenCalledWith("Falha ao mover tarefa", { description: "Um card não pode ficar dentro dele mesmo." });
    error.mockRestore();
  });

  it.each([
    [{ response: { data: { message: "m" } } }, "m"],
    [{ response: { data: { error: "e" } } }, "e"],
    [new Error("own"), "own"],
    [{}, "Erro ao mover tarefa."],
  ])("the failure text of %j is %s", (error, text) => {
    expect(moveFailureText(error)).toBe(text);
  });
});

describe("moving a subtask to another environment", () => {
  it("takes it out of its task's pages at once, lowering their totals, and puts them back exactly when refused", async () => {
    const { client, steps } = await world("subtask");
    const pageKey = ["subtask", 7, "pending"];
    client.setQueryData(pageKey, { pages: [{ data: [{ id: 42, title: "a" }, { id: 44, title: "b" }], total: 2 }], pageParams: [1] });
    const before = cached();
    const reply = heldAnswer("/subtask/move-environment");
    const moving = steps.send({ ...move, parentCardId: 7 });
    await until(() => service.sent.length === 1, "move sent");
    type Pages = { pages: Array<{ data: unknown[]; total: number }> };
    expect(client.getQueryData<Pages>(pageKey)!.pages[0]).toEqual({ data: [{ id: 44, title: "b" }], total: 1 });
    reply(HttpResponse.json({ message: "não" }, { status: 422 }));
    await expect(moving).rejects.toBeDefined();
    expect(cached()).toEqual(before);
  });
});
