// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { toLocalRow } from "../../core/db";
import { GENERIC_FAILURE } from "../../outbox";
import { API, columnWorld as newWorld, http, HttpResponse, serviceForSuite, until } from "../testkit/column-world";
import { PIPELINE_IN_TRASH, UNKNOWN_PIPELINE_OP } from "./pipeline-outbox";

const service = serviceForSuite();
const COLUMN_UUID = "5d1e6a2b-7c3f-4a8e-9b0d-1f2e3a4b5c6d";
const CARD_UUID = "3a9f1c2e-8b4d-4e6a-a1c3-5d7e9f0b2c4a";
const TEMP_ID = 1765950000000;
const boardKey = ["environment-board", 3, 1, 8, "", "asc", "sort", null, null, null];

let world: ReturnType<typeof newWorld>;
afterEach(() => world?.dispose());

function columnWorld(options: Parameters<typeof newWorld>[0] = {}) {
  world = newWorld(options);
  return { ...world.columns, events: world.events, queue: world.queue };
}

const allDone = () => until(async () => (await world.engine.listOpenActions()).length === 0, "queue drained");
const offline = () => HttpResponse.error();
const sentPaths = async () => (await service.settled()).map((r) => `${r.method} ${r.path}`);

/** A board column the page created: in the cache with its temporary id and uuid, as the board shows it. */
function cacheOptimisticColumn() {
  world.client.setQueryData(boardKey, {
    pipelines: [
      { id: 9, uuid: "0c9b8a7d-6e5f-4a3b-8c2d-1e0f9a8b7c6d", name: "Backlog", sort: 0, cards: { data: [] } },
      { id: TEMP_ID, client_key: TEMP_ID, uuid: COLUMN_UUID, name: "Nova", sort: TEMP_ID, is_optimistic: true, cards: { data: [] } },
    ],
  });
}

