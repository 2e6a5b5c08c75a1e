// A note dragged from the notes list onto a folder of the tree (or onto "Notas").
import type { QueryClient } from "@tanstack/react-query";
import type { FolderNote, Note, NotesListPage } from "../api/note-records";
import type { NotesPages } from "../data/note-queries";

export const NOTE_DRAG_TYPE = "application/x-vorn-note";

/** Whether a drag carries a note of the list. */
export const carriesNote = (types: readonly string[]) => types.includes(NOTE_DRAG_TYPE);

/** The note id a drop carries: its own type first, else the plain text. */
export function droppedNoteId(data: Pick<DataTransfer, "getData">): number | null {
  for (const type of [NOTE_DRAG_TYPE, "text/plain"]) {
    const id = Number(data.getData(type));
    if (Number.isInteger(id) && id > 0) return id;
  }
  return null;
}

/** The tree with the note taken from wherever it was and put last in the target folder (null: the root). */
export function moveNoteInTree(list: NotesListPage, noteId: number, folderId: number | null): NotesListPage {
  let moved: Note | undefined = list.root_notes.find((n) => n.id === noteId);
  const strip = (folders: FolderNote[]): FolderNote[] =>
    folders.map((f) => {
      const found = f.notes.find((n) => n.id === noteId);
      if (found) moved = found;
      return { ...f, notes: f.notes.filter((n) => n.id !== noteId), children: strip(f.children) };
    });
  const folders = strip(list.folders);
  moved ??= list.notes.find((n) => n.id === noteId);
  const root_notes = list.root_notes.filter((n) => n.id !== noteId);
  const notes = list.notes.map((n) => (n.id === noteId ? { ...n, folder_note_id: folderId } : n));
  if (!moved) return { ...list, folders, root_notes, notes };
  const placed = { ...moved, folder_note_id: folderId };
  if (folderId === null) return { ...list, folders, notes, root_notes: [...root_notes, placed] };
  const put = (level: FolderNote[]): FolderNote[] => level.map((f) => (f.id === folderId ? { ...f, notes: [...f.notes, placed] } : { ...f, children: put(f.children) }));
  return { ...list, folders: put(folders), root_notes, notes };
}

/** Every cached notes list shows the note in its new folder at once. */
export function moveNoteInLists(client: QueryClient, noteId: number, folderId: number | null): void {
  for (const query of client.getQueryCache().findAll({ queryKey: ["notes"] })) {
    client.setQueryData<NotesPages | NotesListPage | null>(query.queryKey, (value) => {
      if (!value) return value;
      if ("pages" in value) return { ...value, pages: value.pages.map((page) => ({ ...page, notes: page.notes.map((n) => (n.id === noteId ? { ...n, folder_note_id: folderId } : n)) })) };
      return moveNoteInTree(value, noteId, folderId);
    });
  }
}
