import { act, cleanup, render } from "@testing-library/react";
import { useEffect } from "react";
import { MemoryRouter, useNavigate } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const state = vi.hoisted(() => ({
  auth: { user: { name: "Marina", email: "m@demo.vorn.test" } as Record<string, unknown> | null, role: "manager" as unknown, isAuthenticated: true },
  widget: { host: "http://localhost:8787", widgetId: "w-1", globalName: "TestSupportChat", integrity: "sha384-abc" },
  desktop: false,
}));
vi.mock("../auth", () => ({ useAuth: () => state.auth }));
vi.mock("../core/config", () => ({
  settings: {
    get supportWidget() {
      return state.widget;
    },
  },
}));
vi.mock("../desktop-bridge", () => ({ isDesktop: () => state.desktop }));

const { SupportWidget } = await import("./SupportWidget");
const { reportSupportCompany } = await import("./model/support-company");

const scripts = () => [...document.querySelectorAll<HTMLScriptElement>('script[data-slot="support-widget-script"]')];
const holder = () => (window as unknown as Record<string, { context: Record<string, unknown> } | undefined>).TestSupportChat;

function GoTo({ path }: { path?: string }) {
  const navigate = useNavigate();
  useEffect(() => {
    if (path) void navigate(path);
  }, [path, navigate]);
  return null;
}
const tree = (path: string, then?: string) => (
  <MemoryRouter initialEntries={[path]}>
    <GoTo path={then} />
    <SupportWidget />
  </MemoryRouter>
);
const at = (path: string) => render(tree(path));

beforeEach(() => {
  state.auth = { user: { name: "Marina", email: "m@demo.vorn.test" }, role: "manager", isAuthenticated: true };
  state.widget = { host: "http://localhost:8787", widgetId: "w-1", globalName: "TestSupportChat", integrity: "sha384-abc" };
  state.desktop = false;
});
afterEach(() => {
  cleanup();
  delete (window as unknown as Record<string, unknown>).TestSupportChat;
  reportSupportCompany(null);
});

describe("the support chat's script", () => {
  it("is added once at the end of the body, async and pinned, with its context already set", () => {
    let contextWhenAdded: unknown;
    const append = vi.spyOn(document.body, "appendChild").mockImplementation(function (this: HTMLElement, node: Node) {
      contextWhenAdded = holder()?.context;
      return HTMLElement.prototype.appendChild.call(this, node) as never;
    });
    const view = at("/c/demo/help");
    append.mockRestore();
    expect(contextWhenAdded).toMatchObject({ name: "Marina", autenticated: true });
    const [script, ...more] = scripts();
    expect(more).toHaveLength(0);
    expect(script).toMatchObject({ src: "http://localhost:8787/widget/embed.js?widget-id=w-1", async: true, integrity: "sha384-abc", crossOrigin: "anonymous" });
    expect(document.body.lastElementChild).toBe(script);

    // the company and the session change the context, never the script
    act(() => reportSupportCompany({ name: "Demo Filial", role: "owner" }));
    expect(holder()?.context).toMatchObject({ enterprise: "Demo Filial", role: "owner" });
    state.auth = { user: null, role: null, isAuthenticated: false };
    view.rerender(
      <MemoryRouter initialEntries={["/login"]}>
        <SupportWidget />
      </MemoryRouter>,
    );
    expect(holder()?.context).toMatchObject({ autenticated: false, name: null, enterprise: null, role: null, source: "vorn", device: "web" });
    expect(scripts()).toHaveLength(1);

    view.unmount();
    expect(scripts()).toHaveLength(0);
  });

  it.each([
    ["without a host", { host: "" }, "/c/demo"],
    ["without a script hash", { integrity: "" }, "/c/demo"],
    ["in the staff back office", {}, "/admin/login"],
  ])("is not added %s", (_, widget, path) => {
    Object.assign(state.widget, widget);
    at(path);
    expect(scripts()).toHaveLength(0);
    expect(holder()).toBeUndefined();
  });

  it("inside the shell is a sandboxed frame of the chat's origin, not a script", () => {
    state.desktop = true;
    const view = at("/c/demo");
    expect(scripts()).toHaveLength(0);
    const frame = document.querySelector<HTMLIFrameElement>('iframe[data-slot="support-widget-frame"]');
    expect(frame?.getAttribute("sandbox")).toBe("allow-scripts");
    expect(frame?.src).toBe("http://localhost:8787/widget/frame.html?widget-id=w-1");
    // nothing covers the page until the chat's document answers
    expect(frame?.style.visibility).toBe("hidden");
    expect(frame?.style.pointerEvents).toBe("none");
    // the context goes to the frame's own window once its document answers, and to nothing else
    const told = vi.spyOn(frame!.contentWindow!, "postMessage");
    act(() => window.dispatchEvent(new MessageEvent("message", { source: window, data: { type: "vorn-support-ready" } })));
    expect(told).not.toHaveBeenCalled();
    expect(frame?.style.visibility).toBe("hidden");
    act(() => window.dispatchEvent(new MessageEvent("message", { source: frame!.contentWindow, data: { type: "vorn-support-ready" } })));
    expect(frame?.style.visibility).toBe("");
    expect(told).toHaveBeenCalledWith({ type: "vorn-support-context", context: expect.objectContaining({ device: "desktop", autenticated: true }) }, "*");
    // the shell's staff area: the frame leaves
    view.rerender(tree("/c/demo", "/admin/login"));
    expect(document.querySelector('iframe[data-slot="support-widget-frame"]')).toBeNull();
    view.unmount();
  });
});