describe("column creates", () => {
  it("a column made offline and renamed twice reaches the service as one create and two renames, on its service id", async () => {
    const { queue } = columnWorld();
    cacheOptimisticColumn();
    let online = false;
    service.use(
      http.post(`${API}/pipeline`, () => (online ? HttpResponse.json({ pipeline: { id: 77, uuid: COLUMN_UUID, sort: 1 }, seq: 10 }, { status: 201 }) : offline())),
      http.put(`${API}/pipeline/:id`, async ({ request, params }) =>
        online ? HttpResponse.json({ pipeline: { id: Number(params.id), ...((await request.json()) as object) }, seq: 11 }) : offline(),
      ),
    );
    const created = queue.queueCreatePipeline("Nova", 1, 3, "#2563eb", 0, null, COLUMN_UUID);
    // the board still knows the column only by its temporary id
    const renames = [
      queue.queueUpdatePipeline(TEMP_ID, "Primeiro nome", 1, 1, 3, "#2563eb", null),
      queue.queueUpdatePipeline(String(TEMP_ID), "Segundo nome", 1, 1, 3, "#2563eb", null),
    ];
    await until(async () => (await world.engine.listOpenActions()).length === 3 && service.sent.length > 0, "three actions, one try");
    const open = await world.engine.listOpenActions();
    expect(new Set(open.map((a) => a.chainKey))).toEqual(new Set([`pipelines:${COLUMN_UUID}`]));

    online = true;
    await world.engine.queueRun();
    await expect(created).resolves.toMatchObject({ pipeline: { id: 77 } });
    await Promise.all(renames);
    await allDone();
    const sent = await service.settled();
    // offline tries of the create only; no rename was sent before the create got through
    const firstPut = sent.findIndex((r) => r.method === "PUT");
    expect(sent.slice(0, firstPut).every((r) => r.method === "POST" && r.path === "/pipeline")).toBe(true);
    const delivered = sent.slice(firstPut - 1);
    expect(delivered.map((r) => [r.method, r.path, (r.body as { name?: string }).name])).toEqual([
      ["POST", "/pipeline", "Nova"],
      ["PUT", "/pipeline/77", "Primeiro nome"],
      ["PUT", "/pipeline/77", "Segundo nome"],
    ]);
    expect(delivered[0]!.body).toEqual({ uuid: COLUMN_UUID, name: "Nova", enterprise_id: 1, environment_id: 3, color: "#2563eb", hide: 0, photo: "" });
    // the created column's row lets later writes and card creates find its service id
    const row = await world.db.pipelines.where("serverId").equals(77).first();
    expect(row).toMatchObject({ uuid: COLUMN_UUID, environment_id: 3 });
  });

  it("a card created in a column still being created waits for it and goes to the column's service id", async () => {
    const { queue } = columnWorld();
    let online = false;
    service.use(
      http.post(`${API}/pipeline`, () => (online ? HttpResponse.json({ pipeline: { id: 78, uuid: COLUMN_UUID, sort: 2 }, seq: 20 }, { status: 201 }) : offline())),
      http.post(`${API}/card`, async ({ request }) => {
        const body = (await request.json()) as { uuid: string; pipeline_id: number };
        return HttpResponse.json({ card: { id: 500, uuid: body.uuid, title: "t" }, card_pivot_id: 900, pipeline_id: body.pipeline_id, seq: 21 }, { status: 201 });
      }),
    );
    void queue.queueCreatePipeline("Nova", 1, 3, null, 0, "🔥", COLUMN_UUID);
    await until(() => service.sent.length > 0, "column create tried");
    const card = world.cards.writes
      .create({
        send: { uuid: CARD_UUID, title: "Tarefa", description: "", pipelineId: COLUMN_UUID, environmentId: 3, parentCardId: null, annotation: null, responsables: [], dueDate: null, top: false },
      })
      .then((handle) => handle.answer);
    await until(async () => (await world.engine.listOpenActions()).length === 2, "card queued");
    const cardAction = (await world.engine.listOpenActions()).find((a) => a.entity === "cards")!;
    const columnAction = (await world.engine.listOpenActions()).find((a) => a.entity === "pipelines")!;
    expect(cardAction.dependsOn).toBe(columnAction.id);
    // no card is sent while the column is not created
    expect(await sentPaths()).not.toContain("POST /card");

    online = true;
    await world.engine.queueRun();
    await card;
    await allDone();
    const paths = await sentPaths();
    expect(paths.lastIndexOf("POST /pipeline")).toBeLessThan(paths.indexOf("POST /card"));
    const cardBody = service.sent.find((r) => r.path === "/card")!.body as { pipeline_id: number };
    expect(cardBody.pipeline_id).toBe(78);
  });

  it("while the browser reports offline the caller gets no answer, and the create goes out once the network is back", async () => {
    let browserOffline = true;
    const { queue } = columnWorld({ isOffline: () => browserOffline });
    service.use(http.post(`${API}/pipeline`, () => (browserOffline ? offline() : HttpResponse.json({ pipeline: { id: 81, uuid: COLUMN_UUID, sort: 1 }, seq: 12 }, { status: 201 }))));
    await expect(queue.queueCreatePipeline("Nova", 1, 3, null, 0, null, COLUMN_UUID)).resolves.toBeUndefined();
    expect((await world.engine.listOpenActions()).map((a) => a.status)).toEqual(["pending"]);
    browserOffline = false;
    await world.engine.queueRun();
    await allDone();
    expect((await world.engine.listAllActions())[0]!.status).toBe("done");
    expect(await world.db.pipelines.where("serverId").equals(81).count()).toBe(1);
  });

  it("a retry whose first attempt reached the service adopts the column from the 409", async () => {
    const { queue } = columnWorld();
    world.client.setQueryData(boardKey, { pipelines: [] });
    service.use(
      http.post(`${API}/pipeline`, () =>
        HttpResponse.json({ message: "Já existe.", data: { pipeline: { id: 79, uuid: COLUMN_UUID, name: "Nova", sort: 3, deleted_at: null } } }, { status: 409 }),
      ),
    );
    await expect(queue.queueCreatePipeline("Nova", 1, 3, null, 0, null, COLUMN_UUID)).resolves.toMatchObject({
      pipeline: { id: 79 },
      needsRefetch: true,
    });
    await allDone();
    expect((await world.engine.listAllActions())[0]!.status).toBe("done");
    expect(world.client.getQueryState(boardKey)?.isInvalidated).toBe(true);
    expect(await world.db.pipelines.where("serverId").equals(79).count()).toBe(1);
  });

  it("a 409 with the column in the trash fails with the trash text, stored as the generic one", async () => {
    const { queue, events } = columnWorld();
    service.use(
      http.post(`${API}/pipeline`, () =>
        HttpResponse.json({ message: "Já existe.", data: { pipeline: { id: 80, uuid: COLUMN_UUID, deleted_at: "2026-12-01 10:00:00" } } }, { status: 409 }),
      ),
    );
    await expect(queue.queueCreatePipeline("Nova", 1, 3, null, 0, null, COLUMN_UUID)).rejects.toThrow(PIPELINE_IN_TRASH);
    const [action] = await world.engine.listAllActions();
    expect(action).toMatchObject({ status: "failed", error: GENERIC_FAILURE });
    const failure = events.find((e) => e.tipo === "falha");
    expect(failure?.tipo === "falha" && (failure.erro as Error).message).toBe(PIPELINE_IN_TRASH);
    expect(await world.db.pipelines.count()).toBe(0);
  });
});

