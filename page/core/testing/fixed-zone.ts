import { afterAll, beforeAll } from "vitest";

/** Runs the file's tests with the process (the "browser") in the given zone; Node reads TZ on each change. */
export function inTimeZone(zone: string): void {
  const before = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = zone;
  });
  afterAll(() => {
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  });
}
