// Writes of the note folders, shared by the notes tree and a card's notes tab:
// each one refreshes every notes list and every card's notes when it settles.
import { useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { notesApi } from "../api/notes-api";
import type { NoteFilter, NoteScope, NotesListPage, NotesStyle } from "../api/note-records";
import { noteKeys } from "../data/note-keys";

export const refreshFolderLists = (client: QueryClient) =>
  Promise.all([client.invalidateQueries({ queryKey: ["notes"] }), client.invalidateQueries({ queryKey: ["cardNotes"] })]);

function useFolderCall<I, R>(call: (input: I) => Promise<R>) {
  const client = useQueryClient();
  return useMutation({ mutationFn: call, onSettled: () => refreshFolderLists(client) });
}

export interface FolderInput {
  name: string;
  emoji: string;
  color?: string | null;
  parent_id: number | null;
  card_id?: string;
}

export const useCreateFolderNote = () => useFolderCall((input: FolderInput) => notesApi.createFolderNote({ ...input, color: input.color || undefined }));
export const useUpdateFolderNote = () =>
  useFolderCall(({ folder_id, payload }: { folder_id: number; payload: { name: string; emoji: string; color?: string | null } }) =>
    notesApi.updateFolderNote(folder_id, { ...payload, color: payload.color || null }),
  );
export const useDeleteFolderNote = () => useFolderCall((folderId: number) => notesApi.deleteFolderNote(folderId));
export const useMoveFolderNote = () => useFolderCall(({ folder_id, folder_to_id }: { folder_id: number; folder_to_id: number | null }) => notesApi.moveFolderNote(folder_id, folder_to_id));
export const useMoveNoteToFolder = () => useFolderCall(({ note_id, folder_note_id }: { note_id: number; folder_note_id: number | null }) => notesApi.moveNoteToFolder(note_id, folder_note_id));

/** Writes a notes style into that list and every other tree list, so a later save from any of them starts from it. */
export function writeNotesStyle(client: QueryClient, filterData: NoteFilter, scope: NoteScope, style: NotesStyle): void {
  const put = (list: NotesListPage | null | undefined) => (list && !("pages" in list) ? { ...list, my_notes_style: style } : list);
  client.setQueryData<NotesListPage | null>(noteKeys.list(filterData, scope), put);
  for (const query of client.getQueryCache().findAll({ queryKey: ["notes"] })) {
    const [, second] = query.queryKey;
    if (second !== "infinite" && second !== "folder") client.setQueryData<NotesListPage | null>(query.queryKey, put);
  }
}

/** Saves the whole notes style and writes the answer into the tree lists; the caller reports a failure. */
export function useSaveNotesStyle(filterData: NoteFilter, scope: NoteScope) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (style: NotesStyle) => notesApi.saveNotesStyle(style),
    onSuccess: (style) => writeNotesStyle(client, filterData, scope, style),
  });
}
