import { afterEach, describe, expect, it, vi } from "vitest";
import { getSessionItem, getSessionJson, removeSessionItem, setSessionItem } from "./storage";

describe("session storage helpers", () => {
  afterEach(() => {
    vi.restoreAllMocks();
    sessionStorage.clear();
  });

  it("round-trips text and JSON, and yields null for bad JSON", () => {
    setSessionItem("selectedEnterprise", JSON.stringify({ uuid: "u" }));
    expect(getSessionJson("selectedEnterprise")).toEqual({ uuid: "u" });
    setSessionItem("broken", "{nope");
    expect(getSessionJson("broken")).toBeNull();
    removeSessionItem("broken");
    expect(getSessionItem("broken")).toBeNull();
  });

  it("never throws when storage fails", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    vi.spyOn(Storage.prototype, "removeItem").mockImplementation(() => {
      throw new Error("denied");
    });
    expect(() => setSessionItem("a", "b")).not.toThrow();
    expect(() => removeSessionItem("a")).not.toThrow();
    expect(getSessionItem("a")).toBeNull();
    expect(getSessionJson("a")).toBeNull();
  });
});
