import { beforeEach, describe, expect, it } from "vitest";
import {
  environmentUuidOfRoute,
  lastEnvironmentRoute,
  layoutNavKey,
  mainRouteOf,
  openTaskPath,
  readLayoutNav,
  recordMainRoute,
  viewOfRoute,
  writeLayoutNav,
} from "./nav-memory";
import {
  NAV_POSITION_KEY,
  clearLastAccess,
  clearLastChatId,
  getLastAccess,
  getLastChatId,
  getStoredSearch,
  removeNavValue,
  setLastAccess,
  setLastChatId,
  setNavValue,
  setStoredSearch,
} from "./nav-positions";

beforeEach(() => localStorage.clear());

describe("routes of the layout record", () => {
  it.each<[string, string | null, string | null, string | null]>([
    ["/c/a", "/c/a", null, null],
    ["/c/a/notes?note=3", "/c/a/notes", null, null],
    ["/c/a/notification", "/c/a/notification", null, null],
    ["/c/a/f/12", "/c/a/f/12", null, null],
    ["/c/a/e/b/list", "/c/a/e/b/list", "b", "list"],
    ["/c/a/e/b/k/", "/c/a/e/b/k", "b", "k"],
    ["/c/a/e/b/t/9/card?tab=files#x", "/c/a/e/b/k", "b", null],
    ["/c/a/e/b/t/9/k", "/c/a/e/b/k", "b", null],
    ["/c/a/settings/members", null, null, null],
    ["/c/a/e/b/", null, null, null],
    ["/c/a/e/b/calendar", null, "b", null],
  ])("%s: main route %s, environment %s, view %s", (path, main, environment, view) => {
    expect(mainRouteOf(path)).toBe(main);
    expect(environmentUuidOfRoute(path)).toBe(environment);
    expect(viewOfRoute(path)).toBe(view);
  });

  it("has no key without both ids", () => {
    expect(layoutNavKey(7, 5)).toBe("layout_nav_v1_7_5");
    expect(layoutNavKey(7, "")).toBeNull();
    expect(layoutNavKey(undefined, 5)).toBeNull();
    expect(writeLayoutNav(null, { lastMainRoute: "/c/a" }).lastMainRoute).toBeUndefined();
    expect(localStorage.length).toBe(0);
  });

  it("reads back only well-formed entries", () => {
    localStorage.setItem(
      "layout_nav_v1_7_5",
      JSON.stringify({ version: 9, lastMainRoute: 4, lastEnvironmentViewByEnvUuid: { x: "calendar", y: "list" }, openFoldersById: { 1: true, 2: "yes" } }),
    );
    const record = readLayoutNav("layout_nav_v1_7_5");
    expect(record).toMatchObject({ version: 1, lastEnvironmentViewByEnvUuid: { y: "list" }, openFoldersById: { 1: true } });
    expect(record.lastMainRoute).toBeUndefined();
    localStorage.setItem("layout_nav_v1_7_5", "{not json");
    expect(readLayoutNav("layout_nav_v1_7_5").lastEnvironmentViewByEnvUuid).toEqual({});
  });

  it("gives the environment's last view, else the view of the last main route, else the board", () => {
    const key = layoutNavKey(7, 5);
    writeLayoutNav(key, { lastMainRoute: "/c/a/e/z/list", lastEnvironmentViewByEnvUuid: { b: "k" } });
    const record = readLayoutNav(key);
    expect(lastEnvironmentRoute("a", "b", record)).toBe("/c/a/e/b/k");
    expect(lastEnvironmentRoute("a", "q", record)).toBe("/c/a/e/q/list");
    expect(lastEnvironmentRoute("a", "q", readLayoutNav(null))).toBe("/c/a/e/q/k");
    expect(lastEnvironmentRoute("a", undefined, record)).toBeNull();
  });

  it("records a visit and its environment view, and nothing for other paths", () => {
    const key = layoutNavKey(7, 5);
    recordMainRoute(key, "/c/a/e/b/list?x=1");
    recordMainRoute(key, "/c/a/settings");
    const record = readLayoutNav(key);
    expect(record.lastMainRoute).toBe("/c/a/e/b/list");
    expect(record.lastEnvironmentViewByEnvUuid).toEqual({ b: "list" });
    const written = record.updatedAt;
    localStorage.setItem(key ?? "", JSON.stringify({ ...record, updatedAt: "kept" }));
    recordMainRoute(key, "/c/a/e/b/list");
    expect(readLayoutNav(key).updatedAt).toBe("kept");
    expect(written).not.toBe("kept");
  });
});

