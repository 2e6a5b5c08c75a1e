import { afterEach, describe, expect, it } from "vitest";
import { typesIntoComposer } from "./type-to-focus";

const key = (value: string, modifiers: Partial<Pick<KeyboardEvent, "metaKey" | "ctrlKey" | "altKey">> = {}) => ({
  key: value,
  metaKey: false,
  ctrlKey: false,
  altKey: false,
  isComposing: false,
  defaultPrevented: false,
  ...modifiers,
});

afterEach(() => document.body.replaceChildren());

function focusOn(markup: string, selector: string) {
  document.body.innerHTML = markup;
  document.querySelector<HTMLElement>(selector)!.focus();
}

describe("typing to focus the composer", () => {
  it.each([
    ["nothing focused", "<p>texto</p>", null, true],
    ["a link", "<a href='/x'>link</a>", "a", true],
    ["a button", "<button>Arquivos</button>", "button", false],
    ["an input", "<input />", "input", false],
    ["an editable field", "<div contenteditable='true' tabindex='0'></div>", "div", false],
    ["a menu item", "<div role='menu'><div role='menuitem' tabindex='0'>Editar</div></div>", "[role='menuitem']", false],
    ["something inside a dialog", "<div role='dialog'><span tabindex='0'>x</span></div>", "span", false],
  ])("with %s focused: %s", (_, markup, selector, expected) => {
    document.body.innerHTML = markup;
    if (selector) focusOn(markup, selector);
    expect(typesIntoComposer(key("a"), document)).toBe(expected);
  });

  it("an open modal dialog keeps the keys even when the page has the focus", () => {
    document.body.innerHTML = "<div role='dialog' aria-modal='true'></div>";
    expect(typesIntoComposer(key("a"), document)).toBe(false);
  });

  it.each([["Enter"], ["ArrowUp"], ["Tab"]])("leaves %s alone", (name) => {
    expect(typesIntoComposer(key(name), document)).toBe(false);
  });

  it("leaves shortcuts alone", () => {
    expect(typesIntoComposer(key("k", { ctrlKey: true }), document)).toBe(false);
    expect(typesIntoComposer(key("f", { metaKey: true }), document)).toBe(false);
    expect(typesIntoComposer(key("a", { altKey: true }), document)).toBe(false);
  });
});
