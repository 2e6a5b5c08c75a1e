import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react";
import type { WpMessage } from "../api/wp-records";

const NEAR_END_PX = 120;
const BUTTON_PX = 300;

/**
 * Follows the end of the thread while the reader is there; otherwise counts
 * the contact's new messages for the jump button. A view of another contact
 * mounts afresh, starting at the end.
 */
export function useWpScrollFollow(scrollRef: RefObject<HTMLElement | null>, messages: WpMessage[]) {
  const isNearBottomRef = useRef(true);
  const [showScrollToBottom, setShowScrollToBottom] = useState(false);
  const [newMessagesCount, setNewMessagesCount] = useState(0);
  const lastId = useRef<string | null>(null);

  const scrollToBottom = useCallback(
    (smooth = false) => {
      const root = scrollRef.current;
      if (root) root.scrollTo({ top: root.scrollHeight, behavior: smooth ? "smooth" : "auto" });
      setNewMessagesCount(0);
    },
    [scrollRef],
  );

  const handleMessagesScroll = useCallback(() => {
    const root = scrollRef.current;
    if (!root) return;
    const distance = root.scrollHeight - root.scrollTop - root.clientHeight;
    isNearBottomRef.current = distance < NEAR_END_PX;
    if (isNearBottomRef.current) setNewMessagesCount(0);
    setShowScrollToBottom(distance > BUTTON_PX);
  }, [scrollRef]);

  useLayoutEffect(() => {
    const previous = lastId.current;
    lastId.current = messages[messages.length - 1]?.id ?? null;
    if (isNearBottomRef.current) {
      scrollToBottom();
      return;
    }
    const from = previous === null ? -1 : messages.findIndex((message) => message.id === previous);
    if (from < 0) return;
    const added = messages.slice(from + 1).filter((message) => message.side === "client" && !message.isSystem).length;
    if (added > 0) setNewMessagesCount((count) => count + added);
  }, [messages, scrollToBottom]);

  /** Follow the end from now on (after this page sends something). */
  const followEnd = useCallback(() => {
    isNearBottomRef.current = true;
  }, []);

  return { isNearBottomRef, followEnd, showScrollToBottom, newMessagesCount, handleMessagesScroll, scrollToBottom };
}
