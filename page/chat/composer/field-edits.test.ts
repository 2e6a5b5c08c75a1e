import { afterEach, describe, expect, it, vi } from "vitest";
import { editorToText } from "../text/editor-text";
import { lineBreak } from "./field-edits";

afterEach(() => document.body.replaceChildren());

/** A field with the given content and the caret at the end of the element chosen. */
function field(markup: string, caretIn: string) {
  const root = document.createElement("div");
  root.contentEditable = "true";
  root.innerHTML = markup;
  document.body.appendChild(root);
  const at = root.querySelector(caretIn)!;
  const range = document.createRange();
  range.selectNodeContents(at);
  range.collapse(false);
  document.getSelection()!.removeAllRanges();
  document.getSelection()!.addRange(range);
  const inputs = vi.fn();
  root.addEventListener("input", inputs);
  return { root, inputs };
}

const press = () => ({ preventDefault: vi.fn() });

describe("Shift+Enter in the field", () => {
  it("in an empty list item ends the list there", () => {
    const { root, inputs } = field("<ul><li>leite</li><li>\u200B</li></ul>", "li:last-child");
    lineBreak(root, press());
    expect(root.querySelectorAll("li")).toHaveLength(1);
    expect(editorToText(root)).toBe("- leite");
    expect(inputs).toHaveBeenCalledTimes(1);
  });

  it("in a list item with text starts a new item", () => {
    const { root } = field("<ol><li>um</li></ol>", "li");
    lineBreak(root, press());
    expect(root.querySelectorAll("li")).toHaveLength(2);
  });

  it("inside a code block leaves the break to the browser", () => {
    const { root, inputs } = field("<pre><code>a</code></pre>", "code");
    const event = press();
    lineBreak(root, event);
    expect(event.preventDefault).not.toHaveBeenCalled();
    expect(inputs).not.toHaveBeenCalled();
  });

  it("elsewhere inserts a line break", () => {
    const { root } = field("<span>oi</span>", "span");
    lineBreak(root, press());
    expect(root.querySelector("br")).not.toBeNull();
    expect(editorToText(root)).toBe("oi");
  });

  it("at the very end of a text leaves an empty line to type on", () => {
    const root = document.createElement("div");
    root.contentEditable = "true";
    root.textContent = "a";
    document.body.appendChild(root);
    const range = document.createRange();
    range.setStart(root.firstChild!, 1);
    document.getSelection()!.removeAllRanges();
    document.getSelection()!.addRange(range);
    lineBreak(root, press());
    expect(root.querySelectorAll("br")).toHaveLength(2);
    document.getSelection()!.getRangeAt(0).insertNode(document.createTextNode("b"));
    expect(editorToText(root)).toBe("a\nb");
  });
});
