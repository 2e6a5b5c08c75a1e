/**
 * The address of the stand-in the browser tests run against. Every test
 * worker is a process of its own with a stand-in of its own (own port, own
 * database), started by `globalSetup`: worker slot k (TEST_PARALLEL_INDEX)
 * listens on the compiled-in port + 1 + k. The built page calls the origin
 * that served it, so any port does. The shell's page calls the address
 * compiled into it, 127.0.0.1:8787: the shell's tests run on one worker of
 * their own against the stand-in there (`useShellStandIn`). The tests run in
 * a private network namespace, so none of these ports clash with `make run`;
 * VORN_E2E_PORT moves them all for a page built with other addresses.
 */
export const SHELL_STAND_IN_PORT = Number(process.env.VORN_E2E_PORT ?? 8787);
export const SHELL_STAND_IN_URL = `http://127.0.0.1:${SHELL_STAND_IN_PORT}`;

/** The port of the stand-in of worker slot `parallelIndex`. */
export const workerStandInPort = (parallelIndex: number) => SHELL_STAND_IN_PORT + 1 + parallelIndex;

/** A service you run yourself (VORN_E2E_BASE_URL set before Playwright starts): every test uses it, on one worker. */
export const externalStandIn = process.env.VORN_E2E_BASE_URL;

const slot = process.env.TEST_PARALLEL_INDEX;

export let STAND_IN_PORT = slot === undefined ? SHELL_STAND_IN_PORT : workerStandInPort(Number(slot));
export let STAND_IN_URL = `http://127.0.0.1:${STAND_IN_PORT}`;

function publish(): void {
  // the helpers and the tests read the address from here at call time
  if (externalStandIn === undefined && slot !== undefined) process.env.VORN_E2E_BASE_URL = STAND_IN_URL;
}
publish();

/** Puts this worker on the stand-in at the address compiled into the shell (the shell's tests only). */
export function useShellStandIn(): void {
  STAND_IN_PORT = SHELL_STAND_IN_PORT;
  STAND_IN_URL = SHELL_STAND_IN_URL;
  publish();
}
