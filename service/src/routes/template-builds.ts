import type { Db } from "../db/database.js";

/**
 * Template builds the test controls hold back: while held, a build waits
 * until it is released instead of running after its delay, so a test can see
 * the template while it is still being made, however slow the machine.
 */
const held = new WeakMap<Db, Array<() => void>>();

export function holdTemplateBuilds(db: Db): void {
  if (!held.has(db)) held.set(db, []);
}

/** Runs the builds held back, in order, and stops holding; answers how many ran. */
export function releaseTemplateBuilds(db: Db): number {
  const waiting = held.get(db) ?? [];
  held.delete(db);
  for (const build of waiting) build();
  return waiting.length;
}

/** Keeps a build while builds are held; false when it should run as usual. */
export function heldTemplateBuild(db: Db, build: () => void): boolean {
  const waiting = held.get(db);
  if (!waiting) return false;
  waiting.push(build);
  return true;
}
