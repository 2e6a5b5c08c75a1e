import { apiClient } from "../../core/api";
import { withConflict } from "./note-errors";
import { segment, pageIdSegment } from "./note-path";
import {
  parseCardNotes,
  parseDiscussions,
  parseNoteAnswer,
  parseNoteLock,
  parseNotePeople,
  parseNotesListPage,
  NotesStyle,
  type NoteFilter,
  type NoteScope,
} from "./note-records";

type Id = number | string;
const data = <T = unknown>(answer: Promise<{ data: T }>) => answer.then((response) => response.data);
/** Leaves out the keys whose value is undefined: optional fields are never sent as null. */
const present = <T extends Record<string, unknown>>(body: T) => Object.fromEntries(Object.entries(body).filter(([, v]) => v !== undefined));

export interface NotesListQuery {
  filter?: NoteFilter;
  page?: number;
  scope?: NoteScope;
  limit?: number;
  search?: string;
}

function listParams({ filter = "", page = 1, scope, limit = 20, search }: NotesListQuery, withScope: boolean) {
  return present({ filter, page, ...(withScope ? { scope: scope ?? "all" } : {}), offset: (page - 1) * limit, limit, search: search ? search : undefined });
}

export interface CardNoteFields {
  title: string | null;
  description: string;
  tag?: null;
  status?: string;
  card_id: number;
  mentions?: number[];
  folder_note_id?: number;
  enterprise_id?: string;
  base_version?: number;
}

