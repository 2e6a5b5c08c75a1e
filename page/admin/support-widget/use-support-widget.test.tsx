import { act, cleanup, render } from "@testing-library/react";
import { useEffect } from "react";
import { MemoryRouter, useNavigate } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const HASH = "sha384-oqVuAfXRKap7fdgcCY5uykM6+R9GqQ8K/uxy9rx7HNQlGYl1kPzQho1wx4JwY8wC";
const state = vi.hoisted(() => ({
  auth: { user: null as null | Record<string, unknown>, role: null as unknown, isAuthenticated: false },
  enterprise: null as null | Record<string, unknown>,
  desktop: false,
  settings: {} as Record<string, string>,
  reloads: 0,
}));
vi.mock("../../auth", () => ({ useAuth: () => state.auth }));
vi.mock("../../companies", () => ({ useEnterpriseContext: () => ({ enterprise: state.enterprise }) }));
vi.mock("../../desktop-bridge", () => ({ isDesktop: () => state.desktop }));
vi.mock("../../core/config", () => ({ settings: state.settings }));
vi.mock("./reload-document", () => ({ reloadDocument: () => (state.reloads += 1) }));

const { useSupportWidget } = await import("./use-support-widget");
const { FRAME_CONTEXT, FRAME_READY } = await import("./mount-widget");

const GLOBAL = "SupportChatWidget";
const globals = window as unknown as Record<string, { context: Record<string, unknown> } | undefined>;
let navigateTo: (path: string) => void = () => undefined;

function Root() {
  useSupportWidget();
  const navigate = useNavigate();
  useEffect(() => {
    navigateTo = navigate;
  }, [navigate]);
  return null;
}

const show = (path = "/c/x/help") =>
  render(
    <MemoryRouter initialEntries={[path]}>
      <Root />
    </MemoryRouter>,
  );
const scripts = () => Array.from(document.querySelectorAll<HTMLScriptElement>("script[data-slot=support-widget-script]"));
const frames = () => Array.from(document.querySelectorAll<HTMLIFrameElement>("iframe[data-slot=support-widget-frame]"));
const maria = { name: "Maria", email: "m@demo.test", profile_picture: null };

beforeEach(() => {
  Object.assign(state.settings, {
    supportWidgetHost: "https://chat.example",
    supportWidgetId: "acc-1",
    supportWidgetGlobal: GLOBAL,
    supportWidgetIntegrity: HASH,
  });
  state.auth = { user: maria, role: "member", isAuthenticated: true };
  state.enterprise = { name: "Demo", role: "manager" };
  state.desktop = false;
  state.reloads = 0;
});

afterEach(() => {
  cleanup();
  delete globals[GLOBAL];
  document.body.innerHTML = "";
});

