import { describe, expect, it, vi } from "vitest";
import { preloadCompanyRoute, registerCompanyRoutePreload } from "./route-preload";

describe("company route preloads", () => {
  it("runs the preload registered for the path with the company, and nothing for other paths", () => {
    const preload = vi.fn();
    registerCompanyRoutePreload("trash-test", preload);
    preloadCompanyRoute("c-1", "trash-test/more");
    preloadCompanyRoute("c-1", "elsewhere");
    expect(preload).not.toHaveBeenCalled();
    preloadCompanyRoute("c-1", "trash-test");
    expect(preload).toHaveBeenCalledWith("c-1");
  });
});
