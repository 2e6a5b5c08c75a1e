// @vitest-environment node
import { onWindowEvent } from "../../core/events";
import { describe, expect, it, vi } from "vitest";
import { QueryClient } from "@tanstack/react-query";
import { toast } from "../../core/ui/toast";
import { CardCaches } from "../card-caches";
import { CardIdentities } from "../card-identity";
import type { CardQueue } from "../card-queue";
import { board, entry } from "../testkit/card-world";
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

function world(send: () => Promise<unknown>) {
  const client = new QueryClient();
  const events = new EventTarget();
  const caches = new CardCaches(client, { index: null, identities: new CardIdentities(), events });
  const queue = { cardFieldViaQueue: vi.fn(send) } as unknown as CardQueue;
  client.setQueryData(boardKey, board([{ id: 5, entries: [entry({ id: 42, uuid: "u-42", title: "a", pipeline_id: 5 }, 1), entry({ id: 43, title: "b" }, 2)] }]));
  client.setQueryData(["cardDataV2", "u-42"], { card: { id: 42, uuid: "u-42", pipeline_id: 5, card_pivots: [{ pipeline_id: 5 }] } });
  return { client, events, caches, queue, steps: createMoveSteps({ client, caches, queue, events }, "card") };
}

const move: MoveVariables = { cardId: 42, pipelineId: 90, environmentId: 2, sourcePipelineId: 5, sourceEnvironmentId: 1, options: { copy_data: true, copy_files: true } };
const boardIds = (client: QueryClient) =>
  (client.getQueryData<ReturnType<typeof board>>(boardKey)!.pipelines[0]!.cards.data as Array<{ card: { id: number } }>).map((e) => e.card.id);

describe("moving a card to another environment", () => {
  it("takes the card off its board at once, names the new column in its details, and sends the outbox op", async () => {
    const { client, steps, queue } = world(async () => ({ card: { id: 500, card_id: 42, card: { id: 42, uuid: "u-42" } } }));
    await steps.before(move);
    expect(boardIds(client)).toEqual([43]);
    expect(client.getQueryData<{ card: Record<string, unknown> }>(["cardDataV2", "u-42"])!.card).toMatchObject({ pipeline_id: 90, card_pivots: [{ pipeline_id: 90 }] });
    await steps.send(move);
    expect(queue.cardFieldViaQueue).toHaveBeenCalledWith({ op: "move-environment", cardId: 42, pipelineId: 90, destinationEnvironmentId: 2, options: { copy_data: true, copy_files: true } });
  });

  it("tells the board where the card went", async () => {
    const { events, steps } = world(async () => ({}));
    const heard: unknown[] = [];
    onWindowEvent("card-moved-environment", (detail) => heard.push(detail), events);
    const success = vi.spyOn(toast, "success").mockImplementation(() => "");
    steps.success({ card: { card_id: 42, card: { id: 42, uuid: "u-42" } } }, move);
    expect(heard).toEqual([{ cardId: "42", fromPipelineId: "5", toPipelineId: "90" }]);
    expect(success).toHaveBeenCalledWith("Tarefa movida com sucesso!");
    success.mockRestore();
  });

  it("puts every copy back and reports the service's text when refused", async () => {
    const { client, steps } = world(async () => ({}));
    const saved = await steps.before(move);
    const error = vi.spyOn(toast, "error").mockImplementation(() => "");
    steps.failure({ response: { status: 422, data: { message: "Um card não pode ficar dentro dele mesmo." } } }, saved);
    expect(boardIds(client)).toEqual([42, 43]);
    expect(client.getQueryData<{ card: Record<string, unknown> }>(["cardDataV2", "u-42"])!.card.pipeline_id).toBe(5);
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
  it("takes it out of its task's pages at once, lowering their totals, and puts them back when refused", async () => {
    const { client, caches, queue, events } = world(async () => ({}));
    const steps = createMoveSteps({ client, caches, queue, events }, "subtask");
    const pageKey = ["subtask", 7, "pending"];
    client.setQueryData(pageKey, { pages: [{ subtasks: { data: [{ id: 42, title: "a" }, { id: 44, title: "b" }], total: 2 } }], pageParams: [1] });
    const saved = await steps.before({ ...move, parentCardId: 7 });
    type Pages = { pages: Array<{ subtasks: { data: unknown[]; total: number } }> };
    expect(client.getQueryData<Pages>(pageKey)!.pages[0]!.subtasks).toEqual({ data: [{ id: 44, title: "b" }], total: 1 });
    await steps.send({ ...move, parentCardId: 7 });
    expect(queue.cardFieldViaQueue).toHaveBeenCalledWith(expect.objectContaining({ op: "subtask-move-environment", cardId: 42 }));
    const error = vi.spyOn(toast, "error").mockImplementation(() => "");
    steps.failure(new Error("refused"), saved);
    expect(client.getQueryData<Pages>(pageKey)!.pages[0]!.subtasks.total).toBe(2);
    error.mockRestore();
  });
});
