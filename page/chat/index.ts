export { ChatProvider } from "./ChatProvider";
export { useChatContext } from "./chat-context";
export type { ChatContextValue, ChatSummary } from "./chat-context";
