import { act, render, screen } from "@testing-library/react";
import { Profiler } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Sidebar } from "./Sidebar";
import { SidebarProvider } from "./SidebarProvider";
import { useSidebar } from "./sidebar-context";
import { initialSidebarOpen } from "./sidebar-state";

function State() {
  const { state, isMobile, openMobile } = useSidebar();
  return <p data-testid="state">{`${state} ${isMobile ? "mobile" : "wide"} ${openMobile ? "sheet-open" : "sheet-closed"}`}</p>;
}

function setWidth(width: number) {
  Object.defineProperty(window, "innerWidth", { configurable: true, value: width });
  window.matchMedia = vi.fn().mockImplementation(() => ({ matches: width < 768, addEventListener: vi.fn(), removeEventListener: vi.fn() }));
}

const clearCookie = () => (document.cookie = "sidebar_state=; path=/; max-age=0");

beforeEach(() => setWidth(1024));
afterEach(() => {
  localStorage.clear();
  clearCookie();
});

describe("remembered state", () => {
  it.each([
    ["false", "true", true, false],
    [null, "false", true, false],
    [null, null, true, true],
    [null, null, false, false],
    ["junk", "true", false, true],
  ])("storage %s, cookie %s, default %s → open %s", (stored, cookie, defaultOpen, open) => {
    if (stored !== null) localStorage.setItem("sidebar_state", stored);
    if (cookie !== null) document.cookie = `sidebar_state=${cookie}; path=/`;
    expect(initialSidebarOpen(defaultOpen)).toBe(open);
  });
});

describe("keyboard shortcut", () => {
  const press = (target: EventTarget, init: KeyboardEventInit) => {
    const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
    act(() => void target.dispatchEvent(event));
    return event;
  };

  it("Ctrl+B toggles, is suppressed for the browser, and is ignored in text fields and the task editor", () => {
    render(
      <SidebarProvider>
        <State />
        <input aria-label="field" />
      </SidebarProvider>,
    );
    const state = () => screen.getByTestId("state").textContent;
    expect(state()).toContain("expanded");
    const event = press(document.body, { key: "b", ctrlKey: true });
    expect(event.defaultPrevented).toBe(true);
    expect(state()).toContain("collapsed");
    expect(localStorage.getItem("sidebar_state")).toBe("false");
    expect(document.cookie).toContain("sidebar_state=false");

    press(screen.getByLabelText("field"), { key: "b", ctrlKey: true });
    expect(state()).toContain("collapsed");
    const editor = document.createElement("div");
    editor.setAttribute("data-edit-task-rich-editor", "true");
    document.body.append(editor);
    press(document.body, { key: "B", metaKey: true });
    expect(state()).toContain("collapsed");
    editor.remove();
    press(document.body, { key: "B", metaKey: true });
    expect(state()).toContain("expanded");
  });

  it("with onOpenChange the value goes to the caller and is still remembered", () => {
    const onOpenChange = vi.fn();
    render(
      <SidebarProvider open onOpenChange={onOpenChange}>
        <State />
      </SidebarProvider>,
    );
    press(document.body, { key: "b", ctrlKey: true });
    expect(onOpenChange).toHaveBeenCalledWith(false);
    expect(localStorage.getItem("sidebar_state")).toBe("false");
  });

  it("on a narrow window the shortcut opens the sheet and leaves the column's state alone", () => {
    setWidth(767);
    render(
      <SidebarProvider>
        <State />
      </SidebarProvider>,
    );
    press(document.body, { key: "b", ctrlKey: true });
    expect(screen.getByTestId("state").textContent).toBe("expanded mobile sheet-open");
    expect(localStorage.getItem("sidebar_state")).toBeNull();
  });
});

describe("the frame's colour", () => {
  const wrapper = () => document.querySelector('[data-slot="sidebar-wrapper"]')!;
  const sidebarColour = () => wrapper().hasAttribute("data-inset-sidebar");

  it.each([
    ["an inset sidebar beside the page", 1024, "inset", "icon", true],
    ["an inset sidebar as a sheet on a narrow window", 767, "inset", "icon", false],
    ["a plain sidebar", 1024, "sidebar", "icon", false],
    ["an inset sidebar that cannot collapse", 1024, "inset", "none", false],
  ] as const)("%s → sidebar colour: %s", (_, width, variant, collapsible, colour) => {
    setWidth(width);
    render(
      <SidebarProvider>
        <Sidebar variant={variant} collapsible={collapsible} />
      </SidebarProvider>,
    );
    expect(sidebarColour()).toBe(colour);
  });

  it("is in place in the inset sidebar's first commit, which sets off no update of its own", () => {
    // an update from a commit's layout effects makes React run every pending passive effect before the browser draws
    const commits: string[] = [];
    render(
      <Profiler id="frame" onRender={(_, phase) => commits.push(phase)}>
        <SidebarProvider>
          <Sidebar variant="inset" />
        </SidebarProvider>
      </Profiler>,
    );
    expect(sidebarColour()).toBe(true);
    expect(commits).not.toContain("nested-update");
  });

  it("goes back to the bar's colour once the inset sidebar is gone", () => {
    const { rerender } = render(
      <SidebarProvider>
        <Sidebar variant="inset" />
      </SidebarProvider>,
    );
    expect(sidebarColour()).toBe(true);
    rerender(<SidebarProvider>{null}</SidebarProvider>);
    expect(sidebarColour()).toBe(false);
  });
});
