// A feature's subfolders import each other in one direction only: an import
// from one subfolder into another is reported when the other already reaches
// back to it through the subfolders' imports. The graph of a feature is read
// from its files on disk (TypeScript's import scanner), with the linted file's
// own imports taken from the text being linted.
import fs from "node:fs";
import path from "node:path";
import ts from "typescript";

const SOURCE = /\.(ts|tsx)$/;

function sourceFiles(dir) {
  const found = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) found.push(...sourceFiles(full));
    else if (SOURCE.test(entry.name)) found.push(full);
  }
  return found;
}

/** The subfolder of `feature` holding `file`, or null for the feature's own top-level files and files outside it. */
function subfolderOf(feature, file) {
  const parts = path.relative(feature, file).split(path.sep);
  return parts.length >= 2 && parts[0] !== ".." ? parts[0] : null;
}

/** Subfolders reached from `file` by the relative `specifiers`. */
function targets(feature, file, specifiers) {
  const from = subfolderOf(feature, file);
  const out = new Set();
  for (const specifier of specifiers) {
    if (!specifier.startsWith(".")) continue;
    const to = subfolderOf(feature, path.resolve(path.dirname(file), specifier));
    if (to && to !== from) out.add(to);
  }
  return out;
}

// Per feature folder: each file's subfolder edges, kept while the file's modification time holds.
const scanned = new Map();

function diskEdges(feature) {
  const files = scanned.get(feature) ?? new Map();
  scanned.set(feature, files);
  const present = new Set(sourceFiles(feature));
  for (const file of files.keys()) if (!present.has(file)) files.delete(file);
  for (const file of present) {
    const mtime = fs.statSync(file).mtimeMs;
    if (files.get(file)?.mtime === mtime) continue;
    const imports = ts.preProcessFile(fs.readFileSync(file, "utf8"), true, true).importedFiles.map((entry) => entry.fileName);
    files.set(file, { mtime, to: targets(feature, file, imports) });
  }
  return files;
}

/** A path of subfolders from `start` to `goal` in `graph`, or null. */
function pathBetween(graph, start, goal) {
  const previous = new Map([[start, null]]);
  const queue = [start];
  while (queue.length > 0) {
    const at = queue.shift();
    if (at === goal) {
      const route = [];
      for (let step = at; step !== null; step = previous.get(step)) route.unshift(step);
      return route;
    }
    for (const next of graph.get(at) ?? []) {
      if (previous.has(next)) continue;
      previous.set(next, at);
      queue.push(next);
    }
  }
  return null;
}

export default {
  meta: {
    type: "problem",
    docs: { description: "no import cycles between the subfolders of the listed feature folders" },
    schema: [
      {
        type: "object",
        properties: {
          root: { type: "string" },
          features: { type: "array", items: { type: "string" } },
        },
        required: ["root", "features"],
        additionalProperties: false,
      },
    ],
    messages: {
      cycle: "{{from}}/ imports {{to}}/, which imports back: {{route}} (subfolders of {{feature}}/ import each other in one direction only)",
    },
  },
  create(context) {
    const { root, features } = context.options[0];
    const file = path.resolve(context.filename);
    const feature = features.map((name) => path.resolve(root, name)).find((dir) => subfolderOf(dir, file) !== null);
    if (!feature) return {};
    const from = subfolderOf(feature, file);
    const check = (node) => {
      const specifier = node.source?.value;
      if (typeof specifier !== "string") return;
      const [to] = targets(feature, file, [specifier]);
      if (!to) return;
      const graph = new Map();
      for (const [other, { to: reached }] of diskEdges(feature)) {
        if (other === file) continue;
        const at = subfolderOf(feature, other);
        if (!at) continue;
        for (const next of reached) graph.set(at, new Set([...(graph.get(at) ?? []), next]));
      }
      const back = pathBetween(graph, to, from);
      if (!back) return;
      context.report({
        node: node.source,
        messageId: "cycle",
        data: { from, to, route: [from, ...back].join(" → "), feature: path.relative(root, feature) },
      });
    };
    return { ImportDeclaration: check, ExportNamedDeclaration: check, ExportAllDeclaration: check, ImportExpression: check };
  },
};
