import { afterEach, describe, expect, it, vi } from "vitest";
import { apiClient, type ApiResponse } from "../../core/api";
import { listRecurringCards } from "./recurrence-api";

afterEach(() => vi.restoreAllMocks());

const answering = (body: unknown) => vi.spyOn(apiClient, "get").mockResolvedValue({ data: body } as ApiResponse<unknown>);

describe("the recurring list", () => {
  it("reads cards and templates from data.all, each under its own id and type", async () => {
    const get = answering({
        data: {
          all: [
            { id: 12, uuid: "c-12", title: "Relatório semanal", type: "card" },
            // a template's card id stays beside the template's own id
            { id: 12, card_id: 40, uuid: "c-40", title: "Fechamento do mês", type: "model" },
            { id: 13, uuid: "c-13", title: "Sem tipo" },
            "not a card",
          ],
        },
    });
    const entries = await listRecurringCards(7);
    expect(get).toHaveBeenCalledWith("/card/recurrent/list", { params: { creator_id: 7 } });
    expect(entries.map((e) => [e.id, e.type, e.title])).toEqual([
      [12, "card", "Relatório semanal"],
      [12, "model", "Fechamento do mês"],
      [13, "card", "Sem tipo"],
    ]);
  });

  it.each([
    ["a bare list", { data: [{ id: 1, type: "card" }] }],
    ["no data", {}],
    ["a null answer", null],
  ])("holds nothing for %s", async (_name, answer) => {
    answering(answer);
    expect(await listRecurringCards()).toEqual([]);
  });
});
