// @vitest-environment node
import { describe, expect, it } from "vitest";
import { QueryClient } from "@tanstack/react-query";
import { cardModelsKey } from "./card-model-api";
import { cardModelEventMap } from "./card-model-events";
import type { CardModel } from "./card-model-record";

const model = (id: number, name: string, extra: Partial<CardModel> = {}): CardModel => ({ id, name, is_default: false, recurrent: false, ...extra });

function setup(list: CardModel[] | undefined) {
  const client = new QueryClient();
  if (list) client.setQueryData(cardModelsKey(1), list);
  const map = cardModelEventMap(client, 1) as Record<string, (payload: unknown) => void>;
  const read = () => client.getQueryData<CardModel[]>(cardModelsKey(1))?.map((m) => [m.id, m.name, m.is_default]);
  return { client, map, read };
}

describe("template events of the environment channel", () => {
  const seeded = [model(1, "Bug"), model(2, "Fechamento", { is_default: true })];

  it.each([
    ["a new template, in name order, once however often it arrives", "card-model.created", { environment_id: 1, model: model(3, "atendimento") }, [[3, "atendimento", false], [1, "Bug", false], [2, "Fechamento", true]]],
    ["a renamed template in its new place", "card-model.updated", { environment_id: 1, model: model(2, "Abertura", { is_default: true }) }, [[2, "Abertura", true], [1, "Bug", false]]],
    ["a deleted template", "card-model.deleted", { environment_id: 1, model_id: 1 }, [[2, "Fechamento", true]]],
    ["a new default, the old one unmarked", "card-model.default_changed", { environment_id: 1, default_model_id: 1 }, [[1, "Bug", true], [2, "Fechamento", false]]],
    ["no default left (\"Vazio\")", "card-model.default_changed", { environment_id: 1, default_model_id: null }, [[1, "Bug", false], [2, "Fechamento", false]]],
  ])("patches the list with %s", (_case, event, payload, expected) => {
    const w = setup(seeded);
    w.map[event]!(payload);
    w.map[event]!(payload);
    expect(w.read()).toEqual(expected);
  });

  it("reads the list again when an event cannot be read, and leaves a list never read alone", () => {
    const w = setup(seeded);
    w.map["card-model.created"]!({ environment_id: 1, model: { name: "sem id" } });
    expect(w.client.getQueryState(cardModelsKey(1))?.isInvalidated).toBe(true);
    const empty = setup(undefined);
    empty.map["card-model.deleted"]!({ environment_id: 1, model_id: 1 });
    expect(empty.client.getQueryData(cardModelsKey(1))).toBeUndefined();
  });

  it("patches the list of the environment the event names", () => {
    const w = setup(seeded);
    w.client.setQueryData(cardModelsKey(7), [model(9, "Outro")]);
    w.map["card-model.deleted"]!({ environment_id: 7, model_id: 9 });
    expect(w.client.getQueryData(cardModelsKey(7))).toEqual([]);
    expect(w.read()).toHaveLength(2);
  });
});
