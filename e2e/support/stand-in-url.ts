/**
 * The address of the stand-in the browser tests run against. The page is
 * built to call 127.0.0.1:8787, so the stand-in listens there (the tests run
 * in a private network namespace, so it cannot clash with `make run`);
 * VORN_E2E_PORT moves it for a page built with other addresses.
 */
export const STAND_IN_PORT = Number(process.env.VORN_E2E_PORT ?? 8787);
export const STAND_IN_URL = `http://127.0.0.1:${STAND_IN_PORT}`;
