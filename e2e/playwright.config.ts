import { defineConfig } from "@playwright/test";
import { STAND_IN_URL } from "./support/stand-in-url.js";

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

export default defineConfig({
  testDir: ".",
  testMatch: "**/*.test.ts",
  fullyParallel: false,
  workers: 1,
  // One retry, so a rare hiccup of a web process starting on a loaded machine
  // does not hide the rest of the run. The list reporter names every test that
  // passed only on its retry under "flaky" in its summary, and under CI such a
  // test fails the run: it is a fault to find, not a pass.
  retries: 1,
  failOnFlakyTests: process.env.CI === "true",
  reporter: [["list"]],
  // The stand-in service for every browser test (support/README.md).
  globalSetup: "./support/global-setup.ts",
  use: {
    baseURL: process.env.VORN_E2E_BASE_URL ?? STAND_IN_URL,
    launchOptions: { executablePath: "/usr/bin/chromium", args: chromiumArgs },
    screenshot: "only-on-failure",
    trace: "off",
  },
});
