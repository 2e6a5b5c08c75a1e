import { useState } from "react";
import { useParams } from "react-router";
import type { ChatMessage } from "../api/chat-records";
import { useChatContext } from "../chat-context";
import { ChatComposer } from "../composer";
import { ChatForwardDialog } from "../forward/ChatForwardDialog";
import { useMessageTasks } from "../sending/message-task-slot";
import { ChatMessages } from "../timeline/ChatMessages";
import { chatNavigation } from "./nav-memory";

/** The messages tab: the chat's timeline with its composer and the forward dialog. */
export default function ChatMessagesPage() {
  const { chat_id: chatId = "" } = useParams();
  const { chats, currentChat } = useChatContext();
  const [forwarding, setForwarding] = useState<ChatMessage | null>(null);
  const tasks = useMessageTasks();
  const chat = currentChat && String(currentChat.id) === chatId ? currentChat : chats[chatId];
  return (
    <>
      <ChatMessages
        chatId={chatId}
        positions={chatNavigation()?.positions}
        composer={chat ? <ChatComposer chat={chat} /> : null}
        onForward={setForwarding}
        tasks={tasks ?? undefined}
      />
      <ChatForwardDialog message={forwarding} onClose={() => setForwarding(null)} />
    </>
  );
}
