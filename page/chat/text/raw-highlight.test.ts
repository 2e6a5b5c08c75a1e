import { beforeEach, describe, expect, it } from "vitest";
import { editorToText } from "./editor-text";
import { highlightAtCaret, highlightsInSelection, removeFormatting } from "./raw-highlight";

let root: HTMLDivElement;
beforeEach(() => {
  document.body.innerHTML = "";
  root = document.createElement("div");
  root.contentEditable = "true";
  document.body.appendChild(root);
});

function caretAt(node: Node, offset: number) {
  const range = document.createRange();
  range.setStart(node, offset);
  range.collapse(true);
  document.getSelection()!.removeAllRanges();
  document.getSelection()!.addRange(range);
}

describe("highlighting typed markdown", () => {
  it("wraps a finished span and keeps the caret after it", () => {
    root.textContent = "oi *forte* e mais";
    caretAt(root.firstChild!, 10);
    highlightAtCaret(root);
    const highlight = root.querySelector("[data-md-mark]")!;
    expect(highlight.textContent).toBe("*forte*");
    expect(highlight.getAttribute("data-md-mark")).toBe("*");
    const selection = document.getSelection()!;
    expect(selection.anchorNode?.textContent).toBe("\u200B");
    expect(editorToText(root)).toBe("oi *forte* e mais");
  });

  it.each(["snake_case_name", "\\*escaped*", "sem marcas"])("leaves %s alone", (text) => {
    root.textContent = text;
    caretAt(root.firstChild!, text.length);
    highlightAtCaret(root);
    expect(root.querySelector("[data-md-mark]")).toBeNull();
  });

  it("turns a broken span back into text", () => {
    root.innerHTML = '<span data-md-mark="*">*fort</span>';
    caretAt(root.firstChild!.firstChild!, 5);
    highlightAtCaret(root);
    expect(root.querySelector("[data-md-mark]")).toBeNull();
    expect(root.textContent).toBe("*fort");
  });

  it("removes formatting with word joiners so the marks stay plain", () => {
    root.innerHTML = 'a <span data-md-mark="*">*b*</span>\u200B c';
    caretAt(root.querySelector("[data-md-mark]")!.firstChild!, 1);
    let inputs = 0;
    root.addEventListener("input", () => (inputs += 1));
    removeFormatting(root, highlightsInSelection(root));
    expect(root.querySelector("[data-md-mark]")).toBeNull();
    expect(editorToText(root)).toBe("a \u2060*b\u2060* c");
    expect(inputs).toBe(1);
  });
});
