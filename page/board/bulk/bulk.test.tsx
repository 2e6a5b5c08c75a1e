import "@testing-library/jest-dom/vitest";
import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { cardStore, type BulkActionStatus } from "../../cards";
import { queryClient } from "../../core/query";
import { toast } from "../../core/ui";
import { renderInBoard } from "../tile/test-kit";
import { BulkActionsBar, type BulkSettled } from "./BulkActionsBar";
import { readBulkResult } from "./bulk-result";
import { buildBulkScope, moveScope } from "./bulk-scope";

const status = (changes: Partial<BulkActionStatus>): BulkActionStatus => ({
  bulk_action_id: 9,
  action: "setStatus",
  succeeded_count: 0,
  skipped_count: 0,
  skipped: [],
  status: "completed",
  error_message: null,
  ...changes,
});
const started = { bulk_action_id: 9, card_count: 3 };

describe("reading a job's end", () => {
  it.each([
    ["nothing sent", { bulk_action_id: -1 }, null, false, { success_ids: [], failed: [], success_count: 0 }],
    ["all done", started, status({ succeeded_count: 3 }), false, { success_ids: [1, 2, 3], failed: [], success_count: 3 }],
    ["whole column done: successes by count only", started, status({ succeeded_count: 3 }), true, { success_ids: [], failed: [], success_count: 3 }],
    [
      "one skipped without permission",
      started,
      status({ succeeded_count: 2, skipped_count: 1, skipped: [{ card_id: 2, reason: "no_permission" }] }),
      false,
      { success_ids: [1, 3], failed: [{ id: 2, message: "Sem permissão para essa tarefa." }], success_count: 2 },
    ],
    [
      "a skip without id: no row counts as done",
      started,
      status({ succeeded_count: 1, skipped_count: 2, skipped: [{ card_id: 3, reason: "not_found" }, { card_id: null, reason: "x" }] }),
      false,
      { success_ids: [], failed: [{ id: 3, message: "Tarefa não encontrada." }], success_count: 1 },
    ],
    [
      "failed with none skipped: every card fails with the job's text",
      started,
      status({ status: "failed", error_message: "A ação em massa falhou." }),
      false,
      { success_ids: [], failed: [1, 2, 3].map((id) => ({ id, message: "A ação em massa falhou." })), success_count: 0 },
    ],
  ])("%s", (_name, start, end, broad, expected) => {
    expect(readBulkResult(start, end, [1, 2, 3], { isBroadScope: broad })).toMatchObject(expected);
  });
});

describe("scope", () => {
  it("sends only service ids, and a whole column's set filters", () => {
    expect(buildBulkScope([4, -1, 0, 5], null)).toEqual({ card_ids: [4, 5] });
    expect(buildBulkScope([], { pipelineId: 12, total: 40, filters: { search: " ana ", priority: [], tags: [3], duedate_from: null, duedate_to: "2026-12-31" } })).toEqual({
      pipeline_id: 12,
      filters: { search: "ana", tags: [3], duedate_to: "2026-12-31" },
    });
  });

  it("a whole-column move names its column apart from the destination", () => {
    const scope = buildBulkScope([], { pipelineId: 12, total: 40, filters: {} });
    expect({ ...moveScope(scope), pipeline_id: 30 }).toEqual({ source_pipeline_id: 12, filters: {}, pipeline_id: 30 });
    expect(moveScope({ card_ids: [1] })).toEqual({ card_ids: [1] });
  });
});

