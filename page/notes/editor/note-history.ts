/** The undo and redo stacks of a note's body editor, kept across note switches. */
export interface StoredHistory {
  undos: unknown[];
  redos: unknown[];
  body: string;
}

const LIMIT = 30;
const cache = new Map<number, StoredHistory>();
const skip = new Set<number>();

/** What of an editor the cache reads and writes. */
interface HistoryHolder {
  history: { undos: unknown[]; redos: unknown[] };
}

/** Stores the editor's stacks as the newest entry; beyond 30 notes the least recently stored goes. A note marked to skip only leaves the mark. */
export function storeNoteHistory(editor: HistoryHolder, noteId: number, body: string): void {
  if (skip.delete(noteId)) return;
  cache.delete(noteId);
  cache.set(noteId, { undos: editor.history.undos, redos: editor.history.redos, body });
  while (cache.size > LIMIT) cache.delete(cache.keys().next().value!);
}

/** Puts the stacks back into the editor when they were stored with exactly this body. */
export function restoreNoteHistory(editor: HistoryHolder, noteId: number, body: string): boolean {
  const entry = cache.get(noteId);
  if (!entry || entry.body !== body) return false;
  editor.history.undos = entry.undos;
  editor.history.redos = entry.redos;
  return true;
}

/** Forgets the history (the note changed from outside) and keeps the editor now open from storing its own. */
export function dropNoteHistory(noteId: number): void {
  cache.delete(noteId);
  skip.add(noteId);
}
