import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TYPING_IDLE_MS, TYPING_REPEAT_MS, TypingSignal } from "./typing-signal";

describe("typing signal", () => {
  let sent: boolean[];
  let signal: TypingSignal;
  beforeEach(() => {
    vi.useFakeTimers();
    sent = [];
    signal = new TypingSignal((isTyping) => sent.push(isTyping));
  });
  afterEach(() => vi.useRealTimers());

  it("sends true at most once per 3 s while keys keep coming, and false 2 s after the last key", () => {
    for (let i = 0; i < 50; i += 1) {
      signal.keystroke();
      vi.advanceTimersByTime(100);
    }
    // 5 s of keys: at 0 and at 3 s.
    expect(sent).toEqual([true, true]);
    vi.advanceTimersByTime(TYPING_IDLE_MS - 100 - 1);
    expect(sent).toEqual([true, true]);
    vi.advanceTimersByTime(1);
    expect(sent).toEqual([true, true, false]);
  });

  it("repeats true exactly when 3 s have passed since the last one", () => {
    for (const at of [0, 1_000, 2_000, TYPING_REPEAT_MS - 1]) {
      vi.setSystemTime(at);
      signal.keystroke();
    }
    expect(sent).toEqual([true]);
    vi.setSystemTime(TYPING_REPEAT_MS);
    signal.keystroke();
    expect(sent).toEqual([true, true]);
  });

  it("stopping sends false only after a true, and typing again afterwards says true at once", () => {
    signal.stop();
    expect(sent).toEqual([]);
    signal.keystroke();
    signal.stop();
    signal.stop();
    expect(sent).toEqual([true, false]);
    vi.advanceTimersByTime(500);
    signal.keystroke();
    expect(sent).toEqual([true, false, true]);
    vi.advanceTimersByTime(TYPING_IDLE_MS);
    expect(sent).toEqual([true, false, true, false]);
  });
});