describe("the bar", () => {
  afterEach(() => vi.restoreAllMocks());

  async function completeThree(end: BulkActionStatus) {
    const sent = vi.spyOn(cardStore.cardQueue, "bulkViaQueue").mockResolvedValue({ start: started, status: end });
    const success = vi.spyOn(toast, "success");
    const settled = vi.fn<(s: BulkSettled) => void>();
    renderInBoard(<BulkActionsBar environmentId={7} selectedIds={[1, 2, 3]} onSettled={settled} />);
    expect(screen.getByText(/3 Itens selecionados/)).toBeInTheDocument();
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Status" }));
    await user.click(await screen.findByRole("menuitem", { name: "Concluída" }));
    await waitFor(() => expect(settled).toHaveBeenCalled());
    const [acao, body] = sent.mock.calls[0]!;
    expect(acao).toBe("setStatus");
    expect(body).toMatchObject({ card_ids: [1, 2, 3], progress: null, date_conclusion: expect.stringMatching(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/) });
    return { success, settled: settled.mock.calls[0]![0] };
  }

  it("sets Concluída on three rows and says so", async () => {
    const { success, settled } = await completeThree(status({ succeeded_count: 3 }));
    expect(success).toHaveBeenCalledWith("Status atualizado em 3 itens!", expect.anything());
    expect(settled.skippedIds).toEqual([]);
  });

  it("a card skipped as no_permission gives the partial toast and stays selected", async () => {
    const { success, settled } = await completeThree(status({ succeeded_count: 2, skipped_count: 1, skipped: [{ card_id: 2, reason: "no_permission" }] }));
    expect(success).toHaveBeenCalledWith("Atualização parcial de status", expect.objectContaining({ description: "2 itens concluídos; 1 falhou." }));
    expect(settled.skippedIds).toEqual([2]);
  });

  it("a refused status change puts every cached copy of the cards back exactly", async () => {
    const boardKey = ["environment-board", 7, 1, 8, "", "asc", "sort", null, null, null];
    const entry = (id: number) => ({ card_pivot_id: 100 + id, card_id: id, pipeline_id: 5, card: { id, title: `c${id}`, date_conclusion: null, progress: id === 2 ? "2026-12-01 09:00:00" : null } });
    queryClient.setQueryData(boardKey, { pipelines: [{ id: 5, cards: { data: [1, 2, 3].map(entry), total: 3 } }] });
    const before = structuredClone(queryClient.getQueryData(boardKey));
    let refuse!: (error: Error) => void;
    vi.spyOn(cardStore.cardQueue, "bulkViaQueue").mockImplementation(() => new Promise((_resolve, reject) => (refuse = reject)));
    const settled = vi.fn<(s: BulkSettled) => void>();
    renderInBoard(<BulkActionsBar environmentId={7} selectedIds={[1, 2, 3]} onSettled={settled} />, { client: queryClient });
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Status" }));
    await user.click(await screen.findByRole("menuitem", { name: "Concluída" }));
    const shown = () => (queryClient.getQueryData(boardKey) as { pipelines: Array<{ cards: { data: Array<{ card: { progress: unknown; date_conclusion: unknown } }> } }> }).pipelines[0]!.cards.data;
    await waitFor(() => expect(shown().every((e) => e.card.date_conclusion !== null && e.card.progress === null)).toBe(true));
    refuse(new Error("offline"));
    await waitFor(() => expect(settled).toHaveBeenCalled());
    expect(queryClient.getQueryData(boardKey)).toEqual(before);
    queryClient.clear();
  });

  it("a refused request puts the rows back, keeps the selection and shows the action's error", async () => {
    vi.spyOn(cardStore.cardQueue, "bulkViaQueue").mockRejectedValue(new Error("offline"));
    const error = vi.spyOn(toast, "error");
    const restore = vi.fn();
    const settled = vi.fn<(s: BulkSettled) => void>();
    renderInBoard(<BulkActionsBar environmentId={7} selectedIds={[1, 2]} onSettled={settled} onApply={() => restore} />);
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Prioridade" }));
    await user.click(await screen.findByRole("menuitem", { name: /Alta/ }));
    await waitFor(() => expect(settled).toHaveBeenCalled());
    expect(restore).toHaveBeenCalled();
    expect(error).toHaveBeenCalledWith("Erro ao atualizar prioridade.");
    expect(settled.mock.calls[0]![0].skippedIds).toEqual([1, 2]);
  });
});
