// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { until, API, cardWorld, http, HttpResponse, serviceForSuite } from "./testkit/card-world";
import { BULK_MAX_POLLS, BulkActionWaiters, bulkDeleteCards } from "./bulk-api";

const service = serviceForSuite();

let world: ReturnType<typeof cardWorld>;
afterEach(() => world?.dispose());

const started = (id: number) => HttpResponse.json({ data: { bulk_action_id: id, card_count: 2 }, seq: 11 });

describe("bulk jobs", () => {
  it("settle by push only on a final status", async () => {
    const bulk = new BulkActionWaiters({ sleep: () => new Promise(() => {}) });
    world = cardWorld({ bulk });
    service.use(http.put(`${API}/card/bulk-priority`, () => started(9)));
    let settled = false;
    const job = world.store.cardQueue.bulkViaQueue("setPriority", { card_ids: [1, 2], priority: "Alta" }).finally(() => (settled = true));
    await until(() => bulk.waiting === 1, "waiter registered");

    bulk.resolveBulkActionFromPush({ bulk_action_id: 9, status: "running", succeeded_count: 1 });
    bulk.resolveBulkActionFromPush({ bulk_action_id: 8, status: "completed" });
    await Promise.resolve();
    expect([settled, bulk.waiting]).toEqual([false, 1]);

    bulk.resolveBulkActionFromPush({ bulk_action_id: 9, status: "completed", succeeded_count: 2, skipped: [{ cardId: 2, message: "sem acesso" }] });
    await expect(job).resolves.toEqual({
      start: { bulk_action_id: 9, card_count: 2, seq: 11 },
      status: {
        bulk_action_id: 9,
        action: "",
        succeeded_count: 2,
        skipped_count: 0,
        skipped: [{ card_id: 2, reason: "sem acesso" }],
        status: "completed",
        error_message: null,
      },
    });
    expect((await service.settled())[0]).toMatchObject({ method: "PUT", path: "/card/bulk-priority", body: { card_ids: [1, 2], priority: "Alta" } });
    expect(world.engine.serverSeq.ultimoSeqVisto).toBe(11);
  });

  it("settle at once when the job's end was pushed before its start answer arrived", async () => {
    const bulk = new BulkActionWaiters({ sleep: () => new Promise(() => {}) });
    world = cardWorld({ bulk });
    service.use(
      http.put(`${API}/card/bulk-finish`, () => {
        // the job ends on the service before its start answer reaches the page
        bulk.resolveBulkActionFromPush({ bulk_action_id: 4, status: "completed", succeeded_count: 3 });
        return started(4);
      }),
    );
    const job = world.store.cardQueue.bulkViaQueue("setStatus", { card_ids: [1, 2, 3], date_conclusion: "2026-12-17 10:00:00" });
    await expect(job).resolves.toMatchObject({ status: { bulk_action_id: 4, status: "completed", succeeded_count: 3 } });
    expect(bulk.waiting).toBe(0);
  });

  it("settle by polling with push off; a failed poll is followed by the next", async () => {
    const bulk = new BulkActionWaiters({ sleep: async () => {} });
    world = cardWorld({ bulk });
    const answers = [
      () => HttpResponse.json({ data: { id: 9, status: "running", succeeded: 0 } }),
      () => HttpResponse.json({ message: "oops" }, { status: 500 }),
      () => HttpResponse.json({ data: { id: 9, action: "delete", status: "failed", succeeded: 1, skipped_count: 1, error_message: "parou" } }),
    ];
    service.use(
      http.post(`${API}/card/bulk-delete`, () => started(9)),
      http.get(`${API}/bulk-actions/9`, () => answers.shift()!()),
    );
    const { status } = await world.store.cardQueue.bulkViaQueue("delete", { card_ids: [3, -1, 4], destroy: false });
    expect(status).toMatchObject({ bulk_action_id: 9, action: "delete", status: "failed", succeeded_count: 1, skipped_count: 1, error_message: "parou" });
    expect((await service.settled()).map((r) => r.path)).toEqual(["/card/bulk-delete", "/bulk-actions/9", "/bulk-actions/9", "/bulk-actions/9"]);
    expect((await service.settled())[0]!.body).toEqual({ card_ids: [3, 4], destroy: false });
  });

  it("end as failed after the last poll without an end", async () => {
    let polls = 0;
    const bulk = new BulkActionWaiters({ sleep: async () => {}, fetch: async () => (polls++, { status: "running" }) });
    await expect(bulk.awaitBulkAction(5)).resolves.toEqual({
      bulk_action_id: 5, action: "", succeeded_count: 0, skipped_count: 0, skipped: [], status: "failed", error_message: null,
    });
    expect(polls).toBe(BULK_MAX_POLLS);
  });

  it("a refused job does not cancel the bulk actions queued after it", async () => {
    world = cardWorld();
    let open!: () => void;
    const gate = new Promise<void>((resolve) => (open = resolve));
    service.use(
      http.put(`${API}/card/bulk-due-date`, async () => (await gate, HttpResponse.json({ message: "proibido" }, { status: 403 }))),
      http.put(`${API}/card/bulk-priority`, () => HttpResponse.json({ data: { bulk_action_id: -1, card_count: 0 } })),
    );
    const first = world.store.cardQueue.bulkViaQueue("setDueDate", { card_ids: [1], due_date: "2026-12-20 00:00:00" });
    const second = world.store.cardQueue.bulkViaQueue("setPriority", { card_ids: [1], priority: "Baixa" });
    await until(async () => (await world.engine.listOpenActions()).length === 2, "both queued");
    open();
    await expect(first).rejects.toThrow();
    await expect(second).resolves.toEqual({ start: { bulk_action_id: -1, card_count: 0 }, status: null });
  });

  it("a delete of only temporary cards sends nothing", async () => {
    await expect(bulkDeleteCards({ card_ids: [-1, -2, 0.5], destroy: true })).resolves.toEqual({ card_count: 0, bulk_action_id: -1 });
    expect(service.sent).toEqual([]);
  });

  it("an unknown bulk action is refused with its name", async () => {
    world = cardWorld();
    await expect(world.store.cardQueue.bulkViaQueue("explode", {})).rejects.toThrow("Ação em massa desconhecida: explode");
  });
});
