import { afterEach, describe, expect, it } from "vitest";
import { editorToText } from "../text/editor-text";
import { toggleBlock, type BlockFormat } from "./block-toggle";
import { toggleInlineCode, typeIntoNewCode } from "./code-toggle";
import { applyToField, isDisabled, NO_FORMATS, readActiveFormats } from "./formatting-state";

function field(html: string): HTMLElement {
  const element = document.createElement("div");
  element.contentEditable = "true";
  element.innerHTML = html;
  document.body.appendChild(element);
  return element;
}

function selectAll(element: HTMLElement): void {
  const range = document.createRange();
  range.selectNodeContents(element);
  document.getSelection()!.removeAllRanges();
  document.getSelection()!.addRange(range);
}

function caretIn(node: Node, offset: number): void {
  const range = document.createRange();
  range.setStart(node, offset);
  range.collapse(true);
  document.getSelection()!.removeAllRanges();
  document.getSelection()!.addRange(range);
}

afterEach(() => document.body.replaceChildren());

describe("block toggles", () => {
  it.each<[string, string, BlockFormat, string, string]>([
    ["two lines make one numbered list", "a<br>b", "number", "<ol><li>a</li><li>b</li></ol>", "1. a\n2. b"],
    ["two lines make one bulleted list", "a<br>b<br>", "bullet", "<ul><li>a</li><li>b</li></ul>", "- a\n- b"],
    ["a quote and a plain line make two quotes", "<blockquote>q</blockquote>p", "quote", "<blockquote>q</blockquote><blockquote>p</blockquote>", "> q\n> p"],
    ["three lines make one code block", "x<br>y<br>z", "codeblock", "<pre>x<br>y<br>z</pre>", "```\nx\ny\nz\n```"],
    ["a list becomes plain lines again", "<ol><li>a</li><li>b</li></ol>", "number", "a<br>b", "a\nb"],
    ["a code block becomes three lines again", "<pre>x<br>y<br>z</pre>", "codeblock", "x<br>y<br>z", "x\ny\nz"],
    ["a bulleted list turns numbered", "<ul><li>a</li><li>b</li></ul>", "number", "<ol><li>a</li><li>b</li></ol>", "1. a\n2. b"],
  ])("%s", (_, html, format, shape, text) => {
    const element = field(html);
    selectAll(element);
    toggleBlock(element, format);
    expect(element.innerHTML).toBe(shape);
    expect(editorToText(element)).toBe(text);
    expect(element.querySelector("[data-fmt-caret]")).toBeNull();
  });

  it("toggles twice back to the lines it started from", () => {
    const element = field("a<br>b<br>");
    selectAll(element);
    toggleBlock(element, "number");
    selectAll(element);
    toggleBlock(element, "number");
    expect(editorToText(element)).toBe("a\nb");
  });
});

describe("inline code", () => {
  it("wraps a selection, and a selection starting in code releases it", () => {
    const element = field("say hello");
    const text = element.firstChild!;
    const range = document.createRange();
    range.setStart(text, 4);
    range.setEnd(text, 9);
    document.getSelection()!.removeAllRanges();
    document.getSelection()!.addRange(range);
    toggleInlineCode(element);
    expect(element.innerHTML).toBe("say <code>hello</code>");
    caretIn(element.querySelector("code")!.firstChild!, 1);
    document.getSelection()!.getRangeAt(0).setEnd(element.querySelector("code")!.firstChild!, 3);
    toggleInlineCode(element);
    expect(element.innerHTML).toBe("say hello");
  });

  it("steps out of code at its end, so what follows is plain", () => {
    const element = field("<code>x</code>");
    caretIn(element.querySelector("code")!.firstChild!, 1);
    toggleInlineCode(element);
    expect(readActiveFormats(element).code).toBe(false);
    expect(editorToText(element)).toBe("`x`");
  });

  it("pending code with nothing selected waits for the next character", () => {
    const element = field("");
    caretIn(element, 0);
    const first = applyToField(element, "code", null);
    expect(first).toEqual({ pending: "inline", changed: false });
    typeIntoNewCode(element, "x");
    expect(element.innerHTML).toBe("<code>x</code>");
    expect(readActiveFormats(element).code).toBe(true);
  });

  it.each([
    ["bold", { ...NO_FORMATS, code: true }, true],
    ["number", { ...NO_FORMATS, code: true }, false],
    ["number", { ...NO_FORMATS, codeblock: true }, true],
    ["codeblock", { ...NO_FORMATS, code: true }, true],
    ["codeblock", { ...NO_FORMATS, codeblock: true }, false],
    ["link", { ...NO_FORMATS, codeblock: true }, true],
  ] as const)("%s is disabled in %o: %s", (format, active, disabled) => {
    expect(isDisabled(format, active)).toBe(disabled);
  });
});
