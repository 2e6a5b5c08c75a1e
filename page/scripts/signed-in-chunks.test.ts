import { describe, expect, it } from "vitest";
import { planChunks, type BuiltChunk } from "./signed-in-chunks";

const APP = "/page/app/SignedInApp.tsx";

function chunk(fileName: string, parts: Partial<BuiltChunk> = {}): BuiltChunk {
  return { fileName, isEntry: false, isDynamicEntry: false, facadeModuleId: null, moduleIds: [fileName], imports: [], dynamicImports: [], ...parts };
}

const lazily = { isEntry: true, isDynamicEntry: true };

// The document's entry loads the sign-in page and, on demand, the application,
// the language menu, the sign-up page and the grid (which the application also imports).
const build = (changes: Partial<Record<string, Partial<BuiltChunk>>> = {}): BuiltChunk[] =>
  [
    chunk("index", { isEntry: true, imports: ["react"], dynamicImports: ["app", "menu", "signup", "grid"] }),
    chunk("react"),
    chunk("app", { ...lazily, facadeModuleId: APP, moduleIds: [APP], imports: ["react", "query", "dropdown", "grid"], dynamicImports: ["board"] }),
    chunk("query"),
    chunk("dropdown"),
    chunk("fields"),
    chunk("icons"),
    chunk("grid", { ...lazily, imports: ["table"] }),
    chunk("table"),
    chunk("menu", { ...lazily, imports: ["dropdown"] }),
    chunk("signup", { ...lazily, imports: ["dropdown", "fields"] }),
    chunk("board", { ...lazily, imports: ["query", "cards"] }),
    chunk("cards"),
  ].map((built) => ({ ...built, ...changes[built.fileName] }));

const merged = (chunks: BuiltChunk[]) => {
  const plan = planChunks(chunks, APP);
  const groups = new Map<string, string[]>();
  for (const [id, name] of plan) groups.set(name, [...(groups.get(name) ?? []), id === APP ? "app" : id].sort());
  return [...groups.values()].sort();
};

