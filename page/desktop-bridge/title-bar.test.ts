import { act, cleanup, render, renderHook, waitFor } from "@testing-library/react";
import { createElement, type ReactNode } from "react";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { parseComputedRgb, TitleBarColorSync } from "./title-bar-color";
import { useTitleBarBridge } from "./title-bar-bridge";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";

let stub: StubBridge | null = null;
afterEach(() => {
  cleanup();
  stub?.remove();
  stub = null;
  document.documentElement.className = "";
  vi.restoreAllMocks();
});

describe("parseComputedRgb", () => {
  it.each([
    ["rgb(90, 24, 128)", { r: 90, g: 24, b: 128 }],
    ["rgba(28, 29, 31, 0.5)", { r: 28, g: 29, b: 31 }],
    ["rgb(90 24.6 128 / 50%)", { r: 90, g: 25, b: 128 }],
    ["#5a1880", null],
    ["color(srgb 0.3 0.1 0.5)", null],
    ["rgb(none, 1, 2)", null],
    ["", null],
  ])("%j -> %j", (value, expected) => {
    expect(parseComputedRgb(value)).toEqual(expected);
  });
});

describe("TitleBarColorSync", () => {
  beforeEach(() => {
    vi.spyOn(window, "getComputedStyle").mockImplementation(
      () => ({ color: document.documentElement.classList.contains("dark") ? "rgb(28, 29, 31)" : "rgb(90, 24, 128)" }) as CSSStyleDeclaration,
    );
  });

  it("sends the theme colour at mount and after every class change", async () => {
    stub = installStubBridge({ set_titlebar_color: () => null });
    render(createElement(TitleBarColorSync));
    await waitFor(() => expect(stub!.callsOf("set_titlebar_color")).toEqual([{ r: 90, g: 24, b: 128, dark: false }]));
    document.documentElement.classList.add("dark");
    await waitFor(() => expect(stub!.callsOf("set_titlebar_color")).toHaveLength(2));
    expect(stub.callsOf("set_titlebar_color")[1]).toEqual({ r: 28, g: 29, b: 31, dark: true });
    document.documentElement.classList.add("force-light");
    await waitFor(() => expect(stub!.callsOf("set_titlebar_color")).toHaveLength(3));
    expect(stub.callsOf("set_titlebar_color")[2]).toMatchObject({ dark: false });
    expect(document.body.children).toHaveLength(1);
  });

  it("ignores a failing command and does nothing in a browser", async () => {
    stub = installStubBridge({
      set_titlebar_color: () => {
        throw new Error("Command set_titlebar_color not found");
      },
    });
    render(createElement(TitleBarColorSync));
    await waitFor(() => expect(stub!.callsOf("set_titlebar_color")).toHaveLength(1));
    stub.remove();
    stub = null;
    cleanup();
    const raf = vi.spyOn(window, "requestAnimationFrame");
    render(createElement(TitleBarColorSync));
    expect(raf).not.toHaveBeenCalled();
  });
});

describe("useTitleBarBridge", () => {
  it("answers the title bar's actions and reports navigation availability", async () => {
    stub = installStubBridge({ set_nav_enabled: () => null });
    const toggle = vi.fn();
    const wrapper = ({ children }: { children: ReactNode }) =>
      createElement(MemoryRouter, { initialEntries: ["/a", "/b"], initialIndex: 1 }, children);
    renderHook(() => useTitleBarBridge(toggle), { wrapper });
    await waitFor(() => expect(stub!.listenerCount("titlebar-action")).toBe(1));
    expect(stub.callsOf("set_nav_enabled")).toHaveLength(1);
    expect(stub.callsOf("set_nav_enabled")[0]).toEqual({ back: expect.any(Boolean), forward: expect.any(Boolean) });
    act(() => stub!.emit("titlebar-action", "toggle-sidebar"));
    expect(toggle).toHaveBeenCalledTimes(1);
    act(() => stub!.emit("titlebar-action", "back"));
    await waitFor(() => expect(stub!.callsOf("set_nav_enabled")).toHaveLength(2));
  });

  it("moves the window from the drag region and maximises on a double press, not from its buttons", async () => {
    stub = installStubBridge({
      set_nav_enabled: () => null,
      "plugin:window|start_dragging": () => null,
      "plugin:window|internal_toggle_maximize": () => null,
    });
    const wrapper = ({ children }: { children: ReactNode }) => createElement(MemoryRouter, null, children);
    renderHook(() => useTitleBarBridge(() => undefined), { wrapper });
    const bar = document.createElement("header");
    bar.setAttribute("data-vorn-drag-region", "");
    const button = document.createElement("button");
    bar.appendChild(button);
    document.body.appendChild(bar);
    const press = (el: Element, detail: number, button = 0) =>
      el.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, cancelable: true, detail, button }));
    press(bar, 1);
    press(bar, 2);
    press(button, 1);
    press(bar, 1, 2);
    expect(stub.callsOf("plugin:window|start_dragging")).toEqual([{ label: "main" }]);
    expect(stub.callsOf("plugin:window|internal_toggle_maximize")).toEqual([{ label: "main" }]);
    bar.remove();
  });
});
