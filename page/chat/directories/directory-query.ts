import { useQuery } from "@tanstack/react-query";
import { useCallback } from "react";
import { useEnterpriseContext } from "../../companies";
import { chatApi } from "../api/chat-api";
import type { ChatSummary } from "../api/chat-records";
import { chatService } from "../api/chat-service";
import { useChatContext } from "../chat-context";

export const directoriesKey = (companyId: number | string | null | undefined) => ["directories", companyId ?? null] as const;

/** The directory lists of the current company; the dialogs read them only while open. */
export function useDirectories(enabled = true) {
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id ?? null;
  return useQuery({
    queryKey: directoriesKey(companyId),
    queryFn: async () => (await chatService.listDirectories()).data,
    enabled: enabled && companyId !== null,
  });
}

/**
 * Brings a hidden chat back to the sidebar: one request asking for "shown",
 * then the chat joins the map (which loads it). A failure leaves things as
 * they were; the next list read shows the service's truth.
 */
export function useShowHiddenChat() {
  const { updateChat } = useChatContext();
  return useCallback(
    async (entry: ChatSummary) => {
      try {
        await chatApi.toggleList(entry.id, false);
        updateChat(entry);
      } catch {
        // silent by design
      }
    },
    [updateChat],
  );
}
