// The suite's runner under CI: a test that passes only on its retry fails the
// run, and so does a focused one; outside CI both pass (so the fixtures are
// what they claim to be). The fixtures run in a Playwright of their own.
import { execFile } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { expect, test } from "@playwright/test";

const e2e = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");

function runFixture(file: string, ci: boolean): Promise<{ code: number; output: string }> {
  // nothing of this worker's run leaks into the inner one
  const env = Object.fromEntries(Object.entries(process.env).filter(([key]) => !/^(TEST_|PW_|PLAYWRIGHT_|VORN_E2E_|CI$)/.test(key)));
  if (ci) env.CI = "true";
  return new Promise((resolve) => {
    execFile(
      path.join(e2e, "..", "node_modules", ".bin", "playwright"),
      ["test", "-c", "support/ci-rules/playwright.config.ts", `support/ci-rules/${file}`],
      { cwd: e2e, env },
      (error, stdout, stderr) => resolve({ code: error ? Number(error.code ?? 1) : 0, output: stdout + stderr }),
    );
  });
}

const cases = [
  { file: "flaky.fixture.ts", ci: false, passes: true, says: /1 flaky/ },
  { file: "flaky.fixture.ts", ci: true, passes: false, says: /1 flaky/ },
  { file: "focused.fixture.ts", ci: false, passes: true, says: /1 passed/ },
  { file: "focused.fixture.ts", ci: true, passes: false, says: /forbidOnly/ },
];

for (const { file, ci, passes, says } of cases) {
  test(`${file} ${passes ? "passes" : "fails the run"} ${ci ? "under CI" : "outside CI"}`, async () => {
    const { code, output } = await runFixture(file, ci);
    expect(output).toMatch(says);
    expect(code === 0, output).toBe(passes);
  });
}
