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

  it("inside the shell adds neither a script nor a frame", () => {
    state.desktop = true;
    const view = at("/c/demo");
    expect(scripts()).toHaveLength(0);
    expect(document.querySelector("iframe")).toBeNull();
    expect(holder()).toBeUndefined();
    view.unmount();
  });
});
