import { act, render } from "@testing-library/react";
import { useRef } from "react";
import { describe, expect, it } from "vitest";
import { backdropOf, useScrollBackdrop } from "./scroll-backdrop";

/** `styles` from the outermost ancestor in; answers the innermost element. */
function nested(styles: string[]): HTMLElement {
  let at = document.createElement("div");
  document.body.replaceChildren(at);
  for (const style of styles) {
    const child = document.createElement("div");
    child.setAttribute("style", style);
    at.append(child);
    at = child;
  }
  const element = document.createElement("div");
  at.append(element);
  return element;
}

describe("the color behind a grid", () => {
  it.each([
    ["the nearest background, past see-through ones", ["background-color: rgb(1, 2, 3)", "background-color: rgb(9, 9, 9)", "", "background-color: transparent"], "rgb(9, 9, 9)"],
    ["none under a see-through color", ["background-color: rgb(1, 2, 3)", "background-color: rgba(0, 0, 0, 0.5)"], null],
    ["none under an image", ["background-color: rgb(1, 2, 3)", "background-image: linear-gradient(red, blue)"], null],
    ["the page's canvas with no background at all", ["", ""], "Canvas"],
  ])("is %s", (_case, styles, expected) => {
    expect(backdropOf(nested(styles))).toBe(expected);
  });
});

function Grid({ enabled, className }: { enabled: boolean; className?: string }) {
  const ref = useRef<HTMLDivElement>(null);
  useScrollBackdrop(ref, enabled);
  return <div ref={ref} data-testid="grid" className={className} />;
}

const frame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

describe("a grid's own background", () => {
  it.each([
    ["takes the color behind it when it scrolls itself", true, undefined, "rgb(7, 8, 9)"],
    ["stays see-through in an outer scroll area", false, undefined, ""],
    ["keeps the one its host gave it", true, "own", ""],
  ])("%s", async (_case, enabled, own, expected) => {
    const host = document.createElement("div");
    host.style.backgroundColor = "rgb(7, 8, 9)";
    const sheet = document.createElement("style");
    sheet.textContent = ".own { background-color: rgb(5, 5, 5); }";
    document.body.replaceChildren(sheet, host);
    const { getByTestId } = render(<Grid enabled={enabled} className={own} />, { container: host });
    await act(frame);
    expect(getByTestId("grid").style.backgroundColor).toBe(expected);
  });
});
