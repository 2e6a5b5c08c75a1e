import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import { createElement } from "react";
import { MemoryRouter, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";

// Each test gets a fresh page load: the delivered flag lives in the module.
async function freshDeepLinks() {
  vi.resetModules();
  return import("./deep-links");
}

let stub: StubBridge | null = null;

afterEach(() => {
  cleanup();
  stub?.remove();
  stub = null;
  vi.useRealTimers();
});

describe("deepLinkPath", () => {
  it.each([
    ["vorn://app/c/abc?x=1", "/c/abc?x=1"],
    ["vorn://app/c/abc?x=1#frag", "/c/abc?x=1"],
    ["vorn://elsewhere/c/abc", "/c/abc"],
    ["vorn://app/", "/"],
    ["vorn://app", null],
    ["vorn://app//evil.example/x", null],
    ["not a url", null],
    [42, null],
  ])("%s -> %s", async (raw, expected) => {
    const { deepLinkPath } = await freshDeepLinks();
    expect(deepLinkPath(raw)).toBe(expected);
  });
});

describe("takePendingDeepLink", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });

  function startLinkAnswers(...answers: unknown[]) {
    let call = 0;
    stub = installStubBridge({
      "plugin:deep-link|get_current": () => answers[Math.min(call++, answers.length - 1)],
    });
    return stub;
  }

  it("lets concurrent callers share one lookup answered on the third try, then gives null", async () => {
    const s = startLinkAnswers(null, [], ["vorn://app/c/abc?x=1#h"]);
    const { takePendingDeepLink } = await freshDeepLinks();
    const first = takePendingDeepLink();
    const second = takePendingDeepLink();
    await vi.advanceTimersByTimeAsync(250);
    await expect(first).resolves.toBe("/c/abc?x=1");
    await expect(second).resolves.toBe("/c/abc?x=1");
    expect(s.callsOf("plugin:deep-link|get_current")).toHaveLength(3);
    await expect(takePendingDeepLink()).resolves.toBeNull();
    expect(s.callsOf("plugin:deep-link|get_current")).toHaveLength(3);
  });

  it("gives null after five empty tries, 100 ms apart", async () => {
    const s = startLinkAnswers(null);
    const { takePendingDeepLink } = await freshDeepLinks();
    const result = takePendingDeepLink();
    await vi.advanceTimersByTimeAsync(399);
    expect(s.callsOf("plugin:deep-link|get_current")).toHaveLength(4);
    await vi.advanceTimersByTimeAsync(1);
    await expect(result).resolves.toBeNull();
    expect(s.callsOf("plugin:deep-link|get_current")).toHaveLength(5);
  });

  it("treats a link with a rejected path as no link", async () => {
    startLinkAnswers(["vorn://app//evil.example"]);
    const { takePendingDeepLink } = await freshDeepLinks();
    const result = takePendingDeepLink();
    await vi.advanceTimersByTimeAsync(500);
    await expect(result).resolves.toBeNull();
  });

  it("gives null when the lookup fails", async () => {
    stub = installStubBridge({
      "plugin:deep-link|get_current": () => {
        throw new Error("Command plugin:deep-link|get_current not allowed by ACL");
      },
    });
    const { takePendingDeepLink } = await freshDeepLinks();
    await expect(takePendingDeepLink()).resolves.toBeNull();
  });

  it("gives null in a browser without asking anything", async () => {
    const { takePendingDeepLink } = await freshDeepLinks();
    await expect(takePendingDeepLink()).resolves.toBeNull();
  });
});

describe("DeepLinkListener", () => {
  function Where() {
    return createElement("output", { "data-testid": "where" }, useLocation().pathname + useLocation().search);
  }

  async function mountListener() {
    const deepLinks = await freshDeepLinks();
    const { DeepLinkListener } = await import("./deep-link-listener");
    render(createElement(MemoryRouter, { initialEntries: ["/start"] }, createElement(DeepLinkListener), createElement(Where)));
    return deepLinks;
  }

  const where = () => screen.getByTestId("where").textContent;

  it("opens the start link once, bringing the window forward", async () => {
    const s = installStubBridge({
      "plugin:deep-link|get_current": () => ["vorn://app/c/first"],
      "plugin:window|show": () => {
        throw new Error("Command plugin:window|show not allowed by ACL");
      },
    });
    stub = s;
    await mountListener();
    await waitFor(() => expect(where()).toBe("/c/first"));
    expect(s.calls.map((c) => c.cmd)).toEqual(
      expect.arrayContaining(["plugin:window|show", "plugin:window|set_focus"]),
    );
  });

  it("follows a link handed over by a later launch, and stops after unmount", async () => {
    const s = installStubBridge({ "plugin:deep-link|get_current": () => null });
    stub = s;
    vi.useFakeTimers({ shouldAdvanceTime: true });
    await mountListener();
    await waitFor(() => expect(s.listenerCount("deep-link://new-url")).toBe(1));
    act(() => s.emit("deep-link://new-url", ["vorn://app/c/0d6f6b8e-2f7e-4a55-9d3e-5b1c1d1e1f10?tab=k"]));
    await waitFor(() => expect(where()).toBe("/c/0d6f6b8e-2f7e-4a55-9d3e-5b1c1d1e1f10?tab=k"));
    act(() => s.emit("deep-link://new-url", ["vorn://app//evil.example"]));
    expect(where()).toBe("/c/0d6f6b8e-2f7e-4a55-9d3e-5b1c1d1e1f10?tab=k");
    cleanup();
    expect(s.listenerCount("deep-link://new-url")).toBe(0);
  });

  it("never replays a handed-over link as the start link", async () => {
    // The shell's current link becomes the handed-over one; the landing asks for the start link afterwards.
    let current: string[] | null = null;
    const s = installStubBridge({ "plugin:deep-link|get_current": () => current });
    stub = s;
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { takePendingDeepLink } = await mountListener();
    await waitFor(() => expect(s.listenerCount("deep-link://new-url")).toBe(1));
    current = ["vorn://app/auth/callback?code=once&state=s"];
    act(() => s.emit("deep-link://new-url", current));
    await waitFor(() => expect(where()).toBe("/auth/callback?code=once&state=s"));
    const later = takePendingDeepLink();
    await vi.advanceTimersByTimeAsync(500);
    await expect(later).resolves.toBeNull();
  });

  it("releases a subscription that completes after unmount", async () => {
    let finishListen: (id: number) => void = () => undefined;
    const s = installStubBridge({ "plugin:deep-link|get_current": () => null });
    stub = s;
    s.handle("plugin:event|listen", () => new Promise<number>((resolve) => (finishListen = resolve)));
    await mountListener();
    await waitFor(() => expect(s.callsOf("plugin:event|listen")).toHaveLength(1));
    cleanup();
    finishListen(7);
    await waitFor(() => expect(s.callsOf("plugin:event|unlisten")).toEqual([{ event: "deep-link://new-url", eventId: 7 }]));
  });

  it("does nothing in a browser", async () => {
    await mountListener();
    expect(where()).toBe("/start");
  });
});
