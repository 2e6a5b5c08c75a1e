import type { QueryClient } from "@tanstack/react-query";
import type { Note, NoteFilter, NotesListPage } from "../api/note-records";
import type { NotesPages } from "./note-queries";

type Cached = NotesPages | NotesListPage | null | undefined;
const isPaged = (value: Cached): value is NotesPages => !!value && Array.isArray((value as NotesPages).pages);

function mapPages(value: Cached, change: (page: NotesListPage, index: number) => NotesListPage): Cached {
  if (!value) return value;
  if (isPaged(value)) return { ...value, pages: value.pages.map(change) };
  return change(value, 0);
}

/** Merges `fields` into the note's entry in every cached notes list (every page, `notes` and `root_notes`). */
export function patchNoteInLists(queryClient: QueryClient, noteId: number, fields: Partial<Note>): void {
  const patch = (notes: Note[]) => (notes.some((n) => n.id === noteId) ? notes.map((n) => (n.id === noteId ? { ...n, ...fields } : n)) : notes);
  queryClient.setQueriesData<Cached>({ queryKey: ["notes"] }, (value) => mapPages(value, (page) => ({ ...page, notes: patch(page.notes), root_notes: patch(page.root_notes ?? []) })));
}

/** The filter of a cached list key: ["notes", "infinite", filter, …] or ["notes", filter, scope]; folder lists have none. */
function filterOfKey(key: readonly unknown[]): NoteFilter | undefined {
  if (key[1] === "folder") return undefined;
  if (key[1] === "infinite") return key[2] as NoteFilter;
  return key[1] as NoteFilter;
}

/** Takes the note out of the lists of one filter and puts it first in those of the other; a null filter names no list. */
export function moveNoteBetweenLists(queryClient: QueryClient, note: Note, fromFilter: NoteFilter | null, toFilter: NoteFilter | null): void {
  if (fromFilter === toFilter) return;
  for (const query of queryClient.getQueryCache().findAll({ queryKey: ["notes"] })) {
    const filter = filterOfKey(query.queryKey);
    if (filter === undefined) continue;
    if (filter === fromFilter) {
      queryClient.setQueryData<Cached>(query.queryKey, (value) =>
        mapPages(value, (page) => {
          const notes = page.notes.filter((n) => n.id !== note.id);
          return notes.length === page.notes.length ? page : { ...page, notes, total_notes: Math.max(0, page.total_notes - 1) };
        }),
      );
    } else if (filter === toFilter) {
      queryClient.setQueryData<Cached>(query.queryKey, (value) => {
        const present = isPaged(value) ? value.pages.some((p) => p.notes.some((n) => n.id === note.id)) : !!value?.notes.some((n) => n.id === note.id);
        if (present) return value;
        return mapPages(value, (page, index) => (index === 0 ? { ...page, notes: [note, ...page.notes], total_notes: page.total_notes + 1 } : page));
      });
    }
  }
}

export const invalidateNotesLists = (queryClient: QueryClient) => queryClient.invalidateQueries({ queryKey: ["notes"] });
