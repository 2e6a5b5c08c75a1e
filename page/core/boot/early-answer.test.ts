import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { earlyAnswer } from "./early-answer";

beforeEach(() => localStorage.setItem("token", "t-1"));
afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("an answer asked for as the page loads", () => {
  it("is handed once to the first that asks for the same key, its failure included", async () => {
    const early = earlyAnswer<string>();
    const ask = vi.fn(async () => "resposta");
    const started = early.start("a", ask);
    expect(early.start("a", ask)).toBe(started);
    expect(ask).toHaveBeenCalledTimes(1);
    expect(early.peek("a")).toBeUndefined();
    await started;
    // in, it can be read at once without being taken
    expect(early.peek("a")).toEqual({ value: "resposta" });
    expect(early.peek("b")).toBeUndefined();
    await expect(early.take("a")!).resolves.toBe("resposta");
    expect(early.take("a")).toBeUndefined();
    expect(early.peek("a")).toBeUndefined();

    const refused = early.start("b", () => Promise.reject(new Error("recusado")));
    await refused!.catch(() => undefined);
    expect(early.peek("b")).toBeUndefined();
    await expect(early.take("b")!).rejects.toThrow("recusado");
  });

  it.each([
    { name: "another key", prepare: () => undefined, key: "b" },
    { name: "another session", prepare: () => localStorage.setItem("token", "t-2"), key: "a" },
  ])("is not handed for $name, and is spent by the asking", async ({ prepare, key }) => {
    const early = earlyAnswer<string>();
    await early.start("a", async () => "resposta");
    prepare();
    expect(early.peek(key)).toBeUndefined();
    expect(early.take(key)).toBeUndefined();
    localStorage.setItem("token", "t-1");
    expect(early.take("a")).toBeUndefined();
  });

  it.each([
    { name: "signed out", prepare: () => localStorage.removeItem("token") },
    { name: "offline", prepare: () => vi.spyOn(navigator, "onLine", "get").mockReturnValue(false) },
  ])("is not asked for $name", ({ prepare }) => {
    prepare();
    const ask = vi.fn(async () => "resposta");
    expect(earlyAnswer<string>().start("a", ask)).toBeUndefined();
    expect(ask).not.toHaveBeenCalled();
  });
});
