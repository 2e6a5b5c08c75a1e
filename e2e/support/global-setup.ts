import type { FullConfig } from "@playwright/test";
import { startStandIn } from "./service.js";
import { STAND_IN_PORT } from "./stand-in-url.js";

/**
 * Starts the stand-in service (test mode, fresh database, serving page/dist)
 * for the browser tests and publishes its address as VORN_E2E_BASE_URL.
 * When VORN_E2E_BASE_URL is already set, that running service is used.
 *
 * Every test shares this one service and resets it to the seed, which ends the
 * sessions of every other test: two workers would sign each other out at random.
 */
export default async function globalSetup(config: FullConfig): Promise<(() => Promise<void>) | undefined> {
  if (config.workers > 1) {
    throw new Error(
      `The browser tests share one stand-in service and reset it between tests, so they run on one worker (asked for ${config.workers}). ` +
        "Run separate files in separate ./scripts/sandboxed.sh runs to use more cores.",
    );
  }
  if (process.env.VORN_E2E_BASE_URL) return undefined;
  const standIn = await startStandIn({ port: STAND_IN_PORT });
  process.env.VORN_E2E_BASE_URL = standIn.baseUrl;
  return () => standIn.stop();
}
