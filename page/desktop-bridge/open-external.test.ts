import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";

const navigateTo = vi.hoisted(() => vi.fn());
const toastError = vi.hoisted(() => vi.fn());
vi.mock("../core/links", async (original) => ({ ...(await original<object>()), navigateTo }));
vi.mock("../core/ui/toast", () => ({ toast: { error: toastError } }));

const { openExternal } = await import("./open-external");

let stub: StubBridge | null = null;

beforeEach(() => {
  navigateTo.mockReset();
  toastError.mockReset();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  stub?.remove();
  stub = null;
  vi.restoreAllMocks();
});

describe("openExternal in the shell", () => {
  function shell(nativeAnswer: () => unknown, shellOpen: () => unknown = () => null) {
    stub = installStubBridge({
      open_native_url: nativeAnswer,
      "plugin:shell|open": shellOpen,
    });
    return stub;
  }

  it("routes an in-app address inside the page, with no shell call", async () => {
    const s = shell(() => true);
    await openExternal("https://anywhere.example/open?to=%2Fc%2Fx");
    expect(navigateTo).toHaveBeenCalledWith("/c/x");
    expect(s.calls).toEqual([]);
  });

  it("opens a known service in its own program when the shell can", async () => {
    const s = shell(() => true);
    await openExternal("https://wa.me/5581999998888");
    expect(s.callsOf("open_native_url")).toEqual([{ url: "whatsapp://send?phone=5581999998888" }]);
    expect(s.callsOf("plugin:shell|open")).toEqual([]);
  });

  it.each([
    ["answers false", () => false],
    ["fails", () => {
      throw new Error("boom");
    }],
  ])("falls back to the system opener with the unchanged address when the native open %s", async (_, answer) => {
    const s = shell(answer);
    await openExternal("https://github.com/owner/repo");
    expect(s.callsOf("open_native_url")).toHaveLength(1);
    expect(s.callsOf("plugin:shell|open")).toEqual([{ path: "https://github.com/owner/repo" }]);
  });

  it("sends an address without an application form straight to the system opener", async () => {
    const s = shell(() => true);
    await openExternal("https://wa.me/12345");
    expect(s.callsOf("open_native_url")).toEqual([]);
    expect(s.callsOf("plugin:shell|open")).toEqual([{ path: "https://wa.me/12345" }]);
  });

  it("hands mailto and tel to the system opener", async () => {
    const s = shell(() => true);
    await openExternal("mailto:team@example.com");
    await openExternal("tel:+5581999998888");
    expect(s.callsOf("plugin:shell|open")).toEqual([{ path: "mailto:team@example.com" }, { path: "tel:+5581999998888" }]);
  });

  it("shows the error toast when the system opener fails, and never rejects", async () => {
    shell(
      () => false,
      () => {
        throw new Error("refused");
      },
    );
    await expect(openExternal("https://example.com/a")).resolves.toBeUndefined();
    expect(toastError).toHaveBeenCalledWith("Não foi possível abrir este link", { description: "https://example.com/a" });
  });

  it.each(["javascript:alert(1)", "file:///etc/passwd", "data:text/html,<b>x</b>", "ftp://example.com/f", "vorn://app/c/1"])(
    "refuses %s",
    async (address) => {
      const s = shell(() => true);
      await openExternal(address);
      expect(s.calls).toEqual([]);
      expect(navigateTo).not.toHaveBeenCalled();
    },
  );
});

describe("openExternal in a browser", () => {
  it("opens an outside address in a new tab without opener", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openExternal("https://example.com/page");
    expect(open).toHaveBeenCalledWith("https://example.com/page", "_blank", "noopener,noreferrer");
  });

  it("routes an in-app address inside the page", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openExternal("http://localhost:3000/c/abc");
    expect(navigateTo).toHaveBeenCalledWith("/c/abc");
    expect(open).not.toHaveBeenCalled();
  });

  it("never opens a script address", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openExternal("javascript:alert(1)");
    expect(open).not.toHaveBeenCalled();
  });
});
