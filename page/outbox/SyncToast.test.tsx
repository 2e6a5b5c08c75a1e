import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, render } from "@testing-library/react";
import { OutboxWorld, until } from "./testkit/harness";
import { SyncEngine } from "./sync";
import { SyncToastOf } from "./SyncToast";
import { DEBUG_FLAG_KEY, installDebugHandle } from "./debugHandle";

const toast = vi.hoisted(() => ({ loading: vi.fn(), dismiss: vi.fn(), success: vi.fn() }));
vi.mock("../core/ui/toast", () => ({ toast }));

let world: OutboxWorld;
beforeEach(() => {
  world = new OutboxWorld();
  vi.clearAllMocks();
});
afterEach(() => {
  vi.useRealTimers();
  world.dispose();
  delete window.vornDb;
  localStorage.clear();
});

function engines() {
  const { db, engine } = world.tab();
  let release: (() => void) | undefined;
  const sync = new SyncEngine({
    db,
    outbox: engine,
    isOnline: () => true,
    transport: () => new Promise((resolve) => (release = () => resolve({ data: { seq: 1, resources: {} } }))),
  });
  return { engine, sync, asked: () => release !== undefined, release: () => release?.() };
}

describe("SyncToast", () => {
  it("shows one loading toast while a sync runs and keeps it at least 500 ms", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    const { sync, release, asked } = engines();
    render(<SyncToastOf sync={sync} />);
    let done!: Promise<unknown>;
    act(() => {
      done = sync.sync();
    });
    await act(() => until(asked, "the sync request"));
    expect(toast.loading).toHaveBeenCalledWith("Sincronizando…", { id: expect.stringMatching(/^syncing-/), position: "bottom-center" });
    const id = toast.loading.mock.calls[0]![1].id;
    await act(async () => {
      await vi.advanceTimersByTimeAsync(100);
      release();
      await done;
    });
    expect(toast.dismiss).not.toHaveBeenCalled();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(400);
    });
    expect(toast.dismiss).toHaveBeenCalledWith(id);
    expect(toast.loading).toHaveBeenCalledTimes(1);
  });
});

describe("debug handle", () => {
  it("appears only with the debug flag and reaches the queue and the sync", async () => {
    const { engine, sync } = engines();
    installDebugHandle({ outbox: engine, sync });
    expect(window.vornDb).toBeUndefined();
    localStorage.setItem(DEBUG_FLAG_KEY, "1");
    installDebugHandle({ outbox: engine, sync, extras: { seedLog: [] } });
    const handle = window.vornDb as unknown as {
      queueApi: { enqueueAction(input: unknown): Promise<unknown> };
      queue(): Promise<{ chainKey: string }[]>;
      clock(): unknown;
      seedLog: unknown;
      peek(table: string): Promise<unknown>;
    };
    await handle.queueApi.enqueueAction({ entity: "cards", entityId: "1", type: "update", payload: { op: "update" } });
    expect((await handle.queue()).map((a) => a.chainKey)).toEqual(["cards:1"]);
    expect(handle.clock()).toEqual({ cursorLocal: 0, ultimoSeqVisto: 0, atrasado: false });
    expect(handle.seedLog).toEqual([]);
    expect(await handle.peek("noSuchTable")).toHaveProperty("erro");
  });
});
