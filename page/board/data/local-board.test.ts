// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { LocalDatabase, generateUuid, toLocalRow } from "../../core/db";
import { readLocalBoard } from "./local-board";

const opened: LocalDatabase[] = [];

afterEach(() => {
  for (const db of opened.splice(0)) {
    db.close();
    indexedDB.deleteDatabase(db.name);
  }
});

describe("the board's local read", () => {
  it("sees a write made while it runs wholly or not at all", async () => {
    const db = new LocalDatabase(`local-board-${generateUuid()}`);
    opened.push(db);
    await db.environments.put(toLocalRow({ id: 3, uuid: "env-3", name: "Ambiente" }));
    await db.pipelines.put(toLocalRow({ id: 5, environment_id: 3, sort: 0, name: "Etapa" }));
    await db.cardPivots.put(toLocalRow({ id: 100, card_id: 1000, pipeline_id: 5, environment_id: 3, sort_card: 0 }));
    await db.cards.put(toLocalRow({ id: 1000, uuid: "u-0", title: "Card" }));

    // a sync's write asked for just after the read began: the column renamed and its card with it
    const read = readLocalBoard(3, 8, db);
    const written = db.transaction("rw", [db.pipelines, db.cards], async () => {
      await db.pipelines.where("serverId").equals(5).modify({ name: "Renomeada" });
      await db.cards.where("serverId").equals(1000).modify({ title: "Nova" });
    });
    const [board] = await Promise.all([read, written]);
    const seen = { column: board!.columns[0]!.name, card: board!.pages[0]!.entries[0]!.card.title };
    expect([
      { column: "Etapa", card: "Card" },
      { column: "Renomeada", card: "Nova" },
    ]).toContainEqual(seen);
  });
});
