// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { LocalDatabase, generateUuid } from "../core/db";
import { LocalCardRows } from "./local-rows";

const opened: LocalDatabase[] = [];
afterEach(() => {
  for (const db of opened.splice(0)) {
    db.close();
    indexedDB.deleteDatabase(db.name);
  }
});

function rows() {
  const db = new LocalDatabase(`rows-${generateUuid()}`);
  opened.push(db);
  return { db, rows: new LocalCardRows(db, () => 1000) };
}

const entry = (id: number, title: string) => ({ card_id: id, card_pivot_id: 100 + id, pipeline_id: 5, card: { id, uuid: `u-${id}`, title } });

describe("pushed cards stored in one write", () => {
  it("keeps one row per card and link, the last copy given, beside the rows already there", async () => {
    const { db, rows: local } = rows();
    await local.storeServerCard(entry(1, "antes"), { pipelineId: 5, environmentId: 2 });
    await local.storeServerCards([
      { answer: entry(2, "primeira"), context: { pipelineId: 5, environmentId: 2 } },
      { answer: entry(1, "depois"), context: { pipelineId: 5, environmentId: 2 } },
      // the same delivery twice, and an entry the service gave no id
      { answer: entry(2, "segunda"), context: { pipelineId: 5, environmentId: 2 } },
      { answer: { card: { uuid: "sem-id", title: "x" } } },
    ]);
    const cards = (await db.cards.toArray()).map((r) => [r.serverId, r.title]).sort();
    expect(cards).toEqual([
      [1, "depois"],
      [2, "segunda"],
    ]);
    const links = (await db.cardPivots.toArray()).map((r) => [r.serverId, r.card_id, r.environment_id]).sort();
    expect(links).toEqual([
      [101, 1, 2],
      [102, 2, 2],
    ]);
  });
});
