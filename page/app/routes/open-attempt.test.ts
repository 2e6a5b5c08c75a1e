import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { watchDesktopOpen, type OpenState } from "./open-attempt";

let states: OpenState[];
let launches: number;
let stop: () => void = () => undefined;
let retry: () => void = () => undefined;

function setHidden(hidden: boolean) {
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
  document.dispatchEvent(new Event("visibilitychange"));
}

beforeEach(() => {
  vi.useFakeTimers();
  states = [];
  launches = 0;
  const watch = watchDesktopOpen(
    () => (launches += 1),
    (state) => states.push(state),
  );
  stop = watch.stop;
  retry = watch.retry;
});

afterEach(() => {
  stop();
  setHidden(false);
  vi.useRealTimers();
});

describe("trying the desktop program", () => {
  it("tries at once and offers the choice after 1.5 s without an answer", () => {
    expect(launches).toBe(1);
    vi.advanceTimersByTime(1499);
    expect(states).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(states).toEqual(["choice"]);
  });

  it("a loss of focus right after the attempt does not count", () => {
    vi.advanceTimersByTime(100);
    window.dispatchEvent(new Event("blur"));
    expect(states).toEqual([]);
    vi.advanceTimersByTime(1400);
    expect(states).toEqual(["choice"]);
  });

  it("a hidden tab means the program took over, and nothing follows", () => {
    vi.advanceTimersByTime(50);
    setHidden(true);
    vi.advanceTimersByTime(2000);
    expect(states).toEqual(["opened"]);
  });

  it("from the choice, a retry followed by a late loss of focus is opened", () => {
    vi.advanceTimersByTime(1500);
    retry();
    expect(launches).toBe(2);
    vi.advanceTimersByTime(200);
    window.dispatchEvent(new Event("blur"));
    expect(states).toEqual(["choice"]);
    vi.advanceTimersByTime(200);
    window.dispatchEvent(new Event("blur"));
    expect(states).toEqual(["choice", "opened"]);
  });
});
