/** Creates a note in a folder (none for the root); the notes page installs it while it is mounted. */
export type CreateNoteHandler = (folderId: number | null) => void;

let installed: CreateNoteHandler | null = null;
let waiting: { folderId: number | null } | null = null;

/** Installs the handler; a request that waited for it runs at once. Returns the removal, which only removes this handler. */
export function registerCreateNoteHandler(handler: CreateNoteHandler): () => void {
  installed = handler;
  if (waiting) {
    const { folderId } = waiting;
    waiting = null;
    handler(folderId);
  }
  return () => {
    if (installed === handler) installed = null;
  };
}

/** Asks for a new note; without a handler the request waits, a newer one replacing an older one. */
export function requestCreateNote(folderId: number | null = null): void {
  if (installed) installed(folderId);
  else waiting = { folderId };
}
