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
