import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["test/**/*.test.ts"],
    environment: "node",
    testTimeout: 20_000,
    hookTimeout: 20_000,
    // A focused test (.only) left in a commit would hide every other one in CI.
    allowOnly: !process.env.CI,
  },
});