describe("column edits", () => {
  it("two quick renames of one column go in order; renames of two columns go in the same pass", async () => {
    const { queue } = columnWorld();
    const inFlight: string[] = [];
    let bothAtOnce = false;
    const release: (() => void)[] = [];
    service.use(
      http.put(`${API}/pipeline/:id`, async ({ params }) => {
        inFlight.push(String(params.id));
        if (new Set(inFlight).size === 2) bothAtOnce = true;
        await new Promise<void>((resolve) => release.push(resolve));
        inFlight.splice(inFlight.indexOf(String(params.id)), 1);
        return HttpResponse.json({ seq: 30 });
      }),
    );
    const calls = [
      queue.queueUpdatePipeline(5, "A1", 0, 1, 3, null, "🔥"),
      queue.queueUpdatePipeline(5, "A2", 0, 1, 3, null, "🔥"),
      queue.queueUpdatePipeline(6, "B1", 1, 1, 3, "#111111", null),
    ];
    await until(() => release.length === 2, "two columns sending");
    expect(bothAtOnce).toBe(true);
    while (release.length || (await world.engine.listOpenActions()).length) {
      release.splice(0).forEach((r) => r());
      await new Promise((r) => setImmediate(r));
    }
    await Promise.all(calls);
    const renamesOf5 = (await service.settled()).filter((r) => r.path === "/pipeline/5").map((r) => (r.body as { name: string }).name);
    expect(renamesOf5).toEqual(["A1", "A2"]);
    expect(service.sent.find((r) => r.path === "/pipeline/6")!.body).toEqual({ name: "B1", sort: 1, enterprise_id: 1, environment_id: 3, color: "#111111", photo: null });
  });

  it("each op becomes its call; a delete the service no longer has counts as done and refetches the board", async () => {
    const { queue, pipelineActionHandler } = columnWorld();
    world.client.setQueryData(boardKey, { pipelines: [] });
    await world.db.pipelines.put(toLocalRow({ id: 5, uuid: COLUMN_UUID, environment_id: 3, sort: 0 }));
    service.use(
      http.post(`${API}/pipeline/order/5`, () => HttpResponse.json({ seq: 40 })),
      http.put(`${API}/pipeline/hide/5`, () => HttpResponse.json({ seq: 41 })),
      http.put(`${API}/pipeline/5/restore`, () => HttpResponse.json({ seq: 42 })),
      http.delete(`${API}/pipeline/5`, () => HttpResponse.json({ message: "Coluna não encontrada." }, { status: 404 })),
    );
    await queue.queueReorderPipeline(5, 2, 1, 3);
    await queue.queueHidePipeline(5, 1);
    await queue.updatePipelineViaQueue({ op: "restore", pipelineId: 5 });
    await expect(queue.queueDeletePipeline(5)).resolves.toBeNull();
    await allDone();
    expect((await service.settled()).map((r) => [r.method, r.path, r.body])).toEqual([
      ["POST", "/pipeline/order/5", { sort: 2, enterprise_id: 1, environment_id: 3 }],
      ["PUT", "/pipeline/hide/5", { hide: 1 }],
      ["PUT", "/pipeline/5/restore", {}],
      ["DELETE", "/pipeline/5", undefined],
    ]);
    // every column write is keyed by the column's uuid, known from its local row
    expect(new Set((await world.engine.listAllActions()).map((a) => a.chainKey))).toEqual(new Set([`pipelines:${COLUMN_UUID}`]));
    expect(world.client.getQueryState(boardKey)?.isInvalidated).toBe(true);
    expect(await world.db.pipelines.count()).toBe(0);
    expect(world.engine.serverSeq.ultimoSeqVisto).toBe(42);
    const unknown = { id: "x", entity: "pipelines", entityId: "5", type: "update", payload: { op: "rename" } } as never;
    await expect(pipelineActionHandler(unknown)).rejects.toThrow(`${UNKNOWN_PIPELINE_OP}rename`);
  });

  it("a refused rename cancels the column's later actions and keeps the cache and the local row", async () => {
    const { queue } = columnWorld();
    world.client.setQueryData(boardKey, { pipelines: [{ id: 5, uuid: COLUMN_UUID, name: "Antes", sort: 0 }] });
    await world.db.pipelines.put(toLocalRow({ id: 5, uuid: COLUMN_UUID, environment_id: 3, sort: 0, name: "Antes" }));
    service.use(http.put(`${API}/pipeline/:id`, () => HttpResponse.json({ message: "Você não tem permissão para esta ação neste ambiente." }, { status: 403 })));
    const first = queue.queueUpdatePipeline(5, "Depois", 0, 1, 3, null, null);
    const second = queue.queueHidePipeline(5, 1);
    await expect(first).rejects.toMatchObject({ response: { status: 403 } });
    await expect(second).rejects.toThrow();
    const statuses = (await world.engine.listAllActions()).map((a) => a.status);
    expect(statuses).toEqual(["failed", "canceled"]);
    expect(world.client.getQueryData<{ pipelines: { name: string }[] }>(boardKey)!.pipelines[0]!.name).toBe("Antes");
    expect((await world.db.pipelines.where("serverId").equals(5).first())!.name).toBe("Antes");
  });

  it("a temporary id the page cannot name by uuid is refused before anything is queued", async () => {
    const { queue } = columnWorld();
    await expect(queue.queueUpdatePipeline(TEMP_ID, "x", 0, 1, 3, null, null)).rejects.toThrow("Coluna ainda não criada no servidor.");
    expect(await world.engine.listAllActions()).toEqual([]);
  });
});
