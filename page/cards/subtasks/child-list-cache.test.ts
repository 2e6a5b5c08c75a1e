// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { queryClient } from "../../core/query";
import { ChildListCache } from "./child-list-cache";
import { moveRow, removeRow, type ChildPages } from "../child-rows";

const pages = (...ids: number[]): ChildPages => ({ pages: [{ data: ids.map((id) => ({ id, uuid: `u-${id}`, title: `Sub ${id}` })), total: ids.length }], pageParams: [1] });
const pendingKey = ["subtask", 7, "pending", "", "none", "sort_card", "", {}];
const searchedKey = ["subtask", 7, "pending", "sub", "none", "sort_card", "", {}];
const otherParent = ["subtask", 8, "pending", "", "none", "sort_card", "", {}];

function world() {
  const lists = new ChildListCache(queryClient, ["subtask", 7], "subtasks_count", 7, async () => ({ amount_subtask_pending: 0 }));
  const before = { pending: pages(1, 2, 3), searched: pages(2, 3), other: pages(1, 9) };
  queryClient.setQueryData(pendingKey, before.pending);
  queryClient.setQueryData(searchedKey, before.searched);
  queryClient.setQueryData(otherParent, before.other);
  return { lists, before };
}

afterEach(() => queryClient.clear());

describe("a write to a parent's child lists", () => {
  it("is drawn in every list of the parent at once and, when refused, each is put back as it was", async () => {
    const { lists, before } = world();
    let refuse!: (error: Error) => void;
    const writing = lists.write(
      (data) => removeRow(data, 2),
      () => new Promise((_resolve, reject) => (refuse = reject)),
    );
    await until(() => refuse !== undefined);
    expect(queryClient.getQueryData<ChildPages>(pendingKey)!.pages[0]).toMatchObject({ data: [{ id: 1 }, { id: 3 }], total: 2 });
    expect(queryClient.getQueryData<ChildPages>(searchedKey)!.pages[0]).toMatchObject({ data: [{ id: 3 }], total: 1 });
    refuse(new Error("422"));
    await expect(writing).rejects.toThrow("422");
    expect(queryClient.getQueryData(pendingKey)).toEqual(before.pending);
    expect(queryClient.getQueryData(searchedKey)).toEqual(before.searched);
    expect(queryClient.getQueryData(otherParent)).toEqual(before.other);
  });

  it("leaves a list that something else rewrote meanwhile to its refetch, and keeps a taken write", async () => {
    const { lists } = world();
    let refuse!: (error: Error) => void;
    const writing = lists.write(
      (data) => moveRow(data, 3, 0),
      () => new Promise((_resolve, reject) => (refuse = reject)),
    );
    await until(() => refuse !== undefined);
    const pushed = pages(3, 1, 2, 4);
    queryClient.setQueryData(pendingKey, pushed);
    refuse(new Error("409"));
    await expect(writing).rejects.toThrow("409");
    expect(queryClient.getQueryData(pendingKey)).toEqual(pushed);
    expect(queryClient.getQueryState(pendingKey)!.isInvalidated).toBe(true);

    const taken = await lists.write((data) => moveRow(data, 3, 0), async () => "ok");
    expect(taken).toBe("ok");
    expect(queryClient.getQueryData<ChildPages>(searchedKey)!.pages[0]!.data.map((r) => r.id)).toEqual([3, 2]);
  });
});

async function until(check: () => boolean) {
  for (let i = 0; i < 200 && !check(); i++) await new Promise((r) => setTimeout(r, 1));
  expect(check()).toBe(true);
}
