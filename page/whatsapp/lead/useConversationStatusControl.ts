import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef, useState } from "react";
import { toast } from "../../core/ui";
import { threadKeys, type ThreadHints } from "../api/wp-keys";
import { useUpdateConversationStatus } from "../api/wp-queries";
import { setCurrentConversationStatus, type ThreadData } from "../live/thread-cache";

type Id = string | number | null | undefined;

export const END_FAILED = "Não foi possível encerrar a conversa.";
export const REOPEN_FAILED = "Não foi possível reabrir a conversa.";

/** Writes the current conversation's status into the named threads at once. */
export function writeConversationStatus(client: ReturnType<typeof useQueryClient>, hints: ThreadHints, status: "open" | "resolved") {
  for (const key of threadKeys(hints)) client.setQueryData<ThreadData>(key, (thread) => setCurrentConversationStatus(thread, status));
}

/**
 * Ends or reopens a conversation: shown at once, confirmed by the service, and
 * on a refusal the other status of the pair is written back with its toast.
 */
export function useConversationStatusControl({ numberId, conversationId, cardId, environmentId, contactId }: { numberId: Id; conversationId: Id } & ThreadHints) {
  const client = useQueryClient();
  const mutation = useUpdateConversationStatus();
  const running = useRef(false);
  const [isPending, setPending] = useState(false);

  const change = useCallback(
    async (status: "open" | "resolved") => {
      if (!numberId || !conversationId || running.current) return;
      running.current = true;
      setPending(true);
      const hints = { cardId, environmentId, contactId };
      writeConversationStatus(client, hints, status);
      try {
        await mutation.mutateAsync({ numberId, conversationId, status, ...hints });
      } catch {
        writeConversationStatus(client, hints, status === "resolved" ? "open" : "resolved");
        toast.error(status === "resolved" ? END_FAILED : REOPEN_FAILED);
      } finally {
        running.current = false;
        setPending(false);
      }
    },
    [numberId, conversationId, cardId, environmentId, contactId, client, mutation],
  );

  return { isPending, handleEnd: () => void change("resolved"), handleReopen: () => void change("open") };
}
