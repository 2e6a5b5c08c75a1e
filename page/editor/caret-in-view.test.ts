import { afterEach, describe, expect, it, vi } from "vitest";
import { defaultScrollSelectionIntoView } from "slate-react";
import { keepCaretInView } from "./caret-in-view";

vi.mock("slate-react", () => ({ defaultScrollSelectionIntoView: vi.fn() }));

const box = (top: number, height: number) => new DOMRect(0, top, 500, height);

/** A frame 400 px high (scrolling unless told) around a text, the caret at `caretTop`. */
function caretAt(caretTop: number, { collapsed = true, empty = false, scrolling = true } = {}) {
  const frame = document.createElement("div");
  const text = document.createElement("span");
  text.append("texto");
  frame.append(text);
  document.body.append(frame);
  if (scrolling) Object.defineProperties(frame, { scrollHeight: { value: 2000 }, clientHeight: { value: 400 } });
  frame.getBoundingClientRect = () => box(100, 400);
  const range = document.createRange();
  range.setStart(text.firstChild!, 2);
  range.collapse(true);
  if (!collapsed) range.setEnd(text.firstChild!, 4);
  range.getBoundingClientRect = () => (empty ? new DOMRect(0, 0, 0, 0) : box(caretTop, 20));
  return range;
}

afterEach(() => {
  document.body.replaceChildren();
  vi.mocked(defaultScrollSelectionIntoView).mockClear();
});

describe("keeping the caret in view after a change", () => {
  it.each([
    ["inside the frame and the window: nothing to scroll", () => caretAt(200), false],
    ["below the scrolling frame", () => caretAt(520), true],
    ["above the scrolling frame", () => caretAt(60), true],
    ["below the window, in a frame that does not scroll", () => caretAt(window.innerHeight + 10, { scrolling: false }), true],
    ["a selected range", () => caretAt(200, { collapsed: false }), true],
    ["a caret without a box", () => caretAt(200, { empty: true }), true],
  ])("%s", (_, range, scrolls) => {
    keepCaretInView({}, range());
    expect(vi.mocked(defaultScrollSelectionIntoView).mock.calls.length).toBe(scrolls ? 1 : 0);
  });
});
