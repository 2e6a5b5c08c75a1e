// The bytes the host document loads before its first paint: the entry script,
// every module it preloads and its stylesheets, each counted gzip-compressed as
// the network carries it. Exits non-zero when the sum is above the limit.
// Run: npx tsx page/scripts/first-paint-size.ts [DIST] (default page/dist)
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

export const FIRST_PAINT_LIMIT_BYTES = 250 * 1000;

export interface FirstPaintFile {
  file: string;
  gzipBytes: number;
}

const ATTRIBUTE = (name: string) => new RegExp(`\\s${name}\\s*=\\s*"([^"]*)"`, "i");

/** The files the document at `dist/index.html` fetches before it can paint, in document order. */
export function firstPaintFiles(dist: string): string[] {
  const html = fs.readFileSync(path.join(dist, "index.html"), "utf8");
  const files: string[] = [];
  for (const [tag] of html.matchAll(/<(script|link)\b[^>]*>/gi)) {
    const isScript = /^<script/i.test(tag);
    const rel = ATTRIBUTE("rel").exec(tag)?.[1]?.toLowerCase();
    const type = ATTRIBUTE("type").exec(tag)?.[1]?.toLowerCase();
    const href = isScript ? ATTRIBUTE("src").exec(tag)?.[1] : ATTRIBUTE("href").exec(tag)?.[1];
    const counted = isScript ? type === "module" : rel === "modulepreload" || rel === "stylesheet";
    if (counted && href && !files.includes(href)) files.push(href);
  }
  if (files.length === 0) throw new Error(`${path.join(dist, "index.html")} loads no script`);
  return files;
}

/** Each file of the first paint with its gzip size (the sizes a server sends with compression on). */
export function measureFirstPaint(dist: string): FirstPaintFile[] {
  return firstPaintFiles(dist).map((file) => ({
    file,
    gzipBytes: gzipSync(fs.readFileSync(path.join(dist, file.replace(/^\//, "")))).length,
  }));
}

function main(argv: string[]): number {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const dist = path.resolve(argv[0] ?? path.join(here, "..", "dist"));
  const files = measureFirstPaint(dist);
  const total = files.reduce((sum, entry) => sum + entry.gzipBytes, 0);
  for (const entry of files) console.log(`${(entry.gzipBytes / 1000).toFixed(1).padStart(8)} kB  ${entry.file}`);
  const verdict = total <= FIRST_PAINT_LIMIT_BYTES ? "ok" : "too big";
  console.log(`before first paint: ${(total / 1000).toFixed(1)} kB gzip (limit ${FIRST_PAINT_LIMIT_BYTES / 1000} kB): ${verdict}`);
  return total <= FIRST_PAINT_LIMIT_BYTES ? 0 : 1;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  process.exitCode = main(process.argv.slice(2));
}
