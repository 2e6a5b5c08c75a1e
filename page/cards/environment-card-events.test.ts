// @vitest-environment node
import { describe, expect, it } from "vitest";
import { QueryClient } from "@tanstack/react-query";
import { CardQueryIndex } from "../core/query";
import { isCardHiddenFrom } from "../environments";
import { CardCaches } from "./card-caches";
import { CardIdentities } from "./card-identity";
import { environmentCardEventMap } from "./environment-card-events";
import type { BatchSchedule } from "./push-batch";
import { board, entry } from "./testkit/card-world";

const U = "5a4b3c2d-1e0f-4a9b-8c7d-6e5f4a3b2c1d";
const boardKey = ["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null];
const viewer = { id: 3, name: "Ana" };

type Obj = Record<string, unknown>;

async function setup(columns: Array<{ id: number; entries: unknown[] }>, isMember = false, burstSchedule?: BatchSchedule) {
  const client = new QueryClient();
  const index = new CardQueryIndex();
  index.install(client.getQueryCache());
  const events = new EventTarget();
  const caches = new CardCaches(client, { index, identities: new CardIdentities(), events });
  client.setQueryData(boardKey, board(columns));
  await new Promise((r) => setTimeout(r, 0)); // the index follows the cache on the next turn
  const stored: Obj[] = [];
  const map = environmentCardEventMap(
    { caches, events, storeLocal: async (e) => void stored.push(e), burstSchedule },
    { queryClient: client, viewer, isMember, environmentId: 1 },
  ) as Record<string, (payload: unknown) => void>;
  const heard: Array<[string, Obj]> = [];
  for (const name of ["card-updated", "card-deleted"]) events.addEventListener(name, (e) => heard.push([name, (e as CustomEvent).detail]));
  const column = (id: number) =>
    (client.getQueryData<ReturnType<typeof board>>(boardKey)!.pipelines.find((c) => c.id === id)!.cards.data as Array<{ card: Obj }>).map((e) => e.card);
  return { client, map, heard, column, stored, push: (event: string, payload: unknown) => map[event]!(payload) };
}

const card = (id: number, extra: Obj = {}) => ({ id, uuid: id === 42 ? U : `u-${id}`, title: `t${id}`, ...extra });

describe("card.updated", () => {
  it.each([
    ["newer", "2026-05-02 10:00:01", "novo", true],
    ["same moment", "2026-05-02 10:00:00", "novo", true],
    ["older", "2026-05-02 09:59:59", "t42", false],
    ["without a time", undefined, "novo", true],
  ] as const)("a %s copy (updated at %s) leaves the title %s", async (_name, updatedAt, title, raises) => {
    const w = await setup([{ id: 5, entries: [entry(card(42, { updated_at: "2026-05-02 10:00:00" }), 1)] }]);
    const pushed = entry(card(42, { title: "novo", ...(updatedAt ? { updated_at: updatedAt } : {}) }), 1);
    w.push("card.updated", { card: pushed, environment_id: 1, pipeline_id: 5 });
    expect(w.column(5)[0]!.title).toBe(title);
    expect(w.heard.length > 0).toBe(raises);
  });

  it("a repeat of the same copy changes nothing more", async () => {
    const w = await setup([{ id: 5, entries: [entry(card(42, { comments_count: 2 }), 1)] }]);
    const payload = { card: entry(card(42, { title: "novo", updated_at: "2026-05-02 10:00:00" }), 1), environment_id: 1, pipeline_id: 5 };
    w.push("card.updated", payload);
    const once = w.client.getQueryData(boardKey);
    w.push("card.updated", payload);
    expect(w.client.getQueryData(boardKey)).toEqual(once);
  });

  it.each([
    ["a restricted viewer not listed", true, { restricted: true, allowed_user_ids: [4] }, true],
    ["a restricted viewer listed by text id", true, { restricted: true, allowed_user_ids: ["3"] }, false],
    ["a restricted viewer and no readable list", true, { restricted: true }, true],
    ["a viewer with full rights", false, { restricted: true, allowed_user_ids: [4] }, false],
    ["an open card", true, { restricted: false }, false],
  ] as const)("%s: hidden %s", async (_name, restrictedViewer, visibility, gone) => {
    const w = await setup([{ id: 5, entries: [entry(card(42), 1)] }], restrictedViewer);
    w.push("card.updated", { card: entry(card(42, { title: "novo" }), 1), environment_id: 1, pipeline_id: 5, visibility });
    expect(w.column(5).length).toBe(gone ? 0 : 1);
    expect(w.heard.some(([name]) => name === "card-deleted")).toBe(gone);
  });
});

describe("a related card named by id alone", () => {
  const titled = { input_card_id: 7, type: "relation", value: "Contrato", relation_card_id: 9, relation_card: { title: "Contrato" } };
  const byId = (relation: number) => ({ input_card_id: 7, type: "relation", value: null, relation_card_id: relation, relation_card: null });
  it.each([
    ["the same related card keeps the title read for this viewer", 9, "Contrato", false],
    ["another related card is read again", 11, null, true],
  ] as const)("%s", async (_name, relation, shown, refetched) => {
    const w = await setup([{ id: 5, entries: [entry(card(42, { inputs: [titled] }), 1)] }]);
    const refetches: unknown[] = [];
    w.client.getQueryCache().subscribe((e) => e.type === "updated" && e.action.type === "invalidate" && refetches.push(e.query.queryKey));
    w.push("card.updated", { card: entry(card(42, { title: "novo", inputs: [byId(relation)] }), 1), environment_id: 1, pipeline_id: 5 });
    const inputs = w.column(5)[0]!.inputs as Obj[];
    expect(inputs[0]).toMatchObject({ value: shown, relation_card_id: relation });
    expect((w.heard.find(([name]) => name === "card-updated")![1].inputs as Obj[])[0]!.value).toBe(shown);
    expect(refetches.length > 0).toBe(refetched);
  });

  it("a moved card keeps its related card's title", async () => {
    const w = await setup([
      { id: 5, entries: [entry(card(42, { inputs: [titled] }), 1)] },
      { id: 6, entries: [] },
    ]);
    w.push("card.moved", { card_id: 42, environment_id: 1, from: { pipeline_id: 5 }, to: { pipeline_id: 6, position: 0 }, card: entry(card(42, { inputs: [byId(9)] }), 1) });
    expect((w.column(6)[0]!.inputs as Obj[])[0]).toMatchObject({ value: "Contrato", relation_card: { title: "Contrato" } });
  });
});

describe("who a restricted card is hidden from", () => {
  it.each([
    [{ restricted: "1", allowed_user_ids: [" 3 "] }, 3, false],
    [{ restricted: true, allowed_user_ids: [3] }, "3", false],
    [{ restricted: true, allowed_user_ids: [3] }, "x", true],
    [{ restricted: true, allowed_user_ids: [null, ""] }, 0, true],
    [{ restricted: true, allowed_user_ids: "3" }, 3, true],
    [{ restricted: 0, allowed_user_ids: [] }, 3, false],
  ] as const)("%j for user %j: hidden %s", (visibility, userId, hidden) => {
    expect(isCardHiddenFrom(visibility, userId, true)).toBe(hidden);
  });
});

describe("card.created and card.moved", () => {
  it.each([
    [true, [99, 1, 2]],
    [false, [1, 2, 99]],
  ] as const)("top %s puts the card at %j, once however often it arrives", async (top, order) => {
    const w = await setup([{ id: 5, entries: [entry(card(1), 1), entry(card(2), 2)] }]);
    const payload = { card: entry(card(99), 9), environment_id: 1, pipeline_id: 5, top };
    w.push("card.created", payload);
    w.push("card.created", payload);
    expect(w.column(5).map((c) => c.id)).toEqual(order);
    expect(w.stored).toHaveLength(2);
  });

  it("a subtask that does not belong to the board stays out of its columns", async () => {
    const w = await setup([{ id: 5, entries: [entry(card(1), 1)] }]);
    w.push("card.created", { card: entry(card(99, { parent_card_id: 1 }), 9), environment_id: 1, pipeline_id: 5 });
    expect(w.column(5).map((c) => c.id)).toEqual([1]);
  });

  it("a move to the top of the same column, delivered twice, leaves one copy on top", async () => {
    const w = await setup([{ id: 5, entries: [entry(card(1), 1), entry(card(2), 2), entry(card(3), 3)] }]);
    const payload = { card: entry(card(3), 3), card_id: 3, environment_id: 1, from: { pipeline_id: 5 }, to: { pipeline_id: 5, position: 0 } };
    w.push("card.moved", payload);
    w.push("card.moved", payload);
    expect(w.column(5).map((c) => c.id)).toEqual([3, 1, 2]);
  });
});

describe("a burst of created cards", () => {
  /** A schedule run by hand: the test says when the frame comes. */
  const byHand = () => {
    const waiting: Array<() => void> = [];
    return { schedule: ((flush) => void waiting.push(flush)) as BatchSchedule, frame: () => waiting.splice(0).forEach((flush) => flush()) };
  };
  const created = (id: number, extra: Obj = {}) => ({ card: entry(card(id), id), environment_id: 1, pipeline_id: 5, ...extra });

  it("goes into the column in one write at the frame, in arrival order, each card once", async () => {
    const hand = byHand();
    const w = await setup([{ id: 5, entries: [entry(card(1), 1)] }], false, hand.schedule);
    let writes = 0;
    w.client.getQueryCache().subscribe((event) => {
      if (event.type === "updated" && event.action.type === "success") writes++;
    });
    for (const payload of [created(7), created(8, { top: true }), created(9), created(7)]) w.push("card.created", payload);
    expect(w.column(5).map((c) => c.id)).toEqual([1]);
    hand.frame();
    expect(w.column(5).map((c) => c.id)).toEqual([8, 1, 7, 9]);
    expect(writes).toBe(1);
    expect(w.stored).toHaveLength(4);
  });

  it("is in place before a later event of another kind is applied", async () => {
    const hand = byHand();
    const w = await setup([{ id: 5, entries: [entry(card(1), 1)] }], false, hand.schedule);
    w.push("card.created", created(7));
    w.push("card.deleted", { card_id: 7, environment_id: 1, pipeline_id: 5 });
    expect(w.column(5).map((c) => c.id)).toEqual([1]);
    expect(w.heard.map(([name]) => name)).toEqual(["card-deleted"]);
    // the frame finds nothing more to do
    hand.frame();
    expect(w.column(5).map((c) => c.id)).toEqual([1]);
  });

  it("takes its updates in arrival order at the frame: a newer copy wins, a late older one changes nothing", async () => {
    const hand = byHand();
    const w = await setup([{ id: 5, entries: [entry(card(1), 1)] }], false, hand.schedule);
    const update = (title: string, at: string) => ({ card: entry(card(7, { title, updated_at: at }), 7), environment_id: 1, pipeline_id: 5 });
    w.push("card.created", created(7));
    w.push("card.updated", update("segunda", "2026-05-02 10:00:02"));
    w.push("card.updated", update("primeira", "2026-05-02 10:00:01"));
    expect(w.column(5).map((c) => c.id)).toEqual([1]);
    expect(w.heard).toEqual([]);
    hand.frame();
    expect(w.column(5).map((c) => [c.id, c.title])).toEqual([
      [1, "t1"],
      [7, "segunda"],
    ]);
    expect(w.heard.filter(([name]) => name === "card-updated").map(([, detail]) => detail.title)).toEqual(["segunda"]);
  });
});

describe("comment counts", () => {
  const comment = { id: 70, text: "oi" };
  /** Cached comment pages, the newest first. */
  const commentPages = (...pages: object[][]) => ({ pages: pages.map((data, i) => ({ data, next_cursor: i < pages.length - 1 ? `c${i}` : null })), pageParams: pages.map((_, i) => (i ? `c${i - 1}` : null)) });

  it.each([
    ["the service's count", { comments_count: 7 }, 7],
    ["one more, once, without a count", {}, 3],
  ] as const)("comment.created twice takes %s", async (_name, extra, expected) => {
    const w = await setup([{ id: 5, entries: [entry(card(42, { comments_count: 2 }), 1)] }]);
    w.client.setQueryData(["cardComments", 42], commentPages([{ id: 12 }], [{ id: 3 }]));
    w.push("comment.created", { card_id: 42, comment, ...extra });
    w.push("comment.created", { card_id: 42, comment, ...extra });
    expect(w.column(5)[0]!.comments_count).toBe(expected);
    // into the newest page, after what it held
    expect(w.client.getQueryData(["cardComments", 42])).toEqual(commentPages([{ id: 12 }, comment], [{ id: 3 }]));
  });

  it.each([
    ["an unknown comment", 71, 2],
    ["a known comment", 70, 1],
  ] as const)("comment.deleted of %s leaves the count at %i", async (_name, commentId, expected) => {
    const w = await setup([{ id: 5, entries: [entry(card(42, { comments_count: 2 }), 1)] }]);
    w.client.setQueryData(["cardComments", 42], commentPages([{ id: 12 }], [comment]));
    w.push("comment.deleted", { card_id: 42, comment_id: commentId });
    w.push("comment.deleted", { card_id: 42, comment_id: commentId });
    expect(w.column(5)[0]!.comments_count).toBe(expected);
  });
});

describe("card.history_appended", () => {
  it.each([
    ["checklist", "remove", { checklist_subtasks_count: 4, checklist_summary: { done: 3, total: 4 } }],
    ["subtask", "add", { subtasks_count: 2 }],
    ["title", "update", { title: "novo" }],
    ["comment", "add", null],
  ] as const)("%s %s changes %j", async (field, type, change) => {
    const w = await setup([{ id: 5, entries: [entry(card(42, { checklist_subtasks_count: 5, checklist_summary: { done: 3, total: 5 }, subtasks_count: 1, comments_count: 2 }), 1)] }]);
    w.client.setQueryData(["cardHistory", U], []);
    const payload = { card_id: 42, card_uuid: U, entry: { id: 9, type, user_id: 3, params: { field, new_value: "novo" } } };
    w.push("card.history_appended", payload);
    w.push("card.history_appended", payload);
    expect(w.client.getQueryData<Obj[]>(["cardHistory", U])).toEqual([expect.objectContaining({ id: 9, user: expect.objectContaining({ id: 3, name: "Ana" }) })]);
    const updates = w.heard.filter(([name]) => name === "card-updated").map(([, detail]) => detail);
    expect(updates[0]).toEqual(change ? { card_id: 42, ...change } : undefined);
  });

  it("leaves the read the history still owes (entries written before a new subscription) owed", async () => {
    const w = await setup([{ id: 5, entries: [entry(card(42), 1)] }]);
    w.client.setQueryData(["cardHistory", U], [{ id: 1, type: "created" }]);
    await w.client.invalidateQueries({ queryKey: ["cardHistory", U] });
    w.push("card.history_appended", { card_id: 42, card_uuid: U, entry: { id: 9, type: "add", params: { field: "subtask" } } });
    const history = w.client.getQueryCache().find({ queryKey: ["cardHistory", U], exact: true })!;
    expect((history.state.data as Obj[]).map((e) => e.id)).toEqual([9, 1]);
    expect(history.state.isInvalidated).toBe(true);
  });
});

describe("a subtask or checklist change from another tab", () => {
  const before = { subtasks_count: 1, checklist_subtasks_count: 5, checklist_summary: { done: 3, total: 5 } };
  // what the service counts after the change, on the parent's update and on its history entry alike
  const after = { subtasks_count: 2, checklist_subtasks_count: 4, checklist_summary: { done: 4, total: 5 } };
  const parentUpdate = { card: entry(card(42, { ...after, updated_at: "2026-05-02 10:00:00" }), 1), environment_id: 1, pipeline_id: 5 };
  const history = (id: number, field: string, type: string) => ({ card_id: 42, card_uuid: U, entry: { id, type, user_id: 3, params: { field, new_value: "Item" } }, counters: after });

  it.each([
    ["the parent's update first", ["update", "history"]],
    ["the history entry first", ["history", "update"]],
    ["each twice", ["history", "update", "history", "update"]],
  ] as const)("counts a new subtask and a completed checklist item once, with %s", async (_name, order) => {
    const w = await setup([{ id: 5, entries: [entry(card(42, before), 1)] }]);
    w.client.setQueryData(["cardHistory", U], []);
    w.client.setQueryData(["cardDataV2", U], { card: card(42, before) });
    for (const step of order) {
      if (step === "update") w.push("card.updated", parentUpdate);
      else {
        w.push("card.history_appended", history(9, "subtask", "add"));
        w.push("card.history_appended", history(10, "checklist", "alter"));
      }
    }
    expect(w.column(5)[0]).toMatchObject(after);
    expect((w.client.getQueryData<Obj>(["cardDataV2", U])!.card as Obj)).toMatchObject(after);
    // every window event the board applies carries the service's counts, never one more
    for (const [name, detail] of w.heard) if (name === "card-updated" && "subtasks_count" in detail) expect(detail.subtasks_count).toBe(after.subtasks_count);
  });

  it("reads a known entry again as the service completed it, without counting again", async () => {
    const w = await setup([{ id: 5, entries: [entry(card(42, before), 1)] }]);
    w.client.setQueryData(["cardHistory", U], []);
    const { counters: _counters, ...bare } = history(9, "subtask", "add");
    w.push("card.history_appended", bare);
    w.push("card.history_appended", { ...bare, entry: { ...bare.entry, new_value: "Item completo" } });
    expect(w.client.getQueryData<Obj[]>(["cardHistory", U])).toEqual([expect.objectContaining({ id: 9, new_value: "Item completo" })]);
    expect(w.heard.filter(([name]) => name === "card-updated").map(([, detail]) => detail)).toEqual([{ card_id: 42, subtasks_count: 2 }]);
  });

  it("without the service's counters steps once per entry, never again for a repeat", async () => {
    const w = await setup([{ id: 5, entries: [entry(card(42, before), 1)] }]);
    w.client.setQueryData(["cardHistory", U], []);
    const { counters: _counters, ...bare } = history(9, "subtask", "remove");
    w.push("card.history_appended", bare);
    w.push("card.history_appended", bare);
    // the board applies what the window event carries
    expect(w.heard.filter(([name]) => name === "card-updated").map(([, detail]) => detail)).toEqual([{ card_id: 42, subtasks_count: 0 }]);
  });
});

describe("attachments", () => {
  it("a removal without a cover keeps the cover this page is still uploading", async () => {
    const cover = { uuid: "a1", url: "blob:http://x/1" };
    const w = await setup([{ id: 5, entries: [entry(card(42, { last_annex: cover, attachments_count: 2 }), 1)] }]);
    w.client.setQueryData(["cardDataV2", U], { card: card(42, { last_annex: cover }) });
    w.client.setQueryData(["cardAttachments", U], [{ uuid: "a1" }, { uuid: "a2" }]);
    w.push("card.annex.deleted", { data: { card_uuid: U, annex_uuid: "a2", last_annex: null, attachments_count: 1 } });
    expect(w.column(5)[0]).toMatchObject({ last_annex: cover, attachments_count: 1 });
    expect(w.client.getQueryData(["cardAttachments", U])).toEqual([{ uuid: "a1" }]);
  });

  it("an added attachment delivered twice is listed once, with the service's count", async () => {
    const w = await setup([{ id: 5, entries: [entry(card(42, { attachments_count: 0 }), 1)] }]);
    w.client.setQueryData(["cardDataV2", U], { card: card(42) });
    w.client.setQueryData(["cardAttachments", U], []);
    const annex = { uuid: "a3", url: "https://x/f.png" };
    for (let i = 0; i < 2; i++) w.push("card.annex.added", { card_uuid: U, annex, last_annex: annex, attachments_count: 1 });
    expect(w.client.getQueryData(["cardAttachments", U])).toEqual([annex]);
    expect(w.column(5)[0]).toMatchObject({ attachments_count: 1, last_annex: annex });
  });
});
