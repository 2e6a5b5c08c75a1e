import { useCallback, useEffect, useRef, useState } from "react";
import { toast } from "../../core/ui";
import { notesApi } from "../api/notes-api";
import { NoteLockedError, NoteLockNotOwnedError } from "../api/note-errors";
import type { NoteLock } from "../api/note-records";
import { notePresenceChannel, useNotePresence } from "./note-presence";
import { applyLockChanged, handedTo, holderOf, LockChanged, LockRequested, lockOfRefusal, type LockState } from "./lock-state";

/** While someone else holds the lock, the note is read again this often: a lost event is repaired. */
export const LOCK_POLL_MS = 4_000;

interface UseNoteLockArgs {
  noteId: number;
  enterpriseId: number | string | undefined;
  currentUserId: number | undefined;
  initialLock: NoteLock | null;
}

/** The open note's edit lock: what the service says of it, and the calls that take, give and ask for it. */
export function useNoteLock({ noteId, enterpriseId, currentUserId, initialLock }: UseNoteLockArgs) {
  const [state, setState] = useState<{ noteId: number } & LockState>({ noteId, lock: initialLock, held: false });
  // another note opened: start again from its own lock
  const current: LockState = state.noteId === noteId ? state : { lock: initialLock, held: false };
  if (state.noteId !== noteId) setState({ noteId, ...current });
  const held = useRef(false);
  const idRef = useRef(noteId);
  const apply = useCallback((change: (s: LockState) => LockState) => {
    setState((s) => {
      if (s.noteId !== idRef.current) return s;
      const next = change(s);
      held.current = next.held;
      return { noteId: s.noteId, ...next };
    });
  }, []);

  // a held lock goes back before another note opens or the page goes away
  useEffect(() => {
    idRef.current = noteId;
    held.current = false;
    return () => {
      if (held.current && noteId > 0) void notesApi.releaseNoteLock(noteId).catch(() => undefined);
      held.current = false;
    };
  }, [noteId]);

  const userId = currentUserId === undefined ? undefined : Number(currentUserId);
  const isLockedByOther = current.lock !== null && holderOf(current.lock) !== userId;
  const isMine = current.lock !== null && holderOf(current.lock) === userId;

  const acquire = useCallback(() => {
    if (!(noteId > 0)) return;
    notesApi.acquireNoteLock(noteId).then(
      (lock) => apply(() => ({ lock, held: true })),
      (failure: unknown) => {
        if (failure instanceof NoteLockedError) apply((s) => ({ lock: lockOfRefusal(failure.conflict) ?? s.lock, held: false }));
      },
    );
  }, [noteId, apply]);

  const release = useCallback(() => {
    if (!held.current || !(noteId > 0)) return;
    apply((s) => ({ ...s, held: false }));
    held.current = false;
    void notesApi.releaseNoteLock(noteId).catch(() => undefined);
  }, [noteId, apply]);

  const requestRelease = useCallback(() => {
    if (noteId > 0) void notesApi.requestNoteLock(noteId).catch(() => undefined);
  }, [noteId]);

  const handOver = useCallback(
    (requester: { id: number; name: string }) => {
      if (!held.current) return;
      held.current = false;
      apply(() => ({ lock: handedTo(requester, new Date()), held: false }));
      notesApi.transferNoteLock(noteId, requester.id).then(
        (lock) => apply((s) => ({ ...s, lock })),
        (failure: unknown) => {
          if (failure instanceof NoteLockNotOwnedError) apply((s) => ({ ...s, lock: lockOfRefusal(failure.conflict) }));
        },
      );
    },
    [noteId, apply],
  );

  const changed = (raw: unknown) => {
    const event = LockChanged.safeParse(raw);
    if (!event.success || event.data.note_id !== noteId || userId === undefined) return;
    apply((s) => applyLockChanged(s, event.data, userId));
  };
  const requested = (raw: unknown) => {
    const event = LockRequested.safeParse(raw);
    if (!event.success || event.data.note_id !== noteId || !held.current) return;
    const requester = { id: event.data.requested_by.id, name: event.data.requested_by.name ?? "" };
    toast.info(`${requester.name} quer editar esta nota.`, {
      id: `note-lock-request-${noteId}`,
      action: { label: "Permitir", onClick: () => handOver(requester) },
    });
  };
  useNotePresence(notePresenceChannel(enterpriseId, noteId), { "note.lock.changed": changed, "note.lock.requested": requested });

  useEffect(() => {
    if (!isLockedByOther || !(noteId > 0)) return;
    const timer = setInterval(() => {
      notesApi.fetchNote(noteId).then(
        (note) => apply(() => ({ lock: note.lock, held: holderOf(note.lock) === userId })),
        () => undefined,
      );
    }, LOCK_POLL_MS);
    return () => clearInterval(timer);
  }, [isLockedByOther, noteId, userId, apply]);

  return { lock: current.lock, isLockedByOther, isMine, acquire, release, requestRelease };
}
