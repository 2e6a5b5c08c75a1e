import { useEffect, useMemo, useRef } from "react";
import type { Note } from "../api/note-records";
import { createLockPolicy } from "./lock-policy";
import { useNoteLock } from "./use-note-lock";

/**
 * The lock of the open note and the editor's reports that drive it. Only a
 * note shared with someone takes locks; for the others the reports do nothing.
 */
export function useSharedNoteLock(note: Note, enterpriseId: number | string | undefined, userId: number | undefined) {
  const lock = useNoteLock({ noteId: note.id, enterpriseId, currentUserId: userId, initialLock: note.lock });
  const shared = note.id > 0 && note.users.length > 1;
  const calls = useRef(lock);
  useEffect(() => {
    calls.current = lock;
  });
  const policy = useMemo(() => (shared ? createLockPolicy({ acquire: () => calls.current.acquire(), release: () => calls.current.release() }) : null), [shared, note.id]);
  useEffect(() => () => policy?.dispose(), [policy]);
  return {
    ...lock,
    onFocusChange: (focused: boolean) => (focused ? policy?.focus() : policy?.blur()),
    onChange: () => policy?.change(),
  };
}
