import type { FullConfig } from "@playwright/test";
import { startStandIn } from "./service.js";
import { externalStandIn, SHELL_STAND_IN_PORT, workerStandInPort } from "./stand-in-url.js";

/**
 * Starts the stand-in services (test mode, fresh database each, serving
 * page/dist) for the browser tests: one per worker slot, so the resets and
 * sign-outs of one worker's tests never reach another's, and one on the port
 * compiled into the shell for the shell's tests. When VORN_E2E_BASE_URL is
 * already set, that running service is used and nothing starts.
 */
export default async function globalSetup(config: FullConfig): Promise<(() => Promise<void>) | undefined> {
  if (externalStandIn) return undefined;
  const ports = [SHELL_STAND_IN_PORT, ...Array.from({ length: config.workers }, (_, slot) => workerStandInPort(slot))];
  const started = await Promise.allSettled(ports.map((port) => startStandIn({ port })));
  const running = started.flatMap((s) => (s.status === "fulfilled" ? [s.value] : []));
  const stopAll = () => Promise.all(running.map((s) => s.stop())).then(() => undefined);
  const failed = started.find((s): s is PromiseRejectedResult => s.status === "rejected");
  if (failed) {
    await stopAll();
    throw failed.reason;
  }
  return stopAll;
}
