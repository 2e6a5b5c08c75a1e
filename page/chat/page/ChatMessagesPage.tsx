import { useParams } from "react-router";
import { useChatContext } from "../chat-context";
import { ChatComposer } from "../composer";
import { ChatMessages } from "../timeline/ChatMessages";
import { chatNavigation } from "./nav-memory";

/** The messages tab: the chat's timeline with its composer. */
export default function ChatMessagesPage() {
  const { chat_id: chatId = "" } = useParams();
  const { chats, currentChat } = useChatContext();
  const chat = currentChat && String(currentChat.id) === chatId ? currentChat : chats[chatId];
  return <ChatMessages chatId={chatId} positions={chatNavigation()?.positions} composer={chat ? <ChatComposer chat={chat} /> : null} />;
}
