import type { Feature } from "../core/boot/feature";
import { ChatProvider } from "./ChatProvider";
import { chatRoutes } from "./routes";
export { ChatProvider } from "./ChatProvider";
export { useChatContext } from "./chat-context";
export type { ChatContextValue, ChatSummary } from "./chat-context";

export const chatFeature: Feature = {
  name: "chat",
  routes: chatRoutes,
  providers: [{ slot: "chat", provider: ChatProvider }],
};
