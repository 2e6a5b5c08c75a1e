import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { NoteVersionConflictError } from "../api/note-errors";
import { NoteSaver, type SaverDeps } from "./note-saver";
import { cutToBytes, fitsBytes } from "./text-limits";

interface Call {
  kind: "title" | "body";
  at: number;
  value: string;
  base: number | undefined;
}

function setup(options: { answer?: (call: Call) => Promise<{ version: number }>; id?: number } = {}) {
  const calls: Call[] = [];
  let running = 0;
  let overlap = false;
  let version = 1;
  const answer = options.answer ?? (async () => ({ version: ++version }));
  const track = async (call: Call) => {
    calls.push(call);
    running += 1;
    if (running > 1) overlap = true;
    try {
      return await answer(call);
    } finally {
      running -= 1;
    }
  };
  const deps: SaverDeps = {
    saveTitle: (_id, title, _info, base) => track({ kind: "title", at: Date.now(), value: title, base }),
    saveBody: (_id, body, base) => track({ kind: "body", at: Date.now(), value: body, base }),
    onSaved: vi.fn(),
    onError: vi.fn(),
    onStateChange: vi.fn(),
  };
  const saver = new NoteSaver(deps, { id: options.id ?? 7, title: "", info: "", body: "[]", version: 1 });
  const onConflict = vi.fn();
  saver.onConflict(onConflict);
  return { saver, deps, onConflict, calls, overlap: () => overlap };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(0);
});
afterEach(() => vi.useRealTimers());

describe("the autosave queue", () => {
  it("typing the title for 2 s sends about five saves, never two within 400 ms; the body at most one per 800 ms", async () => {
    const { saver, calls } = setup();
    for (let t = 0; t < 2000; t += 50) {
      saver.editTitle("x".repeat(t / 50 + 1));
      saver.editBody(`[${t}]`);
      await vi.advanceTimersByTimeAsync(50);
    }
    await vi.advanceTimersByTimeAsync(1000);
    const titles = calls.filter((c) => c.kind === "title");
    const bodies = calls.filter((c) => c.kind === "body");
    expect(titles.length).toBeGreaterThanOrEqual(4);
    expect(titles.length).toBeLessThanOrEqual(6);
    for (let i = 1; i < titles.length; i++) expect(titles[i]!.at - titles[i - 1]!.at).toBeGreaterThanOrEqual(400);
    for (let i = 1; i < bodies.length; i++) expect(bodies[i]!.at - bodies[i - 1]!.at).toBeGreaterThanOrEqual(800);
    // the last save carries the last text
    expect(titles.at(-1)!.value).toBe("x".repeat(40));
    expect(bodies.at(-1)!.value).toBe("[1950]");
    expect(saver.dirty).toBe(false);
    expect(saver.isSaving).toBe(false);
  });

  it("runs one save at a time, in order, each based on the version the previous one answered", async () => {
    let version = 1;
    const { saver, calls, overlap } = setup({ answer: () => new Promise((resolve) => setTimeout(() => resolve({ version: ++version }), 1000)) });
    saver.editTitle("a");
    saver.editBody("[1]");
    await vi.advanceTimersByTimeAsync(5000);
    expect(overlap()).toBe(false);
    expect(calls.map((c) => [c.kind, c.base])).toEqual([
      ["title", 1],
      ["body", 2],
    ]);
  });

  it("a change made while its save is out keeps the mark and is saved next", async () => {
    const { saver, calls } = setup({ answer: () => new Promise((resolve) => setTimeout(() => resolve({ version: 5 }), 300)) });
    saver.editTitle("a");
    await vi.advanceTimersByTimeAsync(450);
    saver.editTitle("ab");
    expect(saver.dirty).toBe(true);
    await vi.advanceTimersByTimeAsync(2000);
    expect(calls.map((c) => c.value)).toEqual(["a", "ab"]);
    expect(saver.dirty).toBe(false);
  });

  it("a stale save is reported, stops saving and is never retried", async () => {
    const conflict = { error: "version_conflict" as const, current_version: 9, title: "Da Mariana", description: "[]", updated_by: { name: "Mariana" } };
    const { saver, onConflict, calls } = setup({ answer: () => Promise.reject(new NoteVersionConflictError(conflict)) });
    saver.editTitle("meu");
    await vi.advanceTimersByTimeAsync(500);
    expect(onConflict).toHaveBeenCalledWith(conflict);
    expect(saver.version).toBe(9);
    saver.editTitle("meu texto");
    saver.editBody("[2]");
    saver.end();
    await vi.advanceTimersByTimeAsync(3000);
    expect(calls).toHaveLength(1);
    expect(saver.dirty).toBe(true);
  });

  it("another failure keeps the mark and tells which part failed; the next change saves everything typed", async () => {
    let fail = true;
    const { saver, deps, calls } = setup({ answer: async () => (fail ? Promise.reject(new Error("rede")) : { version: 3 }) });
    saver.editBody("[1]");
    await vi.advanceTimersByTimeAsync(900);
    expect(deps.onError).toHaveBeenCalledWith("body");
    fail = false;
    saver.editBody("[1,2]");
    await vi.advanceTimersByTimeAsync(900);
    expect(calls.map((c) => c.value)).toEqual(["[1]", "[1,2]"]);
    expect(saver.dirty).toBe(false);
  });

  it("a temporary id saves nothing until the real id arrives; then what was typed goes out", async () => {
    const { saver, calls } = setup({ id: -5 });
    saver.editTitle("rascunho");
    await vi.advanceTimersByTimeAsync(2000);
    expect(calls).toHaveLength(0);
    saver.setId(12, 1);
    await vi.advanceTimersByTimeAsync(500);
    expect(calls.map((c) => c.value)).toEqual(["rascunho"]);
  });

  it("ending sends the marked edits at once; disabled by a lock sends them, disabled otherwise drops them", async () => {
    const ending = setup();
    ending.saver.editTitle("t");
    ending.saver.editBody("[1]");
    ending.saver.end();
    await vi.advanceTimersByTimeAsync(0);
    expect(ending.calls.map((c) => [c.kind, c.at])).toEqual([
      ["title", 0],
      ["body", 0],
    ]);

    const locked = setup();
    locked.saver.editTitle("t");
    locked.saver.setDisabled(true, "lock");
    await vi.advanceTimersByTimeAsync(0);
    expect(locked.calls).toHaveLength(1);

    const archived = setup();
    archived.saver.editTitle("t");
    archived.saver.setDisabled(true, "other");
    await vi.advanceTimersByTimeAsync(2000);
    expect(archived.calls).toHaveLength(0);
  });
});

describe("size limits", () => {
  it("cuts between whole code points at exactly the limit", () => {
    const text = "a" + "😀".repeat(20);
    const cut = cutToBytes(text, 11);
    expect(cut).toBe("a😀😀");
    expect(new TextEncoder().encode(cut).length).toBeLessThanOrEqual(11);
    expect(fitsBytes("ção", 6)).toBe(true);
    expect(fitsBytes("ção", 4)).toBe(false);
    expect(cutToBytes("abc", 65_535)).toBe("abc");
  });
});
