import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

export default defineConfig({
  plugins: [react()],
  test: {
    environment: "jsdom",
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**", "dist/**"],
    setupFiles: ["./vitest.setup.ts"],
    // Lazily loaded routes compile on first use; a loaded machine needs far more
    // than 5 s. The limit only stops a stuck test; nothing asserts on speed.
    testTimeout: 60_000,
    // A focused test (.only) left in a commit would hide every other one in CI.
    allowOnly: !process.env.CI,
  },
});
