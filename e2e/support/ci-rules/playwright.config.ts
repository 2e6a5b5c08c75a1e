// The suite's own settings over two deliberate faults, run by ../ci-rules.test.ts.
import { defineConfig } from "@playwright/test";
import suite from "../../playwright.config.js";

export default defineConfig({
  ...suite,
  testDir: ".",
  testMatch: "*.fixture.ts",
  globalSetup: undefined,
  projects: undefined,
  workers: 1,
});
