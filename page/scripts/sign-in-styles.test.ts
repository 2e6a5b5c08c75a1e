import { describe, expect, it } from "vitest";
import type { BuiltChunk } from "./signed-in-chunks";
import { signedOutModules } from "./sign-in-styles";

const ROOT = "/page";
const APP = "/page/app/SignedInApp.tsx";

function chunk(fileName: string, parts: Partial<BuiltChunk> = {}): BuiltChunk {
  return { fileName, isEntry: false, isDynamicEntry: false, facadeModuleId: null, moduleIds: [`/page/${fileName}.tsx`], imports: [], dynamicImports: [], ...parts };
}

const lazily = { isEntry: true, isDynamicEntry: true };

// The entry loads the sign-in page and, on demand, the application and the sign-up page;
// the sign-up page loads the dialog the application also uses, and the application the board.
const chunks: BuiltChunk[] = [
  chunk("index", { isEntry: true, imports: ["login"], dynamicImports: ["app", "signup"] }),
  chunk("login", { moduleIds: ["/page/auth/LoginPage.tsx", "/page/node_modules/react/index.js", "\0vite/preload-helper.js", "/page/auth/login.css"] }),
  chunk("app", { ...lazily, facadeModuleId: APP, moduleIds: [APP, "/page/app/AppShell.tsx"], imports: ["dialog"], dynamicImports: ["board"] }),
  chunk("signup", { ...lazily, imports: ["dialog"], moduleIds: ["/page/auth/SignupPage.tsx", "/page/auth/strength.ts?worker"] }),
  chunk("dialog"),
  chunk("board", lazily),
];

describe("the modules of the document's stylesheet", () => {
  it("are the page's sources the document can load before the application, the ones it shares with the application included", () => {
    expect(signedOutModules(chunks, APP, ROOT)).toEqual(["/page/auth/LoginPage.tsx", "/page/auth/SignupPage.tsx", "/page/auth/strength.ts", "/page/dialog.tsx", "/page/index.tsx"]);
  });

  it("stop at the application's chunk wherever it holds the application", () => {
    const merged = chunks.map((built) => (built.fileName === "app" ? { ...built, facadeModuleId: null, moduleIds: ["/page/app/routes.tsx", APP] } : built));
    expect(signedOutModules(merged, APP, ROOT)).not.toContain("/page/app/routes.tsx");
    expect(signedOutModules(merged, APP, ROOT)).not.toContain("/page/board.tsx");
  });
});
