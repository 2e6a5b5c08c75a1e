import { useEffect, useRef } from "react";
import type { Note } from "../api/note-records";
import { createLockPolicy, type LockPolicy } from "./lock-policy";
import { useNoteLock } from "./use-note-lock";

/**
 * The lock of the open note and the editor's reports that drive it. Only a
 * saved note shared with someone takes locks; for the others the reports do nothing.
 */
export function useSharedNoteLock(note: Note, enterpriseId: number | string | undefined, userId: number | undefined) {
  const lock = useNoteLock({ noteId: note.id, enterpriseId, currentUserId: userId, initialLock: note.lock });
  const shared = note.id > 0 && note.users.length > 1;
  const calls = useRef(lock);
  useEffect(() => {
    calls.current = lock;
  });
  const policy = useRef<LockPolicy | null>(null);
  useEffect(() => {
    if (!shared) return;
    const made = createLockPolicy({ acquire: () => calls.current.acquire(), release: () => calls.current.release() });
    policy.current = made;
    return () => {
      made.dispose();
      if (policy.current === made) policy.current = null;
    };
  }, [shared, note.id]);
  return {
    ...lock,
    onFocusChange: (focused: boolean) => (focused ? policy.current?.focus() : policy.current?.blur()),
    onChange: () => policy.current?.change(),
  };
}
