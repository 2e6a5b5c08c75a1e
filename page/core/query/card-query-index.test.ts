import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import { CardQueryIndex, cardIdsOf } from "./card-query-index";

function setup() {
  const client = new QueryClient();
  const index = new CardQueryIndex();
  index.install(client.getQueryCache());
  return { client, index };
}

describe("card ids of an entry", () => {
  it.each([
    ["environment-board", { pipelines: [{ cards: { data: [{ id: 1 }, { card_id: 2 }] } }, { cards: [{ card: { id: 3 } }] }] }, ["1", "2", "3"]],
    ["environment-board", { columns: [{ cards: [{ id: 4 }] }] }, ["4"]],
    ["environment-board", [{ cards: [{ id: 5 }, null] }], ["5"]],
    ["pipeline-cards-by-column", { pages: [{ cards: [{ id: 6 }] }, { data: [{ id: 7 }] }] }, ["6", "7"]],
    ["pipelines-cards", { pages: [{ data: [{ card_id: null, id: 7 }] }] }, ["7"]],
    ["cardDataV2", { card: { id: 8 } }, ["8"]],
    ["cardDataV2", { environment: {} }, []],
    ["environment-board", undefined, []],
  ])("%s %j", (family, data, ids) => {
    expect([...cardIdsOf(family, data)].sort()).toEqual(ids);
  });
});

describe("CardQueryIndex", () => {
  it("finds the boards and the column page that hold a card, by number or text", () => {
    const { client, index } = setup();
    client.setQueryData(["environment-board", 1], { pipelines: [{ cards: [{ id: 42 }] }] });
    client.setQueryData(["environment-board", 2], { pipelines: [{ cards: [{ id: 42 }, { id: 43 }] }] });
    client.setQueryData(["pipeline-cards-by-column", 9], { pages: [{ cards: [{ id: 42 }] }] });
    client.setQueryData(["chats"], [{ id: 42 }]);
    expect(index.find(42, "environment-board")).toEqual([
      ["environment-board", 1],
      ["environment-board", 2],
    ]);
    expect(index.find("42", "pipeline-cards-by-column")).toEqual([["pipeline-cards-by-column", 9]]);
    expect(index.find(42, "chats")).toEqual([]);
    expect(index.find(null, "environment-board")).toEqual([]);
  });

  it("indexes what was cached before it was installed", () => {
    const client = new QueryClient();
    client.setQueryData(["cardDataV2", 5], { card: { id: 5 } });
    const index = new CardQueryIndex();
    index.install(client.getQueryCache());
    index.install(client.getQueryCache());
    expect(index.find(5, "cardDataV2")).toEqual([["cardDataV2", 5]]);
  });

  it("forgets a board that no longer holds the card, then the card itself", () => {
    const { client, index } = setup();
    client.setQueryData(["environment-board", 1], { pipelines: [{ cards: [{ id: 42 }, { id: 43 }] }] });
    client.setQueryData(["environment-board", 2], { pipelines: [{ cards: [{ id: 42 }] }] });
    client.setQueryData(["environment-board", 1], { pipelines: [{ cards: [{ id: 43 }] }] });
    expect(index.find(42, "environment-board")).toEqual([["environment-board", 2]]);
    client.removeQueries({ queryKey: ["environment-board", 2] });
    expect(index.find(42, "environment-board")).toEqual([]);
    expect(index.cardCount).toBe(1);
  });
});
