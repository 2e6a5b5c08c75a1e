import { act, render, screen } from "@testing-library/react";
import type { PlateEditor } from "platejs/react";
import "@testing-library/jest-dom/vitest";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { serializeRichText, type RichTextElement } from "../rich-text";
import { RichTextEditor } from "../RichTextEditor";
import { BLOCKS_DRAWN_AT_OPEN } from "./chunk-near";

// An observer that reports only when the test says an element came near the view.
const observed = new Map<Element, IntersectionObserverCallback>();
class FakeObserver {
  constructor(private readonly callback: IntersectionObserverCallback) {}
  observe(element: Element) {
    observed.set(element, this.callback);
  }
  disconnect() {
    for (const [element, callback] of observed) if (callback === this.callback) observed.delete(element);
  }
  unobserve(element: Element) {
    observed.delete(element);
  }
  takeRecords() {
    return [];
  }
}

function bringNear(element: Element) {
  const chunk = element.closest("[data-slate-chunk]")!;
  const callback = observed.get(chunk);
  if (!callback) throw new Error("the chunk is not waiting to come near");
  act(() => callback([{ isIntersecting: true, target: chunk } as IntersectionObserverEntry], {} as IntersectionObserver));
}

const PIXEL = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
const FAR = BLOCKS_DRAWN_AT_OPEN + 20;

function longDocument(): RichTextElement[] {
  return Array.from({ length: FAR + 40 }, (_, i): RichTextElement => {
    const id = `b${i}`;
    if (i === 0 || i === FAR) return { type: "h2", id, children: [{ text: `Título ${i}` }] };
    if (i === FAR + 1) return { type: "img", id, url: PIXEL, width: 120, children: [{ text: "" }] };
    if (i === FAR + 2) return { type: "p", id, children: [{ text: "texto " }, { text: "forte", bold: true }] };
    return { type: "p", id, children: [{ text: `parágrafo ${i}` }] };
  });
}

describe("a long document's blocks away from the view", () => {
  beforeEach(() => vi.stubGlobal("IntersectionObserver", FakeObserver));
  afterEach(() => {
    vi.unstubAllGlobals();
    observed.clear();
  });

  it("are drawn plainly with their text, marks and pictures, and fully once near the view", () => {
    render(<RichTextEditor value={serializeRichText(longDocument())} aria-label="Nota" />);
    const editable = screen.getByRole("textbox", { name: "Nota" });
    const block = (id: string) => editable.querySelector(`[data-block-id="${id}"]`)!;

    // the first screen opens fully drawn
    expect(block("b0").tagName).toBe("H2");
    // further down, every block is there with its text, but drawn plainly
    expect(block(`b${FAR}`)).toHaveTextContent(`Título ${FAR}`);
    expect(block(`b${FAR}`).tagName).toBe("DIV");
    expect(block(`b${FAR}`)).toHaveAttribute("data-slate-node", "element");
    expect(block(`b${FAR + 1}`).querySelector("img")).toHaveAttribute("src", PIXEL);
    expect(block(`b${FAR + 2}`).querySelector("strong")).toHaveTextContent("forte");
    expect(editable.querySelectorAll("[data-slate-node='element']")).toHaveLength(FAR + 40);

    bringNear(block(`b${FAR}`));
    expect(block(`b${FAR}`).tagName).toBe("H2");
    expect(block(`b${FAR}`)).toHaveTextContent(`Título ${FAR}`);
    // a later chunk stays plain until it comes near
    expect(block(`b${FAR + 39}`).tagName).toBe("DIV");
  });

  it("draws blocks added after opening fully at once", async () => {
    let editor: PlateEditor | undefined;
    render(<RichTextEditor value={serializeRichText(longDocument())} aria-label="Nota" onEditor={(e) => (editor = e)} />);
    const added = Array.from({ length: 25 }, (_, i) => ({ type: "h2", id: `n${i}`, children: [{ text: `novo ${i}` }] }));
    // the editor tells its view of a change a moment later
    await act(async () => editor!.tf.insertNodes(added, { at: [FAR + 40] }));
    const editable = screen.getByRole("textbox", { name: "Nota" });
    const last = [...editable.querySelectorAll("[data-block-id]")].find((element) => element.textContent === "novo 24");
    expect(last?.tagName).toBe("H2");
  });

  it("draws a plain block fully at once when the caret lands in it, and keeps the caret there", () => {
    let editor: PlateEditor | undefined;
    render(<RichTextEditor value={serializeRichText(longDocument())} aria-label="Nota" onEditor={(e) => (editor = e)} />);
    const editable = screen.getByRole("textbox", { name: "Nota" });
    const block = (id: string) => editable.querySelector(`[data-block-id="${id}"]`)!;
    const text = block(`b${FAR}`).querySelector("[data-slate-string]")!.firstChild!;
    act(() => {
      document.getSelection()!.collapse(text, 3);
      document.dispatchEvent(new Event("selectionchange"));
    });
    expect(block(`b${FAR}`).tagName).toBe("H2");
    expect(editor!.selection?.anchor).toEqual({ path: [FAR, 0], offset: 3 });
  });
});
