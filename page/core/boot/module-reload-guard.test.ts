import { afterEach, describe, expect, it } from "vitest";
import { LAST_RELOAD_KEY, MODULE_LOAD_FAILURE_EVENT, installModuleReloadGuard } from "./module-reload-guard";

function fakeBrowser(online = true) {
  const env = { clock: 1_000_000, online, reloads: [] as number[] };
  return {
    env,
    guard: { isOnline: () => env.online, now: () => env.clock, reload: () => env.reloads.push(env.clock) },
  };
}

function failLoad(): Event {
  const event = new Event(MODULE_LOAD_FAILURE_EVENT, { cancelable: true });
  window.dispatchEvent(event);
  return event;
}

let remove: () => void = () => undefined;
afterEach(() => {
  remove();
  sessionStorage.clear();
});

describe("module-reload guard", () => {
  it("reloads once for failures 5 s apart and again 11 s after that reload", () => {
    const { env, guard } = fakeBrowser();
    remove = installModuleReloadGuard(guard);
    failLoad();
    env.clock += 5_000;
    failLoad();
    expect(env.reloads).toEqual([1_000_000]);
    env.clock = 1_000_000 + 11_000;
    failLoad();
    expect(env.reloads).toEqual([1_000_000, 1_011_000]);
    expect(sessionStorage.getItem(LAST_RELOAD_KEY)).toBe("1011000");
  });

  it("does nothing while the browser is offline", () => {
    const { env, guard } = fakeBrowser(false);
    remove = installModuleReloadGuard(guard);
    failLoad();
    expect(env.reloads).toEqual([]);
    expect(sessionStorage.getItem(LAST_RELOAD_KEY)).toBeNull();
  });

  it("takes a failure reported as the network comes back for the network's, until 10 s after its return", () => {
    const { env, guard } = fakeBrowser();
    remove = installModuleReloadGuard(guard);
    env.online = false;
    window.dispatchEvent(new Event("offline"));
    env.clock += 4_000;
    // the browser already says online, its `online` event is still to come
    env.online = true;
    failLoad();
    env.clock += 100;
    window.dispatchEvent(new Event("online"));
    env.clock += 9_800;
    failLoad();
    expect(env.reloads).toEqual([]);
    env.clock += 200;
    failLoad();
    expect(env.reloads).toEqual([env.clock]);
  });

  it("leaves the failure for the screen that asked for the module", () => {
    const { guard } = fakeBrowser();
    remove = installModuleReloadGuard(guard);
    expect(failLoad().defaultPrevented).toBe(false);
  });

  it("leaves a document that is navigating away alone: its cut-off loads are the navigation's", () => {
    const { env, guard } = fakeBrowser();
    remove = installModuleReloadGuard(guard);
    window.dispatchEvent(new Event("beforeunload"));
    failLoad();
    expect(env.reloads).toEqual([]);
    expect(sessionStorage.getItem(LAST_RELOAD_KEY)).toBeNull();
    // the person stayed (declined the question) and acts on the page again: the guard is back
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "a" }));
    failLoad();
    expect(env.reloads).toEqual([1_000_000]);
    env.clock += 20_000;
    window.dispatchEvent(new Event("beforeunload"));
    failLoad();
    window.dispatchEvent(new Event("pointerdown"));
    failLoad();
    expect(env.reloads).toEqual([1_000_000, 1_020_000]);
  });

  it("counts an earlier reload of this tab from its stored time", () => {
    const { env, guard } = fakeBrowser();
    sessionStorage.setItem(LAST_RELOAD_KEY, String(env.clock - 3_000));
    remove = installModuleReloadGuard(guard);
    failLoad();
    expect(env.reloads).toEqual([]);
  });
});