describe("the merged chunks", () => {
  it.each([
    {
      case: "the application's start in one chunk, what it shares with the frame's parts in another, the parts' own by the set of parts that load them",
      chunks: build(),
      groups: [["app", "grid", "query", "table"], ["dropdown"], ["fields"]],
    },
    {
      case: "every chunk the start shares with a part goes into the one shared chunk",
      chunks: build({ menu: { imports: ["dropdown", "query"] } }),
      groups: [["app", "grid", "table"], ["dropdown", "query"], ["fields"]],
    },
    {
      case: "the parts' own chunks that the same parts load go together",
      chunks: build({ menu: { imports: ["dropdown", "fields", "icons"] }, signup: { imports: ["dropdown", "fields", "icons"] } }),
      groups: [["app", "grid", "query", "table"], ["dropdown"], ["fields", "icons"]],
    },
    {
      case: "the parts' own chunks that different parts load stay apart",
      chunks: build({ menu: { imports: ["dropdown", "icons"] } }),
      groups: [["app", "grid", "query", "table"], ["dropdown"], ["fields"], ["icons"]],
    },
    {
      case: "the parts' own chunks that the same parts load stay apart when a screen of the application loads one of them",
      chunks: build({
        menu: { imports: ["dropdown", "fields", "icons"] },
        signup: { imports: ["dropdown", "fields", "icons"] },
        board: { imports: ["query", "cards", "icons"] },
      }),
      groups: [["app", "grid", "query", "table"], ["dropdown"], ["fields"], ["icons"]],
    },
    {
      case: "what a part loads on demand counts as a part",
      chunks: build({ menu: { imports: ["dropdown"], dynamicImports: ["board"] } }),
      groups: [["app", "grid", "table"], ["cards"], ["dropdown", "query"], ["fields"]],
    },
  ])("$case", ({ chunks, groups }) => {
    expect(merged(chunks)).toEqual(groups);
  });

  it("keeps a chunk that one part loads on demand and another imports apart from the importer's own", () => {
    // the sign-in page loads its language pill on demand; the sign-up page's frame imports the pill beside an animation library
    const chunks = build({ index: { isEntry: true, imports: ["react"], dynamicImports: ["app", "signup", "grid", "login"] }, signup: { imports: ["dropdown", "frame"] } });
    chunks.push(chunk("login", { ...lazily, imports: ["react"], dynamicImports: ["pill"] }), chunk("frame", { imports: ["pill", "motion"] }), chunk("pill"), chunk("motion"));
    const plan = planChunks(chunks, APP);
    expect(plan.get("frame")).toBe(plan.get("motion"));
    expect(plan.get("pill")).toMatch(/^shared-[0-9a-f]{8}$/);
    expect(plan.get("pill")).not.toBe(plan.get("frame"));
  });

  it("keeps what the parts drawn with the first screen share with the start out of the start's shared chunk", () => {
    const plan = planChunks(build({ signup: { imports: ["query", "fields"] } }), APP, ["menu"]);
    expect(plan.get("dropdown")).toMatch(/^first-screen-shared-[0-9a-f]{8}$/);
    expect(plan.get("query")).toBe("signed-in-shared");
    expect(plan.get("fields")).toMatch(/^shared-[0-9a-f]{8}$/);
    // the part itself stays a chunk of its own, loaded on demand
    expect(plan.has("menu")).toBe(false);
  });

  it("splits what the first screen's parts share with the start by the set of parts that load it", () => {
    // the sign-up page stands for a second part drawn with the first screen, needing the query cache the menu does not
    const plan = planChunks(build({ signup: { imports: ["dropdown", "query"] } }), APP, ["menu", "signup"]);
    const both = plan.get("dropdown");
    expect(both).toMatch(/^first-screen-shared-[0-9a-f]{8}$/);
    expect(plan.get("query")).toMatch(/^first-screen-shared-[0-9a-f]{8}$/);
    expect(plan.get("query")).not.toBe(both);
    expect(plan.has("menu")).toBe(false);
    expect(plan.has("signup")).toBe(false);
  });

  it("puts the sign-in page and what it loads outside the application into one chunk", () => {
    const chunks = build({ login: {}, index: { isEntry: true, imports: ["react"], dynamicImports: ["app", "menu", "signup", "grid", "login"] } });
    chunks.push(chunk("login", { ...lazily, imports: ["react", "fields", "dropdown", "footer"] }), chunk("footer"));
    const plan = planChunks(chunks, APP, [], "login");
    // what the application brings stays with it; the rest, the page itself included, goes together
    expect(["login", "fields", "footer"].map((id) => plan.get(id))).toEqual(["sign-in", "sign-in", "sign-in"]);
    expect(plan.get("dropdown")).toBe("signed-in-shared");
    expect(plan.has("react")).toBe(false);
  });

  it("puts what the company frame loads beside the application, and no part loads, into one chunk", () => {
    // the application loads the frame on demand, which draws an avatar the board also draws and a tree of its own
    const chunks = build({ app: { dynamicImports: ["board", "frame"] }, board: { imports: ["query", "cards", "avatar"] } });
    chunks.push(chunk("frame", { ...lazily, imports: ["react", "avatar", "tree", "fields"] }), chunk("avatar"), chunk("tree"));
    const plan = planChunks(chunks, APP, [], undefined, "frame");
    expect(["avatar", "tree"].map((id) => plan.get(id))).toEqual(["company-frame-shared", "company-frame-shared"]);
    // the frame itself stays the chunk the routes load; what a part needs stays with the parts; the board's own stays apart
    expect(plan.has("frame")).toBe(false);
    expect(plan.get("fields")).toMatch(/^shared-[0-9a-f]{8}$/);
    expect(plan.has("cards")).toBe(false);
  });

  it("puts the opening view and what it loads beside the application and the frame, and no part loads, into one chunk", () => {
    // the board draws the frame's avatar, its cards and toolbar, and a field a part needs
    const chunks = build({ app: { dynamicImports: ["board", "frame"] }, board: { imports: ["query", "cards", "avatar", "toolbar", "fields"] } });
    chunks.push(chunk("frame", { ...lazily, imports: ["react", "avatar"] }), chunk("avatar"), chunk("toolbar"));
    const plan = planChunks(chunks, APP, [], undefined, "frame", "board");
    expect(["board", "cards", "toolbar"].map((id) => plan.get(id))).toEqual(["opening-view", "opening-view", "opening-view"]);
    expect(plan.get("avatar")).toBe("company-frame-shared");
    expect(plan.get("query")).toBe("signed-in");
    expect(plan.get("fields")).toMatch(/^shared-[0-9a-f]{8}$/);
  });

  it("refuses a first screen part that no chunk holds", () => {
    expect(() => planChunks(build(), APP, ["missing"])).toThrow("no chunk holds missing");
  });

  it("refuses a build where nothing loads the application on demand", () => {
    expect(() => planChunks(build({ app: { isDynamicEntry: false } }), APP)).toThrow("no chunk loads");
  });
});
