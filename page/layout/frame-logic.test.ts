import { beforeEach, describe, expect, it, vi } from "vitest";
import { frameShortcutOf, holdFrameHosts, registerFrameAction, runFrameAction } from "./frame-actions";
import { setLastAccess, setLastChatId, setStoredSearch } from "./nav-positions";
import { sectionTarget, sidebarSectionOf, topBarSectionOf } from "./sections";
import { SIDEBAR_WIDTH_KEY, readSidebarWidth, startResizeGesture } from "./sidebar-width";

beforeEach(() => localStorage.clear());

describe("the sidebar width", () => {
  it.each<[string | null, number]>([
    [null, 272],
    ["200", 200],
    ["170", 170],
    ["322", 322],
    ["169", 272],
    ["323", 272],
    ["wide", 272],
    ["", 272],
  ])("stored %j starts at %i", (stored, width) => {
    if (stored !== null) localStorage.setItem(SIDEBAR_WIDTH_KEY, stored);
    expect(readSidebarWidth()).toBe(width);
  });

  function gesture(startedCollapsed = false) {
    const effects = { setWidth: vi.fn(), setCollapsed: vi.fn(), toggle: vi.fn(), store: vi.fn() };
    return { effects, drag: startResizeGesture(300, 272, startedCollapsed, effects) };
  }

  it("collapses below the minimum without storing, and expands again in the same drag", () => {
    const { effects, drag } = gesture();
    drag.move(178);
    drag.move(170);
    expect(effects.setCollapsed.mock.calls).toEqual([[true]]);
    drag.move(200);
    drag.end();
    expect(effects.setCollapsed.mock.calls).toEqual([[true], [false]]);
    expect(effects.setWidth).toHaveBeenLastCalledWith(172);
    expect(effects.store).toHaveBeenCalledWith(172);
  });

  it("stores nothing when the drag ends collapsed", () => {
    const { effects, drag } = gesture();
    drag.move(150);
    drag.end();
    expect(effects.store).not.toHaveBeenCalled();
    expect(effects.toggle).not.toHaveBeenCalled();
  });

  it("caps the width, and treats a press without movement, or from collapsed, as a toggle", () => {
    const wide = gesture();
    wide.drag.move(600);
    wide.drag.end();
    expect(wide.effects.store).toHaveBeenCalledWith(322);
    const click = gesture();
    click.drag.move(303);
    click.drag.end();
    expect(click.effects.toggle).toHaveBeenCalledTimes(1);
    expect(click.effects.setWidth).not.toHaveBeenCalled();
    const folded = gesture(true);
    folded.drag.move(400);
    folded.drag.end();
    expect(folded.effects.setWidth).not.toHaveBeenCalled();
    expect(folded.effects.toggle).toHaveBeenCalledTimes(1);
  });
});

