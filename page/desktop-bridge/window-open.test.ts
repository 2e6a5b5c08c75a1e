import { afterEach, describe, expect, it, vi } from "vitest";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";

const navigateTo = vi.hoisted(() => vi.fn());
vi.mock("../core/links", async (original) => ({ ...(await original<object>()), navigateTo }));

let stub: StubBridge | null = null;
const browserOpen = window.open;

afterEach(() => {
  stub?.remove();
  stub = null;
  window.open = browserOpen;
  navigateTo.mockReset();
});

async function freshReplacement() {
  vi.resetModules();
  return (await import("./window-open")).installWindowOpenReplacement;
}

describe("window.open replacement", () => {
  it("routes in-app addresses, sends web addresses to the opener and keeps other calls", async () => {
    const own = vi.fn(() => null);
    window.open = own;
    stub = installStubBridge({ "plugin:shell|open": () => null });
    (await freshReplacement())();
    expect(window.open("http://localhost/c/x")).toBeNull();
    expect(navigateTo).toHaveBeenCalledWith("/c/x");
    expect(window.open("https://example.com/p", "_blank")).toBeNull();
    expect(stub.callsOf("plugin:shell|open")).toEqual([{ path: "https://example.com/p" }]);
    window.open("about:blank", "_self");
    window.open();
    expect(own).toHaveBeenCalledWith("about:blank", "_self");
    expect(own).toHaveBeenCalledTimes(2);
  });

  it("ignores a failing opener", async () => {
    stub = installStubBridge({
      "plugin:shell|open": () => {
        throw new Error("refused");
      },
    });
    (await freshReplacement())();
    expect(() => window.open("https://example.com/p")).not.toThrow();
  });

  it("is not installed in a browser", async () => {
    const own = vi.fn(() => null);
    window.open = own;
    (await freshReplacement())();
    expect(window.open).toBe(own);
  });
});
