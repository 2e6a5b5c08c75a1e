import { useEffect, useState } from "react";
import { chatService } from "../api/chat-service";
import { TypingSignal } from "./typing-signal";

/** The typing signal of one chat; leaving the chat stops it. A failing call is of no consequence. */
export function useTypingSignal(chatId: string): TypingSignal {
  const [signal] = useState(
    () => new TypingSignal((isTyping) => void chatService.sendTyping({ params: { chat_id: chatId }, body: { is_typing: isTyping } }).catch(() => undefined)),
  );
  useEffect(() => () => signal.stop(), [signal]);
  return signal;
}
