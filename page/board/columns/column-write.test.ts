// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { API, columnWorld, http, HttpResponse, serviceForSuite, until } from "../testkit/column-world";
import { reorderColumn } from "../kanban/reorder-column";
import { environmentBoards, onColumns, writeColumns } from "./column-write";

const service = serviceForSuite();
const boardKey = ["environment-board", 3, 1, 8, "", "asc", "sort", null, null, null];
const filteredKey = ["environment-board", 3, 1, 8, "busca", "asc", "sort", null, null, null];
const settingsKey = ["pipelines", 3];

let world: ReturnType<typeof columnWorld>;
afterEach(() => world?.dispose());

const columns = () => [
  { id: 1, name: "A", sort: 0, cards: { data: [] } },
  { id: 2, name: "B", sort: 1, cards: { data: [] } },
  { id: 3, name: "C", sort: 2, cards: { data: [] } },
];
const cached = () => world.client.getQueryCache().getAll().map((q) => [q.queryKey, q.state.data]);
const names = (key: readonly unknown[]) => world.client.getQueryData<{ pipelines: Array<{ name: string }> }>(key)!.pipelines.map((c) => c.name);

describe("the column write path", () => {
  it("a reorder the service refuses leaves every cached board exactly as it was", async () => {
    world = columnWorld();
    world.client.setQueryData(boardKey, { pipelines: columns() });
    world.client.setQueryData(filteredKey, { pipelines: columns().slice(1) });
    const before = cached();
    let refuse!: () => void;
    const gate = new Promise<void>((resolve) => (refuse = resolve));
    service.use(http.post(`${API}/pipeline/order/3`, async () => (await gate, HttpResponse.json({ message: "não" }, { status: 422 }))));
    const send = ({ pipelineId, sort, enterpriseId, environmentId }: { pipelineId: number | string; sort: number; enterpriseId: unknown; environmentId: unknown }) =>
      world.queue.queueReorderPipeline(pipelineId, sort, enterpriseId as number, environmentId as number);

    const reordering = reorderColumn(world.client, 3, 1, send, { fromId: 3, toIndex: 0 });
    await until(() => service.sent.length === 1, "reorder sent");
    expect(names(boardKey)).toEqual(["C", "A", "B"]);
    expect(names(filteredKey)).toEqual(["C", "B"]);
    refuse();
    await expect(reordering).rejects.toBeDefined();
    expect(cached()).toEqual(before);
  });

  it("a query rewritten while the write was out is refetched instead of put back; the others are put back", async () => {
    world = columnWorld();
    world.client.setQueryData(boardKey, { pipelines: columns() });
    world.client.setQueryData(settingsKey, columns());
    const settingsBefore = world.client.getQueryData(settingsKey);
    const writing = writeColumns(world.client, {
      changes: [
        [environmentBoards(3), onColumns((list) => list.filter((c) => c.id !== 2))],
        [settingsKey, (list) => (list as Array<{ id: number }>).filter((c) => c.id !== 2)],
      ],
      send: async () => {
        // a push renames a column meanwhile
        world.client.setQueryData(boardKey, { pipelines: [{ id: 1, name: "A2", sort: 0 }] });
        throw new Error("recusado");
      },
    });
    await expect(writing).rejects.toThrow("recusado");
    expect(world.client.getQueryData(settingsKey)).toEqual(settingsBefore);
    expect(names(boardKey)).toEqual(["A2"]);
    expect(world.client.getQueryState(boardKey)?.isInvalidated).toBe(true);
  });
});
