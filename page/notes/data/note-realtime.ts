import type { QueryClient } from "@tanstack/react-query";
import { useMemo } from "react";
import { storedBody, type Note } from "../api/note-records";
import { patchNoteInLists } from "./note-cache";
import { noteKeys } from "./note-keys";

export interface NoteEventPayload {
  note_id?: number | string;
  actor_id?: number | string;
  content?: { title?: string | null; description?: unknown };
  version?: number;
}

const asPayload = (value: unknown): NoteEventPayload => (value !== null && typeof value === "object" ? (value as NoteEventPayload) : {});

/** The cache side of the note events; the company's channels call these. */
export function noteRealtimeHandlers({ queryClient, userId, invalidateTrash }: { queryClient: QueryClient; userId: () => number | undefined; invalidateTrash: () => void }) {
  return {
    handleNoteRealtime(raw: unknown) {
      const event = asPayload(raw);
      const me = userId();
      if (me !== undefined && Number(event.actor_id) === me) return;
      const noteId = Number(event.note_id);
      if (event.content && Number.isFinite(noteId)) {
        const { title, description } = event.content;
        const fields: Partial<Note> = {};
        if (title !== undefined) fields.title = title;
        if (description !== undefined) fields.description = storedBody.parse(description);
        if (typeof event.version === "number") fields.version = event.version;
        queryClient.setQueryData<Note>(noteKeys.note(noteId), (note) => (note ? { ...note, ...fields } : note));
        if (title !== undefined) patchNoteInLists(queryClient, noteId, { title });
        return;
      }
      void queryClient.invalidateQueries({ queryKey: ["notes"] });
      if (Number.isFinite(noteId)) void queryClient.invalidateQueries({ queryKey: noteKeys.note(noteId) });
    },
    handleNoteTrashEvent() {
      invalidateTrash();
    },
    handleNoteShareChanged() {
      void queryClient.invalidateQueries({ queryKey: ["notes"] });
    },
  };
}

export function useNoteRealtimeHandlers(options: { queryClient: QueryClient; userId: number | undefined; invalidateTrash: () => void }) {
  const { queryClient, userId, invalidateTrash } = options;
  return useMemo(() => noteRealtimeHandlers({ queryClient, userId: () => userId, invalidateTrash }), [queryClient, userId, invalidateTrash]);
}
