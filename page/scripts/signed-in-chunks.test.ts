import { describe, expect, it } from "vitest";
import { signedInModules, type BuiltChunk } from "./signed-in-chunks";

const APP = "/page/app/SignedInApp.tsx";

function chunk(fileName: string, parts: Partial<BuiltChunk> = {}): BuiltChunk {
  return { fileName, isEntry: false, isDynamicEntry: false, facadeModuleId: null, moduleIds: [`/page/${fileName}.ts`], imports: [], dynamicImports: [], ...parts };
}

// The document's entry loads the sign-in page and, on demand, the application,
// the language menu and the grid (which the application also imports).
const build = (extra: Partial<Record<string, Partial<BuiltChunk>>> = {}): BuiltChunk[] =>
  [
    chunk("index", { isEntry: true, imports: ["react"], dynamicImports: ["app", "menu", "grid"] }),
    chunk("react"),
    chunk("app", { isEntry: true, isDynamicEntry: true, facadeModuleId: APP, moduleIds: [APP], imports: ["react", "query", "dropdown", "grid"], dynamicImports: ["board"] }),
    chunk("query"),
    chunk("dropdown"),
    chunk("grid", { isEntry: true, isDynamicEntry: true, imports: ["table"] }),
    chunk("table"),
    chunk("menu", { isEntry: true, isDynamicEntry: true, imports: ["dropdown"] }),
    chunk("board", { isEntry: true, isDynamicEntry: true, imports: ["query", "cards"] }),
    chunk("cards"),
  ].map((built) => ({ ...built, ...extra[built.fileName] }));

describe("the signed-in application's chunk", () => {
  it.each([
    { case: "the application's start, without what the entry or the language menu load", chunks: build(), expected: [APP, "query", "grid", "table"] },
    {
      case: "a module a part of the frame loads goes on without the application",
      chunks: build({ menu: { imports: ["dropdown", "query"] } }),
      expected: [APP, "grid", "table"],
    },
    {
      case: "so does what such a part loads on demand",
      chunks: build({ menu: { imports: ["dropdown"], dynamicImports: ["board"] } }),
      expected: [APP, "grid", "table"],
    },
  ])("$case", ({ chunks, expected }) => {
    expect([...signedInModules(chunks, APP)].sort()).toEqual(expected.map((name) => (name === APP ? APP : `/page/${name}.ts`)).sort());
  });

  it("refuses a build where nothing loads the application on demand", () => {
    expect(() => signedInModules(build({ app: { isDynamicEntry: false } }), APP)).toThrow("no chunk loads");
  });
});
