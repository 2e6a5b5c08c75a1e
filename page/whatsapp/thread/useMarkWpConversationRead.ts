import { useEffect, useRef } from "react";
import { useMarkConversationRead } from "../api/wp-queries";

type Id = string | number | null | undefined;

/** Marks each conversation the view shows read once; later messages in it keep the service's count. */
export function useMarkWpConversationRead(numberId: Id, conversationId: Id, hints: { environmentId?: Id; contactId?: Id }) {
  const { mutate } = useMarkConversationRead();
  const marked = useRef(new Set<string>());
  const { environmentId, contactId } = hints;
  useEffect(() => {
    if (!numberId || !conversationId || marked.current.has(String(conversationId))) return;
    marked.current.add(String(conversationId));
    mutate({ numberId, conversationId, environmentId, contactId }, { onError: () => undefined });
  }, [mutate, numberId, conversationId, environmentId, contactId]);
}
