import { spawnSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it } from "vitest";
import { FIRST_PAINT_LIMIT_BYTES, measureFirstPaint } from "./first-paint-size";

const script = path.join(path.dirname(fileURLToPath(import.meta.url)), "first-paint-size.ts");
const made: string[] = [];

/** A built page whose document loads `files` (random bytes, which gzip cannot shrink) as the tags say. */
function fixture(tags: string[], files: Record<string, number>): string {
  const dist = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-first-paint-"));
  made.push(dist);
  fs.mkdirSync(path.join(dist, "assets"));
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dist, name), randomBytes(bytes));
  fs.writeFileSync(path.join(dist, "index.html"), `<!doctype html><html><head>${tags.join("\n")}</head><body><div id="root"></div></body></html>`);
  return dist;
}

const page = (sizes: { entry: number; preload: number; style: number; lazy: number }) =>
  fixture(
    [
      '<script type="module" crossorigin src="/assets/index.js"></script>',
      '<link rel="modulepreload" crossorigin href="/assets/react.js">',
      '<link rel="stylesheet" crossorigin href="/assets/index.css">',
      '<link rel="manifest" href="/manifest.webmanifest">',
      '<link rel="icon" href="/assets/icon.png">',
    ],
    { "assets/index.js": sizes.entry, "assets/react.js": sizes.preload, "assets/index.css": sizes.style, "assets/Board.js": sizes.lazy, "assets/icon.png": 1000 },
  );

afterAll(() => made.forEach((dist) => fs.rmSync(dist, { recursive: true, force: true })));

describe("first paint size check", () => {
  it("counts the entry, the preloads and the stylesheets, nothing the document does not load first", () => {
    const files = measureFirstPaint(page({ entry: 10_000, preload: 20_000, style: 5_000, lazy: 400_000 }));
    expect(files.map((entry) => entry.file)).toEqual(["/assets/index.js", "/assets/react.js", "/assets/index.css"]);
    // Incompressible bytes come out of gzip a little larger than they went in.
    const total = files.reduce((sum, entry) => sum + entry.gzipBytes, 0);
    expect(total).toBeGreaterThan(35_000);
    expect(total).toBeLessThan(36_000);
  });

  it.each([
    { name: "below the limit", sizes: { entry: 100_000, preload: 80_000, style: 20_000, lazy: 900_000 }, status: 0 },
    { name: "above the limit through a preload", sizes: { entry: 100_000, preload: 140_000, style: 20_000, lazy: 0 }, status: 1 },
    { name: "above the limit through the stylesheet", sizes: { entry: 10_000, preload: 10_000, style: FIRST_PAINT_LIMIT_BYTES, lazy: 0 }, status: 1 },
  ])("exits with $status on a page $name", ({ sizes, status }) => {
    const run = spawnSync(process.execPath, ["--import", "tsx", script, page(sizes)], { encoding: "utf8" });
    expect(run.stderr).toBe("");
    expect(run.stdout).toMatch(/before first paint: [\d.]+ kB gzip \(limit 250 kB\)/);
    expect(run.status).toBe(status);
  });
});