export const notesApi = {
  fetchNote: async (idOrUuid: Id) => parseNoteAnswer(await data(apiClient.get(`/note/${segment(idOrUuid, { uuid: true })}`))),
  createNote: async (enterpriseId: Id, folderId?: number | null) =>
    parseNoteAnswer(
      await data(apiClient.post("/note", present({ title: null, info: "", description: null, enterprise_id: String(enterpriseId), folder_note_id: folderId ?? undefined }))),
    ),
  saveNoteTitle: async (id: Id, title: string, info?: string, baseVersion?: number) => {
    const body = present({ title: title.trim() === "" ? null : title, info, base_version: baseVersion });
    return (await withConflict(data<{ version: number }>(apiClient.patch(`/note/${segment(id)}/title`, body)), "version_conflict"));
  },
  saveNoteDescription: async (id: Id, description: string, baseVersion?: number) =>
    withConflict(data<{ version: number }>(apiClient.patch(`/note/${segment(id)}/description`, present({ description, base_version: baseVersion }))), "version_conflict"),
  fetchUserNotes: async (userId: Id, enterpriseId: Id, query: NotesListQuery = {}) =>
    parseNotesListPage(await data(apiClient.get(`/notes/user/${segment(userId)}/enterprise/${segment(enterpriseId)}`, { params: listParams(query, true) }))),
  fetchFolderNotes: async (folderId: Id, query: NotesListQuery = {}) =>
    parseNotesListPage(await data(apiClient.get(`/notes/folder/${segment(folderId)}`, { params: listParams(query, false) }))),
  toggleNoteArchive: async (id: Id) => data(apiClient.put(`/note/${segment(id)}/archive`, {})),
  moveNoteToTrash: async (id: Id) => data(apiClient.put(`/note/${segment(id)}/excluded`, {})),
  toggleNotePin: async (id: Id) => data(apiClient.put(`/note/${segment(id)}/pin`, {})),
  claimNote: async (id: Id) => data(apiClient.post(`/note/${segment(id)}/claim`)),
  fetchNoteUsers: async (id: Id) => {
    try {
      return parseNotePeople(await data(apiClient.get(`/note/${segment(id)}/users`)));
    } catch (failure) {
      const own = failure instanceof Error && failure.message ? `: ${failure.message}` : "";
      throw new Error(`houve um erro ao buscar os usuários${own}`, { cause: failure });
    }
  },
  shareNoteWithUser: async (id: Id, userId: number, enterpriseId: Id) => data(apiClient.post(`/note/${segment(id)}/user`, { user_id: userId, enterprise_id: enterpriseId })),
  unshareNoteWithUser: async (id: Id, userId: number, enterpriseId: Id) =>
    data(apiClient.delete(`/note/${segment(id)}/user/${segment(userId)}`, { params: { enterprise_id: enterpriseId } })),
  deleteNoteForever: async (id: Id) => data(apiClient.delete(`/note/force-delete/${segment(id)}`)),
  saveNotesStyle: async (style: NotesStyle) => {
    const answer = (await data(apiClient.put("/notes/my-notes-style", { my_notes_style: style }))) as { my_notes_style?: unknown; data?: { my_notes_style?: unknown } };
    return NotesStyle.parse(answer?.my_notes_style ?? answer?.data?.my_notes_style ?? style);
  },
  moveNotesItem: async (body: { item_type: "note" | "folder"; item_id: number; target_folder_id: number | null; position: number }) => data(apiClient.post("/notes/move-item", body)),
  acquireNoteLock: async (id: Id) => parseNoteLock(await withConflict(data(apiClient.post(`/note/${segment(id)}/lock`)), "note_locked")),
  releaseNoteLock: async (id: Id) => data(apiClient.delete(`/note/${segment(id)}/lock`)),
  transferNoteLock: async (id: Id, toUserId: number) =>
    parseNoteLock(await withConflict(data(apiClient.post(`/note/${segment(id)}/lock/transfer`, { to_user_id: toUserId })), "lock_not_owned")),
  requestNoteLock: async (id: Id) => data(apiClient.post(`/note/${segment(id)}/lock/request`)),
  createCardNote: async (fields: CardNoteFields) => {
    const { mentions, ...rest } = fields;
    return parseNoteAnswer(await data(apiClient.post("/note/card", present({ ...rest, tag: null, mentions: mentions?.length ? mentions : undefined }))));
  },
  fetchCardNotes: async (cardId: Id) => parseCardNotes(await data(apiClient.get("/note/card", { params: { card_id: segment(cardId) } }))),
  updateCardNote: async (id: Id, fields: Omit<CardNoteFields, "folder_note_id" | "enterprise_id">) => {
    const { mentions, ...rest } = fields;
    return withConflict(
      data<{ version: number }>(apiClient.post(`/note/${segment(id)}/update/card`, present({ ...rest, tag: null, mentions: mentions?.length ? mentions : undefined }))),
      "version_conflict",
    );
  },
  deleteNote: async (id: Id) => data(apiClient.delete(`/note/${segment(id)}`)),
  createFolderNote: async (body: { name: string; emoji: string; color?: string | null; parent_id: number | null; card_id?: string }) => data(apiClient.post("/folder-note", present(body))),
  updateFolderNote: async (id: Id, body: { name: string; emoji: string; color?: string | null }) => data(apiClient.put(`/folder-note/${segment(id)}`, body)),
  deleteFolderNote: async (id: Id) => data(apiClient.delete(`/folder-note/${segment(id)}`)),
  moveFolderNote: async (folderId: number, toFolderId: number | null) => data(apiClient.post("/folder-note/move", { folder_id: folderId, folder_to_id: toFolderId })),
  moveNoteToFolder: async (noteId: number, folderId: number | null) => data(apiClient.post("/folder-note/move-note", { note_id: Number(segment(noteId)), folder_note_id: folderId })),
  fetchNoteDiscussions: async (noteId: Id) => parseDiscussions(await data(apiClient.get(`/notes/${segment(noteId)}/discussions`))),
  createNoteDiscussion: async (noteId: Id, body: { id: string; content_rich: string; document_content: string | null }) =>
    parseDiscussions({ data: [((await data(apiClient.post(`/notes/${segment(noteId)}/discussions`, body))) as { data?: unknown })?.data] })[0],
  addDiscussionComment: async (discussionId: string, body: { id: string; content_rich: string }) => data(apiClient.post(`/notes/discussions/${pageIdSegment(discussionId)}/comments`, body)),
  editDiscussionComment: async (commentId: string, contentRich: string) => data(apiClient.put(`/notes/comments/${pageIdSegment(commentId)}`, { content_rich: contentRich })),
  deleteDiscussionComment: async (commentId: string) => data(apiClient.delete(`/notes/comments/${pageIdSegment(commentId)}`)),
  resolveDiscussion: async (discussionId: string) => data(apiClient.put(`/notes/discussions/${pageIdSegment(discussionId)}/resolve`, {})),
  deleteDiscussion: async (discussionId: string) => data(apiClient.delete(`/notes/discussions/${pageIdSegment(discussionId)}`)),
};
export type NotesApi = typeof notesApi;