describe("useSupportWidget in a browser", () => {
  it("adds the checked script once, async, at the end of the body, with the context stored before it can run", async () => {
    const seenAtInsertion: unknown[] = [];
    const observer = new MutationObserver(() => seenAtInsertion.push(globals[GLOBAL]?.context.name));
    observer.observe(document.body, { childList: true });
    const view = show();
    await act(async () => undefined);
    observer.disconnect();
    expect(scripts()).toHaveLength(1);
    const [script] = scripts();
    expect(script!.src).toBe("https://chat.example/widget/embed.js?widget-id=acc-1");
    expect([script!.async, script!.integrity, script!.crossOrigin]).toEqual([true, HASH, "anonymous"]);
    expect(document.body.lastElementChild).toBe(script);
    // The observer runs after the step that added the element: the context was already there.
    expect(seenAtInsertion[0]).toBe("Maria");
    expect(globals[GLOBAL]).toEqual({
      context: { name: "Maria", email: "m@demo.test", profile_picture: null, enterprise: "Demo", role: "manager", autenticated: true, source: "vorn", device: "web" },
    });
    view.rerender(
      <MemoryRouter initialEntries={["/c/x/help"]}>
        <Root />
      </MemoryRouter>,
    );
    act(() => navigateTo("/c/x/trash"));
    expect(scripts()).toHaveLength(1);
  });

  it("rebuilds the context when the session or the company changes, and keeps it after the script goes", () => {
    const view = show();
    state.enterprise = { name: "Demo Filial", role: "owner" };
    view.rerender(
      <MemoryRouter>
        <Root />
      </MemoryRouter>,
    );
    expect(globals[GLOBAL]?.context).toMatchObject({ enterprise: "Demo Filial", role: "owner" });
    state.auth = { user: null, role: null, isAuthenticated: false };
    state.enterprise = null;
    view.rerender(
      <MemoryRouter>
        <Root />
      </MemoryRouter>,
    );
    expect(globals[GLOBAL]?.context).toEqual({
      name: null, email: null, profile_picture: null, enterprise: null, role: null, autenticated: false, source: "vorn", device: "web",
    });
    view.unmount();
    expect(scripts()).toHaveLength(0);
    expect(globals[GLOBAL]?.context.autenticated).toBe(false);
  });

  it.each([
    ["no host", { supportWidgetHost: "" }, "/login"],
    ["no hash", { supportWidgetIntegrity: "" }, "/login"],
    ["the staff sign-in", {}, "/admin/login"],
    ["the back office", {}, "/admin"],
  ])("loads nothing with %s", (_name, change, path) => {
    Object.assign(state.settings, change);
    show(path);
    expect(scripts()).toHaveLength(0);
    expect(frames()).toHaveLength(0);
    expect(globals[GLOBAL]).toBeUndefined();
  });

  it("starts the back office afresh when the address moves there after the script ran, and loads later outside it", () => {
    show("/admin/login");
    act(() => navigateTo("/login"));
    expect(scripts()).toHaveLength(1);
    expect(state.reloads).toBe(0);
    // Still loading, it may yet run: the reload comes as well.
    act(() => navigateTo("/admin/dashboard"));
    expect(state.reloads).toBe(1);
  });

  it("leaves a script that failed to load as it is on the way into the back office, and never asks for it again", () => {
    show("/c/x/help");
    act(() => void scripts()[0]!.dispatchEvent(new Event("error")));
    act(() => navigateTo("/admin"));
    act(() => navigateTo("/login"));
    expect(state.reloads).toBe(0);
    expect(scripts()).toHaveLength(1);
  });
});

describe("useSupportWidget inside the desktop shell", () => {
  beforeEach(() => {
    state.desktop = true;
  });

  it("loads the widget in a sandboxed frame of its origin, never as a script of this document", () => {
    show();
    expect(scripts()).toHaveLength(0);
    expect(frames()).toHaveLength(1);
    const [frame] = frames();
    expect(frame!.getAttribute("sandbox")).toBe("allow-scripts");
    expect(frame!.src).toMatch(/^https:\/\/chat\.example\/widget\/frame\.html#/);
    expect(new URLSearchParams(new URL(frame!.src).hash.slice(1)).get("integrity")).toBe(HASH);
    expect(frame!.style.visibility).toBe("hidden");
    expect(globals[GLOBAL]).toBeUndefined();
  });

  it("hands the frame each context by message once it says it listens, and shows it then", () => {
    const view = show();
    const [frame] = frames();
    const posted: unknown[] = [];
    vi.spyOn(frame!.contentWindow!, "postMessage").mockImplementation((message: unknown) => void posted.push(message));
    // Another window saying the same is not heard.
    act(() => window.dispatchEvent(new MessageEvent("message", { data: { type: FRAME_READY }, source: window })));
    expect(posted).toEqual([]);
    act(() => window.dispatchEvent(new MessageEvent("message", { data: { type: FRAME_READY }, source: frame!.contentWindow })));
    expect(frame!.style.visibility).toBe("visible");
    expect(posted).toEqual([{ type: FRAME_CONTEXT, context: expect.objectContaining({ name: "Maria", device: "desktop", autenticated: true }) }]);
    state.enterprise = { name: "Demo Filial" };
    view.rerender(
      <MemoryRouter>
        <Root />
      </MemoryRouter>,
    );
    expect(posted[1]).toEqual({ type: FRAME_CONTEXT, context: expect.objectContaining({ enterprise: "Demo Filial", role: "member" }) });
    act(() => navigateTo("/admin"));
    expect(frames()).toHaveLength(0);
    expect(state.reloads).toBe(0);
  });
});
