import { apiErrorData, apiErrorStatus, isCallFailure } from "../../core/api";
import { NoteVersionConflict } from "./note-records";

/** A save refused because the note changed since the version it was based on. */
export class NoteVersionConflictError extends Error {
  readonly conflict: NoteVersionConflict;
  constructor(conflict: NoteVersionConflict) {
    super(conflict.message || "Conflito de versão da nota.");
    this.name = "NoteVersionConflictError";
    this.conflict = conflict;
  }
}

/** Someone else holds the note's edit lock. */
export class NoteLockedError extends Error {
  readonly conflict: unknown;
  constructor(conflict: unknown) {
    super("Nota travada por outra pessoa.");
    this.name = "NoteLockedError";
    this.conflict = conflict;
  }
}

/** A transfer asked by someone who no longer holds the lock. */
export class NoteLockNotOwnedError extends Error {
  readonly conflict: unknown;
  constructor(conflict: unknown) {
    super("Você não segura mais a trava desta nota.");
    this.name = "NoteLockNotOwnedError";
    this.conflict = conflict;
  }
}

/** The answer's status of a failed call, undefined when there was no answer. */
export function failureStatus(failure: unknown): number | undefined {
  return isCallFailure(failure) ? apiErrorStatus(failure) : undefined;
}

function conflictBody(failure: unknown, code: string): Record<string, unknown> | undefined {
  if (!isCallFailure(failure) || apiErrorStatus(failure) !== 409) return undefined;
  const body = apiErrorData(failure);
  return body !== null && typeof body === "object" && (body as { error?: unknown }).error === code ? (body as Record<string, unknown>) : undefined;
}

/** A failure that came back from the outbox turned into the conflict it stands for, when it is one. */
export function versionConflictOf(failure: unknown): NoteVersionConflictError | null {
  if (failure instanceof NoteVersionConflictError) return failure;
  const parsed = NoteVersionConflict.safeParse(conflictBody(failure, "version_conflict"));
  return parsed.success ? new NoteVersionConflictError(parsed.data) : null;
}

/** Runs a call and turns the refusal of that kind into its own error; every other failure passes unchanged. */
export async function withConflict<T>(call: Promise<T>, code: "version_conflict" | "note_locked" | "lock_not_owned"): Promise<T> {
  try {
    return await call;
  } catch (failure) {
    const body = conflictBody(failure, code);
    if (!body) throw failure;
    if (code === "version_conflict") {
      const parsed = NoteVersionConflict.safeParse(body);
      if (parsed.success) throw new NoteVersionConflictError(parsed.data);
      throw failure;
    }
    throw code === "note_locked" ? new NoteLockedError(body) : new NoteLockNotOwnedError(body);
  }
}