describe("sections", () => {
  it.each<[string, string, string]>([
    ["/c/a/chat/4/messages", "chat", "chat"],
    ["/c/a/notes", "notes", "notes"],
    ["/c/a/my-tasks/list", "tasks", "tasks"],
    ["/c/a/my-tasks/recurring", "tasks", "tasks"],
    ["/c/a/my-tasks/calendar", "calendar", "calendar"],
    ["/c/a/my-tasks/board", "home", "tasks"],
    ["/c/a/e/b/k", "home", "home"],
  ])("%s: sidebar %s, top bar %s", (path, sidebar, top) => {
    expect(sidebarSectionOf(path)).toBe(sidebar);
    expect(topBarSectionOf(path)).toBe(top);
  });

  const C = "c1";
  it("leads home to the last access route unless the user is already there", () => {
    expect(sectionTarget("home", { companyUuid: C, here: "/c/c1/notes" })).toBe("/c/c1");
    setLastAccess(C, "/c/c1/e/b/list?x=1");
    expect(sectionTarget("home", { companyUuid: C, here: "/c/c1/notes" })).toBe("/c/c1/e/b/list?x=1");
    expect(sectionTarget("home", { companyUuid: C, here: "/c/c1/e/b/list?x=1" })).toBe("/c/c1");
  });

  it("leads to the open chat, the last chat, the latest chat or the chat page", () => {
    const chats = [
      { id: 1, last_message: { sent_at: "2026-01-01T10:00:00Z" } },
      { id: 2, last_message: { sent_at: "2026-02-01T10:00:00Z" } },
    ];
    expect(sectionTarget("chat", { companyUuid: C, here: "", loadedChats: [] })).toBe("/c/c1/chat");
    expect(sectionTarget("chat", { companyUuid: C, here: "", loadedChats: chats })).toBe("/c/c1/chat/2/messages");
    setLastChatId(C, 7);
    expect(sectionTarget("chat", { companyUuid: C, here: "", loadedChats: chats })).toBe("/c/c1/chat/7/messages");
    expect(sectionTarget("chat", { companyUuid: C, here: "", openChatId: 9 })).toBe("/c/c1/chat/9/messages");
  });

  it("keeps the notes query and leads the task sections to their pages", () => {
    setStoredSearch(`notes:${C}`, "?note=4");
    expect(sectionTarget("notes", { companyUuid: C, here: "" })).toBe("/c/c1/notes?note=4");
    expect(sectionTarget("tasks", { companyUuid: C, here: "" })).toBe("/c/c1/my-tasks/list");
    expect(sectionTarget("calendar", { companyUuid: C, here: "" })).toBe("/c/c1/my-tasks/calendar");
  });
});

describe("keyboard commands", () => {
  const key = (k: string, mods: Partial<KeyboardEvent> = {}) => ({ key: k, ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, ...mods });
  it.each<[string, ReturnType<typeof key>, string, string | null]>([
    ["Ctrl+K", key("k", { ctrlKey: true }), "/c/a", "toggle-search"],
    ["Cmd+K", key("K", { metaKey: true }), "/c/a/notes", "toggle-search"],
    ["Ctrl+Alt+K", key("k", { ctrlKey: true, altKey: true }), "/c/a", null],
    ["Ctrl+N", key("n", { ctrlKey: true }), "/c/a/e/b/k", "create-task"],
    ["Ctrl+N on notes", key("n", { ctrlKey: true }), "/c/a/notes", null],
    ["Ctrl+Shift+N", key("n", { ctrlKey: true, shiftKey: true }), "/c/a", null],
    ["K alone", key("k"), "/c/a", null],
  ])("%s gives %s", (_name, event, path, action) => {
    expect(frameShortcutOf(event, path)).toBe(action);
  });

  it("runs the opener a feature registered, until it leaves", () => {
    const open = vi.fn();
    const leave = registerFrameAction("toggle-search", open);
    expect(runFrameAction("toggle-search")).toBe(true);
    leave();
    expect(runFrameAction("toggle-search")).toBe(false);
    expect(open).toHaveBeenCalledTimes(1);
  });

  it("mounts the waiting hosts for a command asked before its opener, and runs it once the opener registers", () => {
    const mount = vi.fn();
    const endWait = holdFrameHosts(mount);
    expect(runFrameAction("toggle-search")).toBe(true);
    expect(mount).toHaveBeenCalledTimes(1);
    endWait();
    // a second press before the opener has loaded is the browser's again, as once the hosts are up
    expect(runFrameAction("create-task")).toBe(false);
    const other = vi.fn();
    const search = vi.fn();
    const leaveOther = registerFrameAction("create-environment", other);
    const leaveSearch = registerFrameAction("toggle-search", search);
    expect(other).not.toHaveBeenCalled();
    expect(search).toHaveBeenCalledTimes(1);
    leaveSearch();
    registerFrameAction("toggle-search", search)();
    expect(search).toHaveBeenCalledTimes(1);
    leaveOther();
  });
});
