import { describe, expect, it } from "vitest";
import { previewLines } from "./card-note-preview";

const p = (text: string, extra = {}) => ({ type: "p", ...extra, children: [{ text }] });

describe("card note preview", () => {
  it("takes a plain-text body by its first nine non-empty lines", () => {
    const body = Array.from({ length: 12 }, (_, i) => (i % 3 === 0 ? "   " : `linha ${i}`)).join("\n");
    const lines = previewLines(body);
    expect(lines).toHaveLength(8);
    expect(lines[0]).toEqual({ kind: "paragraph", text: "linha 1" });
  });

  it.each([
    { name: "image by url, else src", block: { type: "img", src: "https://x/y.png", children: [] }, want: [{ kind: "image", url: "https://x/y.png" }] },
    { name: "a heading with text", block: { type: "h2", children: [{ text: "Metas" }] }, want: [{ kind: "heading", text: "Metas" }] },
    { name: "an empty heading gives nothing", block: { type: "h1", children: [{ text: " " }] }, want: [] },
    { name: "a to-do by its checked mark", block: p("Revisar", { listStyleType: "todo", checked: true }), want: [{ kind: "check", text: "Revisar", checked: true }] },
    { name: "list containers by child", block: { type: "ul", children: [p("um"), p("dois")] }, want: [{ kind: "bullet", text: "um" }, { kind: "bullet", text: "dois" }] },
    { name: "an empty paragraph gives nothing", block: p(""), want: [] },
  ])("$name", ({ block, want }) => {
    expect(previewLines(JSON.stringify([block]))).toEqual(want);
  });

  it("stops at nine lines, inside a list too", () => {
    const doc = [p("a"), { type: "ol", children: Array.from({ length: 12 }, (_, i) => p(`i${i}`)) }];
    expect(previewLines(JSON.stringify(doc))).toHaveLength(9);
  });
});
