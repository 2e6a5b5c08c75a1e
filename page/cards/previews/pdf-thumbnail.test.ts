// @vitest-environment node
import { readFileSync } from "node:fs";
import { createCanvas, loadImage } from "@napi-rs/canvas";
import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";
import { describe, expect, it, vi } from "vitest";
import { drawFirstPage, thumbnailScale, type CanvasLike, type PdfDocumentLike } from "./pdf-thumbnail";
import { UrlResults } from "./url-results";

const fixture = new URL("./fixtures/red-over-blue.pdf", import.meta.url);

async function openFixture(): Promise<PdfDocumentLike> {
  const data = new Uint8Array(readFileSync(fixture));
  return (await getDocument({ data, isEvalSupported: false }).promise) as unknown as PdfDocumentLike;
}

const nodeCanvas = (width: number, height: number) => createCanvas(width, height) as unknown as CanvasLike;

describe("first page of a PDF", () => {
  it("draws a page 100 units wide at scale 2 (200 px), red above blue as in the file", async () => {
    const document = await openFixture();
    const url = await drawFirstPage(document, nodeCanvas);
    expect(url.startsWith("data:image/png;base64,")).toBe(true);
    const picture = await loadImage(Buffer.from(url.slice("data:image/png;base64,".length), "base64"));
    expect([picture.width, picture.height]).toEqual([200, 300]);
    const canvas = createCanvas(picture.width, picture.height);
    const context = canvas.getContext("2d");
    context.drawImage(picture, 0, 0);
    const [r1, g1, b1] = context.getImageData(100, 40, 1, 1).data;
    const [r2, g2, b2] = context.getImageData(100, 260, 1, 1).data;
    expect([r1, g1, b1]).toEqual([255, 0, 0]);
    expect([r2, g2, b2]).toEqual([0, 0, 255]);
  });

  it.each([
    [100, 2],
    [120, 2],
    [240, 1],
    [612, 240 / 612],
  ])("a page %d units wide is drawn at scale %d", (width, scale) => {
    expect(thumbnailScale(width)).toBeCloseTo(scale);
  });

  it("releases the document when the page cannot be drawn", async () => {
    const destroy = vi.fn(async () => undefined);
    const document: PdfDocumentLike = { numPages: 1, getPage: async () => Promise.reject(new Error("broken")), destroy };
    await expect(drawFirstPage(document, nodeCanvas)).rejects.toThrow("broken");
    expect(destroy).toHaveBeenCalledOnce();
  });
});

describe("results by address", () => {
  it("shares one running request between callers and keeps a failure as none without retrying", async () => {
    const results = new UrlResults<string>();
    let release!: (value: string) => void;
    const produce = vi.fn(() => new Promise<string>((resolve) => (release = resolve)));
    const first = results.get("a", produce);
    const second = results.get("a", produce);
    release("picture");
    expect(await first).toBe("picture");
    expect(await second).toBe("picture");
    expect(produce).toHaveBeenCalledOnce();

    const failing = vi.fn(async () => Promise.reject(new Error("no")));
    expect(await results.get("b", failing)).toBeNull();
    expect(await results.get("b", failing)).toBeNull();
    expect(failing).toHaveBeenCalledOnce();
    expect(results.peek("b")).toBeNull();
    expect(results.peek("c")).toBeUndefined();
  });
});
