import type { NoteFilter, NoteScope } from "../api/note-records";

/** The query families of the notes screens. */
export const noteKeys = {
  all: ["notes"] as const,
  list: (filter: NoteFilter, scope: NoteScope) => ["notes", filter, scope] as const,
  infinite: (filter: NoteFilter, scope: NoteScope, search: string) => ["notes", "infinite", filter, scope, search] as const,
  folder: (folderId: number, filter: NoteFilter, search: string) => ["notes", "folder", folderId, filter, search] as const,
  note: (noteId: number | string) => ["note", noteId] as const,
  users: (noteId: number) => ["note-users", noteId] as const,
  discussions: (noteId: number) => ["note-discussions", noteId] as const,
};

export const cardNotesKey = (cardId: number | string) => ["cardNotes", String(cardId)] as const;
