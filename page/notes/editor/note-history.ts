/** The undo and redo stacks of a note's body editor, kept across note switches. */
export interface StoredHistory {
  undos: unknown[];
  redos: unknown[];
  body: string;
}

const LIMIT = 30;
const cache = new Map<number, StoredHistory>();
const skip = new Set<number>();

/** Stores the newest entry; beyond 30 notes the least recently stored goes. A note marked to skip only leaves the mark. */
export function storeNoteHistory(noteId: number, history: StoredHistory): void {
  if (skip.delete(noteId)) return;
  cache.delete(noteId);
  cache.set(noteId, history);
  while (cache.size > LIMIT) cache.delete(cache.keys().next().value!);
}

/** The stacks, when they were stored with exactly this body. */
export function restoreNoteHistory(noteId: number, body: string): StoredHistory | undefined {
  const entry = cache.get(noteId);
  return entry && entry.body === body ? entry : undefined;
}

/** Forgets the history (the note changed from outside) and keeps the editor now open from storing its own. */
export function dropNoteHistory(noteId: number): void {
  cache.delete(noteId);
  skip.add(noteId);
}
