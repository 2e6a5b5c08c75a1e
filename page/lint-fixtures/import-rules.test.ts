// @vitest-environment node
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { ESLint } from "eslint";
import { beforeAll, describe, expect, it } from "vitest";

const pageRoot = join(dirname(fileURLToPath(import.meta.url)), "..");
const repoRoot = join(pageRoot, "..");

// Fixtures are ignored by the ordinary run; here they are linted on purpose.
// The boundary cases leave the cycle rule out: it would walk the whole import
// graph behind every probe, and it has its own fixture below.
const boundariesOnly = { rules: { "import-x/no-cycle": "off" as const } };
const fromPage = new ESLint({ cwd: pageRoot, ignore: false, overrideConfig: boundariesOnly });
const fromRepo = new ESLint({ cwd: repoRoot, ignore: false, overrideConfig: boundariesOnly });
const withCycles = new ESLint({ cwd: pageRoot, ignore: false });

// The first run loads the parsers and plugins; on a loaded machine that alone
// can take longer than a test may, so it is done once before the cases.
beforeAll(async () => {
  await Promise.all([fromPage, fromRepo].map((eslint) => eslint.lintText("", { filePath: join(pageRoot, "core/lint-probe.ts") })));
}, 180_000);

async function importProblems(eslint: ESLint, file: string, code: string): Promise<string[]> {
  const [result] = await eslint.lintText(code, { filePath: join(pageRoot, file) });
  return (result?.messages ?? []).filter((m) => m.ruleId?.startsWith("boundaries/") || m.ruleId?.startsWith("import-x/")).map((m) => `${m.ruleId}: ${m.message}`);
}

const cases: Array<{ file: string; code: string; forbidden: boolean }> = [
  { file: "core/lint-probe.ts", code: 'export { useAuth } from "../auth";\n', forbidden: true },
  { file: "core/lint-probe.ts", code: 'export { Root } from "../app/Root";\n', forbidden: true },
  { file: "core/ui/lint-probe.ts", code: 'export { apiClient } from "../api";\n', forbidden: true },
  { file: "board/lint-probe.ts", code: 'export { useAuth } from "../auth/auth-context";\n', forbidden: true },
  { file: "board/lint-probe.ts", code: 'export { features } from "../app/feature-list";\n', forbidden: true },
  { file: "app/lint-probe.ts", code: 'export { AuthGate } from "../auth/AuthGate";\n', forbidden: true },
  { file: "board/lint-probe.ts", code: 'export { useAuth } from "../auth";\n', forbidden: false },
  { file: "app/lint-probe.ts", code: 'export { useAuth } from "../auth";\n', forbidden: false },
  { file: "auth/lint-probe.ts", code: 'export { useAuth } from "./auth-context";\n', forbidden: false },
];

describe("import rules of the page", () => {
  it.each(cases)("$file: $code", async ({ file, code, forbidden }) => {
    const problems = await importProblems(fromPage, file, code);
    if (forbidden) expect(problems).toEqual([expect.stringMatching(/^boundaries\/dependencies: /)]);
    else expect(problems).toEqual([]);
  });

  it("gives the same answers when run from the repository root", { timeout: 120_000 }, async () => {
    for (const { file, code } of cases) {
      expect(await importProblems(fromRepo, file, code)).toEqual(await importProblems(fromPage, file, code));
    }
  });

  it("reports an import cycle", async () => {
    const [result] = await withCycles.lintFiles([join(pageRoot, "lint-fixtures/cycle/alpha.ts")]);
    expect(result?.messages.map((m) => m.ruleId)).toContain("import-x/no-cycle");
  });
});

describe("one-way subfolders of a feature", () => {
  // The fixture feature: upper/ imports lower/.
  const feature = "lint-fixtures/subfolder-cycle";
  const oneWay = new ESLint({
    cwd: pageRoot,
    ignore: false,
    overrideConfig: { rules: { "import-x/no-cycle": "off", "vorn/subfolder-cycles": ["error", { root: pageRoot, features: ["search", feature] }] } },
  });
  const problems = async (file: string, code: string) => {
    const [result] = await oneWay.lintText(code, { filePath: join(pageRoot, feature, file) });
    return (result?.messages ?? []).filter((m) => m.ruleId === "vorn/subfolder-cycles").map((m) => m.message);
  };

  it.each([
    { file: "lower/probe.ts", code: 'export { b } from "../upper/b";\n', route: "lower → upper → lower" },
    { file: "lower/probe.ts", code: 'import { b } from "../upper/b";\nexport const c = b;\n', route: "lower → upper → lower" },
    { file: "lower/probe.ts", code: 'export const load = () => import("../upper/b");\n', route: "lower → upper → lower" },
    { file: "upper/probe.ts", code: 'export { a } from "../lower/a";\n', route: null },
    { file: "lower/probe.ts", code: 'export { a } from "./a";\n', route: null },
    { file: "probe.ts", code: 'export { a } from "./lower/a";\nexport { b } from "./upper/b";\n', route: null },
  ])("$file: $code", async ({ file, code, route }) => {
    const found = await problems(file, code);
    if (route) expect(found).toEqual([expect.stringContaining(route)]);
    else expect(found).toEqual([]);
  });

  it("leaves the folders it is not given alone", async () => {
    const [result] = await fromPage.lintText('export { b } from "../upper/b";\n', { filePath: join(pageRoot, feature, "lower/probe.ts") });
    expect(result?.messages.filter((m) => m.ruleId === "vorn/subfolder-cycles")).toEqual([]);
  });
});

describe("colour rule of the page", () => {
  it.each([
    ['export const c = "bg-[#5a1980] text-white";\n', true],
    ["export const c = `hover:bg-[#4a1469] ${1}`;\n", true],
    ['export const c = "bg-vorn hover:bg-vorn/90";\n', false],
  ])("%s", async (code, forbidden) => {
    const [result] = await fromPage.lintText(code, { filePath: join(pageRoot, "core/ui/lint-probe.ts") });
    const rules = (result?.messages ?? []).map((m) => m.ruleId);
    expect(rules.includes("no-restricted-syntax")).toBe(forbidden);
  });
});
