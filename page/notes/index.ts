// Notes: a person's rich-text notes inside a company, shared with others, saved as they are typed.
import type { Feature } from "../core/boot/feature";
import { lazyNamed } from "../core/boot/lazy-named";
import { registerTaskTab } from "../cards";
import { NoteEventBindings } from "./data/NoteEventBindings";
import { noteRoutes } from "./routes";

export { notesApi } from "./api/notes-api";
export type { NotesApi, NotesListQuery, CardNoteFields } from "./api/notes-api";
export { NoteVersionConflictError, NoteLockedError, NoteLockNotOwnedError } from "./api/note-errors";
export type { Note, NoteLock, FolderNote, Discussion, DiscussionComment, NotesListPage, NoteFilter, NoteScope, NotesStyle, NoteSortMode, NoteVersionConflict, CardNotes } from "./api/note-records";
export { noteKeys, cardNotesKey } from "./data/note-keys";
export { useNotesList, useNotesInfinite, useFolderNotesInfinite, useCardNotes, useNoteDiscussions, useNoteUsers } from "./data/note-queries";
export { patchNoteInLists, moveNoteBetweenLists } from "./data/note-cache";
export { registerCreateNoteHandler, requestCreateNote } from "./data/create-note-bus";
export { useNoteRealtimeHandlers } from "./data/note-realtime";
export { dropNoteHistory } from "./editor/note-history";

export const notesFeature: Feature = {
  name: "notes",
  routes: noteRoutes,
  providers: [{ slot: "note-events", sibling: NoteEventBindings }],
  sidebarSections: { notes: lazyNamed(() => import("./tree/NotesSidebarSection"), "NotesSidebarSection") },
  // a card's own notes, as a tab of its details
  bind: () =>
    registerTaskTab({
      slug: "notes",
      label: ["notes_user", "Notas"],
      Content: lazyNamed(() => import("./card/CardNotesTab"), "CardNotesTab"),
      useShown: () => true,
      count: (card) => card.notes_count ?? undefined,
    }),
};
