import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { OutboxWorld, until } from "./testkit/harness";
import { SyncEngine, type SyncTransport } from "./sync";
import { installSyncTriggers } from "./syncTriggers";
import { whileSignedIn } from "./startup";

let world: OutboxWorld;
beforeEach(() => {
  world = new OutboxWorld();
});
afterEach(() => {
  vi.useRealTimers();
  world.dispose();
});

const answer = (data: unknown) => ({ data });

function setup(transport: SyncTransport) {
  const tab = world.tab();
  const sync = new SyncEngine({ db: tab.db, outbox: tab.engine, transport, isOnline: () => true });
  return { ...tab, sync };
}

describe("sync triggers", () => {
  it("runs once the first screen is painted, then on online, visible and ws-reconnected", async () => {
    let calls = 0;
    const { sync, engine } = setup(async () => {
      calls++;
      return answer({ seq: 1, resources: {} });
    });
    let ended = 0;
    sync.onSyncEvent((e) => void (e.tipo === "fim" && ended++));
    let painted!: () => void;
    const remove = installSyncTriggers(sync, engine, async () => {}, new Promise((resolve) => (painted = resolve)));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(calls).toBe(0);
    painted();
    await until(() => ended === 1);
    for (const [n, fire] of [
      [2, () => window.dispatchEvent(new Event("online"))],
      [3, () => window.dispatchEvent(new Event("vorn:ws-reconnected"))],
      [4, () => document.dispatchEvent(new Event("visibilitychange"))],
    ] as const) {
      fire();
      await until(() => ended === n);
      expect(calls).toBe(n);
    }
    remove();
    window.dispatchEvent(new Event("online"));
    // a trigger still installed would have started a sync at the event, and this call would only join it
    expect(await sync.sync()).toMatchObject({ tipo: "sincronizado" });
    expect(calls).toBe(5);
  });

  it("runs one sync 800 ms after the last of a burst of newer seqs", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    let calls = 0;
    const { sync, engine } = setup(async () => {
      calls++;
      return answer({ seq: 100, resources: {} });
    });
    const remove = installSyncTriggers(sync, engine, async () => {}, Promise.resolve());
    await until(() => calls === 1, "the sync at install");
    await until(async () => engine.serverSeq.cursorLocal === 100);
    for (const seq of [101, 102, 103, 104, 105]) {
      engine.serverSeq.observe({ seq });
      await vi.advanceTimersByTimeAsync(60);
    }
    await vi.advanceTimersByTimeAsync(739);
    expect(calls).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    await until(() => calls === 2, "the sync after the burst");
    remove();
  });

  it("removed before the first screen is painted, asks nothing", async () => {
    let calls = 0;
    const { sync, engine } = setup(async () => {
      calls++;
      return answer({ seq: 1, resources: {} });
    });
    let painted!: () => void;
    const remove = installSyncTriggers(sync, engine, async () => {}, new Promise((resolve) => (painted = resolve)));
    remove();
    painted();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(calls).toBe(0);
  });

  it("asks the service only while someone is signed in", async () => {
    let calls = 0;
    const { sync, engine } = setup(async () => {
      calls++;
      return answer({ seq: 1, resources: {} });
    });
    let user: string | null = null;
    const listeners = new Set<(u: string | null) => void>();
    const session = {
      user: () => user,
      onChange: (listener: (u: string | null) => void) => (listeners.add(listener), () => listeners.delete(listener)),
    };
    const change = (next: string | null) => {
      user = next;
      listeners.forEach((listener) => listener(next));
    };
    let ended = 0;
    sync.onSyncEvent((e) => void (e.tipo === "fim" && ended++));
    const remove = whileSignedIn(() => installSyncTriggers(sync, engine, async () => {}, Promise.resolve()), session);
    // the sign-in page: neither the start nor an online event asks
    window.dispatchEvent(new Event("online"));
    expect(ended).toBe(0);
    change("7");
    await until(() => ended === 1, "the sync at sign-in");
    change(null);
    window.dispatchEvent(new Event("online"));
    window.dispatchEvent(new Event("vorn:ws-reconnected"));
    expect(await sync.sync()).toMatchObject({ tipo: "sincronizado" });
    expect(calls).toBe(2);
    remove();
  });
});
