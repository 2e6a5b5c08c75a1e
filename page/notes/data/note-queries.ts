import { keepPreviousData, useInfiniteQuery, useQuery, type InfiniteData } from "@tanstack/react-query";
import { notesApi } from "../api/notes-api";
import type { NoteFilter, NoteScope, NotesListPage } from "../api/note-records";
import { cardNotesKey, noteKeys } from "./note-keys";

const THIRTY_SECONDS = 30_000;
export const pageSize = (search: string) => (search ? 100 : 20);

/** The next page number while the last page says there is more. */
const nextPage = (last: NotesListPage, pages: NotesListPage[]) => (last.has_more ? pages.length + 1 : undefined);

export type NotesPages = InfiniteData<NotesListPage, number>;

export function useNotesList(userId: number | undefined, enterpriseId: number | undefined, { filterData = "" as NoteFilter, scope = "all" as NoteScope } = {}) {
  return useQuery({
    queryKey: noteKeys.list(filterData, scope),
    // a failure leaves the list without data instead of an error state
    queryFn: () => notesApi.fetchUserNotes(userId!, enterpriseId!, { filter: filterData, scope, page: 1, limit: 20 }).catch(() => null),
    enabled: enterpriseId !== undefined && userId !== undefined,
    refetchOnMount: false,
  });
}

export function useNotesInfinite(userId: number | undefined, enterpriseId: number | undefined, { filterData, scope, search, enabled = true }: { filterData: NoteFilter; scope: NoteScope; search: string; enabled?: boolean }) {
  return useInfiniteQuery({
    queryKey: noteKeys.infinite(filterData, scope, search),
    queryFn: ({ pageParam }) => notesApi.fetchUserNotes(userId!, enterpriseId!, { filter: filterData, scope, search, page: pageParam, limit: pageSize(search) }),
    initialPageParam: 1,
    getNextPageParam: nextPage,
    placeholderData: keepPreviousData,
    enabled: enabled && enterpriseId !== undefined && userId !== undefined,
    refetchOnMount: false,
  });
}

export function useFolderNotesInfinite(folderId: number | undefined, { filterData, search }: { filterData: NoteFilter; search: string }) {
  return useInfiniteQuery({
    queryKey: noteKeys.folder(folderId ?? 0, filterData, search),
    queryFn: ({ pageParam }) => notesApi.fetchFolderNotes(folderId!, { filter: filterData, search, page: pageParam, limit: pageSize(search) }),
    initialPageParam: 1,
    getNextPageParam: nextPage,
    placeholderData: keepPreviousData,
    enabled: folderId !== undefined && folderId > 0,
    refetchOnMount: false,
  });
}

export function useNoteUsers(noteId: number, enabled: boolean) {
  return useQuery({ queryKey: noteKeys.users(noteId), queryFn: () => notesApi.fetchNoteUsers(noteId), enabled: enabled && noteId > 0, staleTime: THIRTY_SECONDS });
}

export function useCardNotes({ cardId }: { cardId: number | undefined }) {
  return useQuery({
    queryKey: cardNotesKey(cardId ?? 0),
    queryFn: () => notesApi.fetchCardNotes(cardId!),
    select: (answer) => ({ notes: answer.notes, folders: answer.folders }),
    enabled: cardId !== undefined && Number.isFinite(cardId) && cardId > 0,
    staleTime: THIRTY_SECONDS,
    refetchOnWindowFocus: false,
  });
}

export function useNoteDiscussions(noteId: number) {
  return useQuery({ queryKey: noteKeys.discussions(noteId), queryFn: () => notesApi.fetchNoteDiscussions(noteId), enabled: noteId > 0, staleTime: THIRTY_SECONDS, retry: false });
}
