import os from "node:os";
import { defineConfig } from "@playwright/test";
import { externalStandIn, SHELL_STAND_IN_URL, STAND_IN_URL } from "./support/stand-in-url.js";

// Debian's Chromium; Playwright never downloads a browser of its own here.
export const chromiumArgs = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

const ci = Boolean(process.env.CI);

/**
 * Tests that open the shell's window: its presence port, tray, single-instance
 * lock and compiled-in service address are one per machine, so they run one at
 * a time on a worker of their own (beside the browser tests, which use none of
 * them). A file that opens the shell goes below one of these folders or has
 * "shell" in its name.
 */
export const shellTests = ["shell/**/*.test.ts", "shell-services/**/*.test.ts", "desktop-bridge/**/*.test.ts", "**/*shell*.test.ts"];

// Each worker drives its own Chromium against its own stand-in. A test spends
// much of its time waiting on the page, so even two cores take two workers;
// past that one core is left to the stand-ins and the machine, and more than
// four gain little. The cores are those this process may run on (taskset
// counts). A service of your own is shared, so it gets one worker.
const cores = os.availableParallelism();
const workers = externalStandIn ? 1 : Math.min(4, Math.max(2, cores - 1));

export default defineConfig({
  testDir: ".",
  testMatch: "**/*.test.ts",
  fullyParallel: false,
  workers,
  // One retry, so a rare hiccup of a web process starting on a loaded machine
  // does not hide the rest of the run; the list reporter names every test that
  // passed only on its retry under "flaky". Under CI that fails the run: a
  // flaky test is a fault to find, and a focused one (.only) hides the rest.
  retries: 1,
  failOnFlakyTests: ci,
  forbidOnly: ci,
  reporter: [["list"]],
  // The stand-in services for the browser tests (support/README.md).
  globalSetup: "./support/global-setup.ts",
  use: {
    launchOptions: { executablePath: "/usr/bin/chromium", args: chromiumArgs },
    screenshot: "only-on-failure",
    trace: "off",
  },
  projects: [
    {
      name: "browser",
      testIgnore: shellTests,
      use: { baseURL: externalStandIn ?? STAND_IN_URL },
    },
    {
      name: "shell",
      testMatch: shellTests,
      workers: 1,
      use: { baseURL: externalStandIn ?? SHELL_STAND_IN_URL },
    },
  ],
});
