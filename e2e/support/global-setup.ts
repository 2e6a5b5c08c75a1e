import { startStandIn } from "./service.js";
import { STAND_IN_PORT } from "./stand-in-url.js";

/**
 * Starts the stand-in service (test mode, fresh database, serving page/dist)
 * for the browser tests and publishes its address as VORN_E2E_BASE_URL.
 * When VORN_E2E_BASE_URL is already set, that running service is used.
 */
export default async function globalSetup(): Promise<(() => Promise<void>) | undefined> {
  if (process.env.VORN_E2E_BASE_URL) return undefined;
  const standIn = await startStandIn({ port: STAND_IN_PORT });
  process.env.VORN_E2E_BASE_URL = standIn.baseUrl;
  return () => standIn.stop();
}
