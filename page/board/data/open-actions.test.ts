import { describe, expect, it } from "vitest";
import type { PendingAction } from "../../outbox";
import type { BoardCardEntry, BoardPipeline, ColumnCardPage } from "./board-types";
import { overlayBoardColumns, overlayColumnPage } from "./open-actions";

const entry = (pivot: number, id: number, column: number, title = `card ${id}`): BoardCardEntry => ({
  card_pivot_id: pivot,
  card_id: id,
  pipeline_id: column,
  card: { id, uuid: `0000000${id}-aaaa-4bbb-8ccc-000000000000`, title },
});
const action = (op: string, payload: Record<string, unknown>, seq: number): PendingAction =>
  ({ id: `a${seq}`, entity: "cards", entityId: String(payload.cardId), type: "update", payload: { op, ...payload }, previousState: null, status: "pending", chainKey: `cards:${String(payload.cardId)}`, seq, createdAt: seq }) as PendingAction;
const column = (id: number, entries: BoardCardEntry[], total = entries.length): BoardPipeline =>
  ({ id, name: `c${id}`, cards: { data: entries, total } }) as unknown as BoardPipeline;
const page = (entries: BoardCardEntry[], extra: Partial<ColumnCardPage> = {}): ColumnCardPage => ({
  cards: entries,
  currentPage: 1,
  lastPage: 1,
  total: entries.length,
  nextCursor: null,
  hasMore: false,
  ...extra,
});
const titles = (c: BoardPipeline) => (c.cards?.data ?? []).map((e) => e.card.title);

const moveToTop = action("move", { cardId: 1, cardPivotId: 11, toPipelineId: 2, toPosition: 0 }, 1);
const rename = action("update", { cardId: 3, title: "renomeado" }, 2);

describe("open actions over what the board reads", () => {
  it("moves a card to the top of the next column and renames another in a board answer, totals following", async () => {
    const columns = [column(1, [entry(11, 1, 1), entry(12, 2, 1)], 5), column(2, [entry(13, 3, 2)], 1)];
    const out = await overlayBoardColumns(columns, { actions: [moveToTop, rename], plainView: true });
    expect(out.map(titles)).toEqual([["card 2"], ["card 1", "renomeado"]]);
    expect(out.map((c) => c.cards?.total)).toEqual([4, 2]);
    expect(out[1]!.cards!.data[0]).toMatchObject({ pipeline_id: 2, card: { pipeline_id: 2 } });
  });

  it("takes a moved card the column page lacks from the local database, with the changes made to it before", async () => {
    const renameMoved = action("update", { cardId: 1, title: "antes de mover" }, 0);
    const target = await overlayColumnPage(2, page([entry(13, 3, 2)]), {
      actions: [renameMoved, moveToTop],
      plainView: true,
      entryOf: async (pivot) => (pivot === 11 ? entry(11, 1, 1) : undefined),
    });
    expect(target.cards.map((e) => e.card.title)).toEqual(["antes de mover", "card 3"]);
    expect(target.total).toBe(2);
    const source = await overlayColumnPage(1, page([entry(11, 1, 1), entry(12, 2, 1)]), { actions: [moveToTop], plainView: true });
    expect(source.cards.map((e) => e.card_pivot_id)).toEqual([12]);
    expect(source.total).toBe(1);
  });

  it.each<[string, Partial<ColumnCardPage>, boolean, number[]]>([
    ["a sorted or filtered view does not gain it", {}, false, [13]],
    ["a later page keeps its cards", { currentPage: 2, hasMore: false }, true, [13]],
    ["a place past the loaded first page is left to a later page", { hasMore: true, total: 20 }, true, [13]],
  ])("a move into a column: %s", async (_name, extra, plainView, pivots) => {
    const far = action("move", { cardId: 1, cardPivotId: 11, toPipelineId: 2, toPosition: extra.hasMore ? 5 : 0 }, 1);
    const out = await overlayColumnPage(2, page([entry(13, 3, 2)], extra), { actions: [far], plainView, entryOf: async () => entry(11, 1, 1) });
    expect(out.cards.map((e) => e.card_pivot_id)).toEqual(pivots);
  });

  it("leaves deleted cards out and ignores other entities' actions", async () => {
    const del = action("delete", { cardId: 12 }, 3);
    const column_ = { ...action("update", { cardId: 11, title: "x" }, 4), entity: "pipelines" } as PendingAction;
    const out = await overlayColumnPage(1, page([entry(11, 11, 1), entry(12, 12, 1)]), { actions: [del, column_], plainView: true });
    expect(out.cards.map((e) => e.card.title)).toEqual(["card 11"]);
    expect(out.total).toBe(1);
  });
});
