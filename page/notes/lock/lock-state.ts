import { z } from "zod";
import { NoteLock } from "../api/note-records";

/** What the page shows of a note's lock, and whether it believes it holds it. */
export interface LockState {
  lock: NoteLock | null;
  held: boolean;
}

export const LockChanged = z.object({
  note_id: z.coerce.number(),
  action: z.enum(["acquired", "transferred", "released"]),
  actor_id: z.coerce.number().nullish(),
  lock: NoteLock.nullish().catch(null),
});
export type LockChanged = z.infer<typeof LockChanged>;

export const LockRequested = z.object({
  note_id: z.coerce.number(),
  requested_by: z.object({ id: z.coerce.number(), name: z.string().nullish() }),
});
export type LockRequested = z.infer<typeof LockRequested>;

export const holderOf = (lock: NoteLock | null) => lock?.locked_by.id;

/** A lock event of the open note applied to what the page shows. */
export function applyLockChanged(state: LockState, event: LockChanged, userId: number): LockState {
  if (event.action !== "released") {
    const lock = event.lock ?? null;
    return { lock, held: holderOf(lock) === userId };
  }
  const actor = event.actor_id ?? undefined;
  // a release by someone who no longer holds it (a late event) leaves the current holder shown
  const keep = state.lock !== null && holderOf(state.lock) !== actor;
  const lock = keep ? state.lock : null;
  // someone else's release never takes away a lock this page still holds
  const stillMine = holderOf(lock) === userId;
  return { lock, held: actor === userId || stillMine ? state.held : false };
}

/** The lock a refusal names: the body's `lock`, else the body itself, when it parses. */
export function lockOfRefusal(body: unknown): NoteLock | null {
  const record = body !== null && typeof body === "object" ? (body as Record<string, unknown>) : {};
  const parsed = NoteLock.safeParse(record.lock ?? record);
  return parsed.success ? parsed.data : null;
}

/** The lock shown at once while a hand-over to the requester is on its way. */
export function handedTo(requester: { id: number; name: string }, now: Date): NoteLock {
  return {
    locked_by: { id: requester.id, name: requester.name, avatar_url: null },
    locked_since: now.toISOString(),
    expires_at: new Date(now.getTime() + 20_000).toISOString(),
  };
}