describe("the position store", () => {
  const C = "cccccccc-cccc-4ccc-8ccc-cccccccccccc";

  it("keeps one last chat per company and clears it only for that chat", () => {
    setLastChatId(C, 12);
    setLastChatId("other", "3");
    expect(getLastChatId(C)).toBe("12");
    clearLastChatId(C, 99);
    expect(getLastChatId(C)).toBe("12");
    clearLastChatId(C, "12");
    expect(getLastChatId(C)).toBeNull();
    expect(getLastChatId("other")).toBe("3");
  });

  it.each<[string, string | null]>([
    [`/c/${C}/e/b/list?x=1`, `/c/${C}/e/b/list?x=1`],
    [`/c/${C}/f/4`, `/c/${C}/f/4`],
    [`/c/${C}/e/b/k?task_id=5`, null],
    [`/c/${C}/e/b/t/5/k`, null],
  ])("stores %s as the last access: %s", (route, expected) => {
    setLastAccess(C, route);
    expect(getLastAccess(C)).toBe(expected);
  });

  it.each([
    ["an address of another site", "//evil.example/c/x"],
    ["a back-slashed host", "/\\evil.example"],
    ["a script address", "javascript:alert(1)"],
    ["a path of another company", "/c/other/e/b/k"],
    ["a task route written by someone else", `/c/${C}/e/b/t/5/card`],
    ["a number", 42],
  ])("hands back no stored last access that is %s", (_what, stored) => {
    localStorage.setItem(NAV_POSITION_KEY, JSON.stringify({ data: { [`lastaccess:${C}`]: stored } }));
    expect(getLastAccess(C)).toBeNull();
  });

  it("drops the last access only when it points into the segment", () => {
    setLastAccess(C, `/c/${C}/e/bc/k`);
    clearLastAccess(C, "/e/b");
    expect(getLastAccess(C)).toBe(`/c/${C}/e/bc/k`);
    setLastAccess(C, `/c/${C}/e/b/list?x=1`);
    clearLastAccess(C, "/e/b");
    expect(getLastAccess(C)).toBeNull();
  });

  it("keeps search texts and free values, and survives unreadable storage", () => {
    setStoredSearch(`notes:${C}`, "?note=4");
    expect(getStoredSearch(`notes:${C}`)).toBe("?note=4");
    setStoredSearch(`notes:${C}`, null);
    expect(getStoredSearch(`notes:${C}`)).toBe("");
    setNavValue("caldate:x", "2026-01-01");
    removeNavValue("caldate:x");
    removeNavValue("never-there");
    expect(JSON.parse(localStorage.getItem(NAV_POSITION_KEY) ?? "{}").data).toEqual({ [`search:notes:${C}`]: "" });
    localStorage.setItem(NAV_POSITION_KEY, "[1,2]");
    expect(getLastChatId(C)).toBeNull();
    setLastChatId(C, 1);
    expect(getLastChatId(C)).toBe("1");
  });
});

describe("the address that opens a card on its board", () => {
  it.each<[string, string, string | number, string | null]>([
    ["c", "e", 42, "/c/c/e/e/k?open_task=42"],
    ["c", "e", "a b&x=1", "/c/c/e/e/k?open_task=a%20b%26x%3D1"],
    ["/evil.example", "e", 1, "/c/%2Fevil.example/e/e/k?open_task=1"],
    ["c", "../../x", 1, "/c/c/e/..%2F..%2Fx/k?open_task=1"],
    ["", "e", 1, null],
  ])("company %j, environment %j, card %j", (company, environment, card, path) => {
    expect(openTaskPath(company, environment, card)).toBe(path);
  });
});
