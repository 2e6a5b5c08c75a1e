// The stylesheet the document loads holds only the classes of the modules the
// frame can run before the signed-in application loads (the sign-in page, its
// parts, the account pages): the full stylesheet, generated from every module
// of the page, comes with the application's chunk. Both are generated from
// the same theme, and the full one repeats every rule of the small one in the
// same order, so once both are in the cascade resolves as with the full one alone.
import type { BuiltChunk } from "./signed-in-chunks";

/**
 * The page's own source files in the chunks the document can load without
 * loading the chunk that holds `app`: what it loads at once, and what those
 * load on demand, transitively.
 */
export function signedOutModules(chunks: readonly BuiltChunk[], app: string, pageRoot: string): string[] {
  const byName = new Map(chunks.map((chunk) => [chunk.fileName, chunk]));
  const found = new Set<string>();
  const pending = chunks.filter((chunk) => chunk.isEntry && !chunk.isDynamicEntry).map((chunk) => chunk.fileName);
  for (let name = pending.pop(); name !== undefined; name = pending.pop()) {
    const chunk = byName.get(name);
    if (!chunk || found.has(name) || chunk.moduleIds.includes(app)) continue;
    found.add(name);
    pending.push(...chunk.imports, ...chunk.dynamicImports);
  }
  const root = pageRoot.endsWith("/") ? pageRoot : `${pageRoot}/`;
  const sources = [...found]
    .flatMap((name) => byName.get(name)!.moduleIds)
    .map((id) => id.replace(/\?.*$/, ""))
    .filter((id) => id.startsWith(root) && !id.includes("/node_modules/") && /\.tsx?$/.test(id));
  return [...new Set(sources)].sort();
}

/** `css` with one source line per file, read by the style generator in place of its own search. */
export function withSources(css: string, files: readonly string[]): string {
  return `${css}\n${files.map((file) => `@source ${JSON.stringify(file)};`).join("\n")}\n`;
}
