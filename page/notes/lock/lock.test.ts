import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { NoteLock } from "../api/note-records";
import { createLockPolicy } from "./lock-policy";
import { applyLockChanged, lockOfRefusal, type LockState } from "./lock-state";

const lockOf = (id: number, name = `P${id}`): NoteLock => ({ locked_by: { id, name, avatar_url: null }, locked_since: "2026-01-01T10:00:00Z", expires_at: "2026-01-01T10:00:30Z" });

describe("lock policy", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());
  const setup = () => {
    const calls = { acquire: vi.fn(), release: vi.fn() };
    return { calls, policy: createLockPolicy(calls, () => Date.now()) };
  };

  it("renews while typing without pause only every 7 seconds", () => {
    const { calls, policy } = setup();
    policy.focus();
    for (let ms = 0; ms < 20_000; ms += 100) {
      vi.advanceTimersByTime(100);
      policy.change();
    }
    expect(calls.acquire).toHaveBeenCalledTimes(3);
    expect(calls.release).not.toHaveBeenCalled();
  });

  it("keeps the lock when the caret moves from the title into the body", () => {
    const { calls, policy } = setup();
    policy.focus();
    policy.blur();
    vi.advanceTimersByTime(50);
    policy.focus();
    vi.advanceTimersByTime(1_000);
    expect(calls.release).not.toHaveBeenCalled();
  });

  it("gives the lock back 400 ms after focus leaves, and nothing after the note closes", () => {
    const { calls, policy } = setup();
    policy.focus();
    policy.blur();
    vi.advanceTimersByTime(399);
    expect(calls.release).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(calls.release).toHaveBeenCalledTimes(1);
    policy.focus();
    policy.blur();
    policy.dispose();
    vi.advanceTimersByTime(1_000);
    expect(calls.release).toHaveBeenCalledTimes(1);
  });
});

describe("lock events", () => {
  const me = 1;
  const cases: Array<{ name: string; before: LockState; event: Parameters<typeof applyLockChanged>[1]; after: LockState }> = [
    { name: "someone acquires", before: { lock: null, held: false }, event: { note_id: 5, action: "acquired", actor_id: 2, lock: lockOf(2) }, after: { lock: lockOf(2), held: false } },
    { name: "handed to me", before: { lock: lockOf(2), held: false }, event: { note_id: 5, action: "transferred", actor_id: 2, lock: lockOf(me) }, after: { lock: lockOf(me), held: true } },
    { name: "handed away from me", before: { lock: lockOf(me), held: true }, event: { note_id: 5, action: "transferred", actor_id: me, lock: lockOf(3) }, after: { lock: lockOf(3), held: false } },
    { name: "the holder releases", before: { lock: lockOf(2), held: false }, event: { note_id: 5, action: "released", actor_id: 2, lock: null }, after: { lock: null, held: false } },
    { name: "a third person's release leaves the holder", before: { lock: lockOf(2), held: false }, event: { note_id: 5, action: "released", actor_id: 3, lock: null }, after: { lock: lockOf(2), held: false } },
    { name: "a stale release keeps my own lock held", before: { lock: lockOf(me), held: true }, event: { note_id: 5, action: "released", actor_id: 3, lock: null }, after: { lock: lockOf(me), held: true } },
  ];
  it.each(cases)("$name", ({ before, event, after }) => {
    expect(applyLockChanged(before, event, me)).toEqual(after);
  });

  it("reads the holder from a refusal with or without its lock wrapper", () => {
    expect(lockOfRefusal({ error: "note_locked", lock: lockOf(2) })).toEqual(lockOf(2));
    expect(lockOfRefusal(lockOf(3))).toEqual(lockOf(3));
    expect(lockOfRefusal({ error: "lock_not_owned" })).toBeNull();
  });
});
