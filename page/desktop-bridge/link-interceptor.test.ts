import { act, cleanup, render, screen } from "@testing-library/react";
import { createElement } from "react";
import { MemoryRouter, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";

const openExternal = vi.hoisted(() => vi.fn(async () => undefined));
vi.mock("./open-external", () => ({ openExternal }));

const { LinkInterceptor } = await import("./link-interceptor");
const { navigateTo } = await import("../core/links");

function Where() {
  return createElement("output", { "data-testid": "where" }, useLocation().pathname);
}

function mount(inner: string) {
  const host = document.createElement("div");
  host.innerHTML = inner;
  document.body.appendChild(host);
  render(createElement(MemoryRouter, { initialEntries: ["/start"] }, createElement(LinkInterceptor), createElement(Where)));
  return host;
}

function clickLink(host: HTMLElement, init: MouseEventInit = {}): boolean {
  const target = host.querySelector("[data-target]") ?? host.querySelector("a")!;
  const event = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...init });
  let prevented: boolean | null = null;
  // Read the outcome last, then keep jsdom from attempting a real navigation.
  const settle = (e: Event) => {
    prevented = e.defaultPrevented;
    e.preventDefault();
  };
  window.addEventListener("click", settle, { once: true });
  act(() => {
    target.dispatchEvent(event);
  });
  window.removeEventListener("click", settle);
  return prevented ?? event.defaultPrevented;
}

let stub: StubBridge | null = null;

beforeEach(() => {
  openExternal.mockClear();
});

afterEach(() => {
  cleanup();
  document.body.innerHTML = "";
  stub?.remove();
  stub = null;
});

const where = () => screen.getByTestId("where").textContent;

describe.each([
  ["desktop", true],
  ["web", false],
])("LinkInterceptor on the %s", (_, desktop) => {
  beforeEach(() => {
    if (desktop) stub = installStubBridge();
  });

  it("routes an in-app link with the router", () => {
    const host = mount('<a href="http://localhost/c/abc?x=1">in</a>');
    expect(clickLink(host)).toBe(true);
    expect(where()).toBe("/c/abc");
    expect(openExternal).not.toHaveBeenCalled();
  });

  it("routes a share link of any host to its target", () => {
    const host = mount('<a href="https://share.example/open?to=%2Fc%2Fshared">in</a>');
    clickLink(host);
    expect(where()).toBe("/c/shared");
  });

  it.each([
    ["control", { ctrlKey: true }],
    ["meta", { metaKey: true }],
    ["shift", { shiftKey: true }],
    ["alt", { altKey: true }],
    ["middle button", { button: 1 }],
  ])("leaves a %s click alone", (_, init) => {
    const host = mount('<a href="http://localhost/c/abc">in</a>');
    expect(clickLink(host, init)).toBe(false);
    expect(where()).toBe("/start");
  });

  it.each([
    ["download", '<a download href="http://localhost/file.pdf">f</a>'],
    ["data-no-intercept", '<a data-no-intercept href="http://localhost/c/abc">f</a>'],
    ["contenteditable", '<div contenteditable="true"><p><a href="http://localhost/c/abc"><b data-target>f</b></a></p></div>'],
    ["relative href", '<a href="/c/abc">f</a>'],
    ["script href", '<a href="javascript:void(0)">f</a>'],
  ])("leaves a link with %s alone", (_, html) => {
    const host = mount(html);
    expect(clickLink(host)).toBe(false);
    expect(where()).toBe("/start");
    expect(openExternal).not.toHaveBeenCalled();
  });

  it("leaves a click another handler already prevented alone", () => {
    const host = mount('<a href="https://example.com/x">out</a>');
    // The interceptor listens on the document in the capture phase; the window's comes first.
    window.addEventListener("click", (e) => e.preventDefault(), { capture: true, once: true });
    clickLink(host);
    expect(openExternal).not.toHaveBeenCalled();
  });

  it("finds the anchor around a nested target", () => {
    const host = mount('<a href="http://127.0.0.1:8787/c/nested"><span><i data-target>icon</i></span></a>');
    clickLink(host);
    expect(where()).toBe("/c/nested");
  });

  it(desktop ? "sends an outside link to the system" : "leaves an outside link to the browser", () => {
    const host = mount('<a href="https://example.com/page" target="_blank">out</a>');
    expect(clickLink(host)).toBe(desktop);
    if (desktop) expect(openExternal).toHaveBeenCalledWith("https://example.com/page");
    else expect(openExternal).not.toHaveBeenCalled();
  });

  it(desktop ? "sends mailto to the system" : "leaves mailto to the browser", () => {
    const host = mount('<a href="MAILTO:team@example.com">mail</a>');
    expect(clickLink(host)).toBe(desktop);
    if (desktop) expect(openExternal).toHaveBeenCalledWith("MAILTO:team@example.com");
    else expect(openExternal).not.toHaveBeenCalled();
  });
});

describe("LinkInterceptor's navigation registration", () => {
  it("lets navigateTo move the router while mounted", () => {
    mount("");
    act(() => navigateTo("/c/by-call"));
    expect(where()).toBe("/c/by-call");
  });

  it("removes the registration on unmount", () => {
    const assign = vi.fn();
    const original = window.location;
    Object.defineProperty(window, "location", { configurable: true, value: { ...original, assign, href: original.href } });
    try {
      mount("");
      cleanup();
      navigateTo("/c/after");
      expect(assign).toHaveBeenCalledWith("/c/after");
    } finally {
      Object.defineProperty(window, "location", { configurable: true, value: original });
    }
  });
});
