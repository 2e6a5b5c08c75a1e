// The request/answer fixtures shared with the shell's tests: the page must send
// exactly these requests and cope with exactly these answers.
import { renderHook } from "@testing-library/react";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { createElement, type ReactNode } from "react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { bringWindowForward, takePendingDeepLink } from "./deep-links";
import { openExternal } from "./open-external";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";
import { syncTitleBarColor } from "./title-bar-color";
import { useTitleBarBridge } from "./title-bar-bridge";

const FIXTURES = join(import.meta.dirname, "../../framework/bridge/fixtures");

interface Fixture {
  request: { id: number; cmd: string; args: Record<string, unknown> };
  answer: { id: number; ok: true; value: unknown } | { id: number; ok: false; error: string };
}

function fixture(name: string): Fixture {
  return JSON.parse(readFileSync(join(FIXTURES, `${name}.json`), "utf8")) as Fixture;
}

let stub: StubBridge | null = null;
afterEach(() => {
  stub?.remove();
  stub = null;
  vi.restoreAllMocks();
  vi.useRealTimers();
});

/** A bridge that knows only the fixture's request and answers it as the shell does. */
function replay(f: Fixture): StubBridge {
  stub = installStubBridge({
    [f.request.cmd]: (args) => {
      expect(args).toEqual(f.request.args);
      if (!f.answer.ok) throw new Error(f.answer.error);
      return f.answer.value;
    },
  });
  return stub;
}

const pageActions: Record<string, (f: Fixture) => Promise<void>> = {
  "page-deep-link-get-current-none": async (f) => {
    vi.useFakeTimers();
    const s = replay(f);
    const result = takePendingDeepLink();
    await vi.advanceTimersByTimeAsync(1000);
    await expect(result).resolves.toBeNull();
    expect(s.callsOf(f.request.cmd)).toHaveLength(5);
  },
  "page-set-titlebar-color": async (f) => {
    const s = replay(f);
    vi.spyOn(window, "getComputedStyle").mockReturnValue({ color: "rgb(90, 24, 128)" } as CSSStyleDeclaration);
    syncTitleBarColor();
    expect(s.callsOf(f.request.cmd)).toHaveLength(1);
  },
  "page-set-nav-enabled": async (f) => {
    const s = replay(f);
    window.history.pushState({ idx: 1 }, "");
    const wrapper = ({ children }: { children: ReactNode }) => createElement(MemoryRouter, null, children);
    renderHook(() => useTitleBarBridge(() => undefined), { wrapper });
    await vi.waitFor(() => expect(s.callsOf(f.request.cmd)).toHaveLength(1));
  },
  "page-window-show-refused": async (f) => {
    const s = replay(f);
    s.handle("plugin:window|set_focus", () => null);
    await expect(bringWindowForward()).resolves.toBeUndefined();
    expect(s.callsOf(f.request.cmd)).toHaveLength(1);
  },
  "page-window-set-focus-refused": async (f) => {
    const s = replay(f);
    s.handle("plugin:window|show", () => null);
    await expect(bringWindowForward()).resolves.toBeUndefined();
    expect(s.callsOf(f.request.cmd)).toHaveLength(1);
  },
  "page-open-native-url-unregistered": async (f) => {
    const s = replay(f);
    s.handle("plugin:shell|open", () => null);
    await openExternal("https://github.com/owner/repo");
    expect(s.callsOf(f.request.cmd)).toHaveLength(1);
    expect(s.callsOf("plugin:shell|open")).toEqual([{ path: "https://github.com/owner/repo" }]);
  },
};

describe("shared bridge fixtures", () => {
  const names = readdirSync(FIXTURES)
    .filter((n) => n.startsWith("page-") && n.endsWith(".json"))
    .map((n) => n.slice(0, -5));

  it("has a page action for every page fixture", () => {
    expect(names.sort()).toEqual(Object.keys(pageActions).sort());
  });

  it.each(Object.keys(pageActions))("%s", async (name) => {
    const f = fixture(name);
    expect(f.answer.id).toBe(f.request.id);
    await pageActions[name]!(f);
  });
});
