import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect } from "react";
import { useAuth } from "../../auth";
import { provideCompanyEventDelegates, useOptionalEnterpriseContext } from "../../companies";
import { useNoteRealtimeHandlers } from "./note-realtime";

/** Hands the note cache handlers to the company's channels while someone is signed in. */
export function NoteEventBindings() {
  const queryClient = useQueryClient();
  const userId = useAuth().user?.id;
  const companyUuid = useOptionalEnterpriseContext()?.enterprise?.uuid;
  const invalidateTrash = useCallback(() => void queryClient.invalidateQueries({ queryKey: ["trash", companyUuid] }), [queryClient, companyUuid]);
  const handlers = useNoteRealtimeHandlers({ queryClient, userId: userId === undefined ? undefined : Number(userId), invalidateTrash });
  useEffect(
    () =>
      provideCompanyEventDelegates({
        noteChanged: handlers.handleNoteRealtime,
        noteTrashChanged: handlers.handleNoteTrashEvent,
        noteShareChanged: handlers.handleNoteShareChanged,
      }),
    [handlers],
  );
  return null;
}
