// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { stripLocalFields } from "../../core/db";
import { API, board, cardWorld, entry, http, HttpResponse, serviceForSuite, until } from "../testkit/card-world";
import { deleteComment } from "./comment-writes";
import { cardCommentsKey } from "./comment-record";

const U = "7e6d5c4b-3a29-4f18-8e07-d6c5b4a39281";
const service = serviceForSuite();
const boardKey = ["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null];
const card42 = { id: 42, uuid: U, title: "com comentários", comments_count: 2 };

let world: ReturnType<typeof cardWorld>;
afterEach(() => world?.dispose());

const cached = () => world.client.getQueryCache().getAll().map((q) => [q.queryKey, q.state.data]);
const row42 = async () => stripLocalFields((await world.db.cards.where("serverId").equals(42).first())!);
const count = () => world.client.getQueryData<ReturnType<typeof board>>(boardKey)!.pipelines[0]!.cards.data.map((e) => (e as { card: { comments_count: number } }).card.comments_count);

describe("deleting a comment", () => {
  it("the list and the counter change at once; a refusal puts them and the local row back exactly", async () => {
    world = cardWorld();
    await world.seedCard(card42);
    world.client.setQueryData(boardKey, board([{ id: 5, entries: [entry(card42, 900)] }]));
    world.client.setQueryData(cardCommentsKey(42), { pages: [{ data: [{ id: 7, uuid: "c-7" }, { id: 8, uuid: "c-8" }], next_cursor: null }], pageParams: [null] });
    const before = { caches: cached(), row: await row42() };
    let answer!: (reply: Response) => void;
    service.use(http.delete(`${API}/comments/8`, () => new Promise<Response>((resolve) => (answer = resolve))));

    const deleting = deleteComment(world.store, 42, U, { id: 8 });
    await until(() => service.sent.length === 1, "delete sent");
    expect(count()).toEqual([1]);
    expect(world.client.getQueryData<{ pages: Array<{ data: Array<{ id: number }> }> }>(cardCommentsKey(42))!.pages[0]!.data.map((c) => c.id)).toEqual([7]);
    answer(HttpResponse.json({ message: "não" }, { status: 403 }));
    await expect(deleting).rejects.toBeDefined();
    expect(cached()).toEqual(before.caches);
    await until(async () => (await row42()).comments_count === 2, "local row back");
    expect(await row42()).toEqual(before.row);
  });
});
