import { ChatMessages } from "../timeline/ChatMessages";
import { chatNavigation } from "./nav-memory";

/** The messages tab: the chat's timeline with its composer. */
export default function ChatMessagesPage() {
  return <ChatMessages positions={chatNavigation()?.positions} />;
}
