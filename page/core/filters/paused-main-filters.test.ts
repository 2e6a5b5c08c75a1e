import { beforeEach, describe, expect, it, vi } from "vitest";
import { clearPausedMainFilters, isMainFilterPaused, onPausedMainFiltersChange, PAUSED_CACHE_LIMIT, setMainFilterPaused } from "./paused-main-filters";

describe("paused main filters", () => {
  beforeEach(() => {
    clearPausedMainFilters();
    sessionStorage.clear();
  });

  it("keeps one flag per environment and view in session storage and tells listeners once per change", () => {
    const listener = vi.fn();
    const stop = onPausedMainFiltersChange(listener);
    setMainFilterPaused(5, "kanban", true);
    setMainFilterPaused(5, "kanban", true);
    expect(listener).toHaveBeenCalledTimes(1);
    expect(sessionStorage.getItem("env-filter-main-paused:5:kanban")).toBe("1");
    expect([isMainFilterPaused(5, "kanban"), isMainFilterPaused(5, "list"), isMainFilterPaused(null, "kanban")]).toEqual([true, false, false]);
    setMainFilterPaused(5, "kanban", false);
    expect(sessionStorage.getItem("env-filter-main-paused:5:kanban")).toBeNull();
    stop();
  });

  it("reads a flag another load of the tab left in storage", () => {
    sessionStorage.setItem("env-filter-main-paused:9:list", "1");
    expect(isMainFilterPaused(9, "list")).toBe(true);
  });

  it("drops the oldest cached flag past the limit and reads it back from storage", () => {
    setMainFilterPaused(0, "kanban", true);
    // Storage changes behind the cache's back: only an evicted flag sees it.
    sessionStorage.removeItem("env-filter-main-paused:0:kanban");
    expect(isMainFilterPaused(0, "kanban")).toBe(true);
    for (let id = 1; id <= PAUSED_CACHE_LIMIT; id++) setMainFilterPaused(id, "kanban", true);
    expect(isMainFilterPaused(0, "kanban")).toBe(false);
    sessionStorage.removeItem("env-filter-main-paused:200:kanban");
    expect(isMainFilterPaused(200, "kanban")).toBe(true);
  });

  it("lifts every pause at sign-in and leaves other keys alone", () => {
    setMainFilterPaused(1, "calendar", true);
    sessionStorage.setItem("view-filters:board_x", "{}");
    const listener = vi.fn();
    const stop = onPausedMainFiltersChange(listener);
    clearPausedMainFilters();
    expect(listener).toHaveBeenCalledTimes(1);
    expect(isMainFilterPaused(1, "calendar")).toBe(false);
    expect(sessionStorage.getItem("view-filters:board_x")).toBe("{}");
    stop();
  });
});
