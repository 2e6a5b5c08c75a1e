import type { TElement } from "platejs";
import { describe, expect, it } from "vitest";
import { documentHeadings } from "./toc-and-date";

const block = (type: string, id: string, text: string): TElement => ({ type, id, children: [{ text }] });

describe("the document's headings", () => {
  const intro = block("h1", "a", "Introdução");
  const body = block("p", "b", "texto");
  const detail = block("h3", "c", "Detalhe");
  const document = [intro, body, detail];

  it("are the top-level headings in order, with their depth and text", () => {
    expect(documentHeadings(document)).toEqual([
      { id: "a", text: "Introdução", depth: 1 },
      { id: "c", text: "Detalhe", depth: 3 },
    ]);
  });

  it("are one list per document, and a change reads again only the blocks it replaced", () => {
    const first = documentHeadings(document);
    expect(documentHeadings(document)).toBe(first);
    const renamed = block("h3", "c", "Detalhes");
    const next = documentHeadings([intro, body, renamed]);
    expect(next).not.toBe(first);
    expect(next[0]).toBe(first[0]);
    expect(next[1]).toEqual({ id: "c", text: "Detalhes", depth: 3 });
    // a heading turned into a paragraph leaves the list
    expect(documentHeadings([block("p", "a", "Introdução"), body, renamed])).toEqual([{ id: "c", text: "Detalhes", depth: 3 }]);
  });
});
