import type { Feature } from "../core/boot/feature";
import { ChatRoot } from "./ChatRoot";
import { chatRoutes } from "./routes";
import { lazyPart } from "../core/boot/lazy-named";
export { ChatProvider } from "./ChatProvider";
export { useChatContext } from "./chat-context";
export type { ChatContextValue, ChatsMap, TypingMap } from "./chat-context";
export { chatApi } from "./api/chat-api";
export { chatService } from "./api/chat-service";
export { useChatWebhookMutations, useEnterpriseWebhookMutations, useEnterpriseWebhooks, type WhatsAppWebhookFields } from "./webhooks/use-webhooks";
export type { InboundWebhook } from "./webhooks/webhook-records";
export { WebhookPayloadExample } from "./webhooks/WebhookPayloadExample";
export { copyWithToast } from "./webhooks/copy-text";
export type { ChatService } from "./api/chat-service";
export type { ChatDetail, ChatKind, ChatList, ChatMessage, ChatParticipant, ChatSummary, ScheduledMessage } from "./api/chat-records";
export { useChatChannel, useChatLoader, useCurrentChatEvents } from "./useChatWS";
// A message's text brings the markdown reader and the editor's static kit with it.
export const ChatMessageText = lazyPart(() => import("./text/ChatMessageText"), "ChatMessageText");
export const InlineMarkdown = lazyPart(() => import("./text/ChatMessageText"), "InlineMarkdown");
export const MessageLink = lazyPart(() => import("./text/ChatMessageText"), "MessageLink");
export const MentionLinkTrigger = lazyPart(() => import("./text/ChatMessageText"), "MentionLinkTrigger");
export { editorToText } from "./text/editor-text";
export { textToEditorNodes, mentionElement } from "./text/editor-loader";
export { htmlToMarkdown } from "./text/html-to-markdown";
export { plainMessageText } from "./text/plain-text";
export { highlightAtCaret, highlightsInSelection, removeFormatting } from "./text/raw-highlight";
export const ChatMessages = lazyPart(() => import("./timeline/ChatMessages"), "ChatMessages");
export type { ChatMessagesProps, PositionStore } from "./timeline/ChatMessages";
export { useChatMessages, prefetchChatMessages } from "./messages/useChatMessages";
export { appendChatMessage, findChatMessage, patchChatMessage, chatMessagesKey } from "./messages/message-cache";
export type { MessageList } from "./messages/message-cache";
export { useMessageSending, copyMessage, createTaskFromMessage } from "./sending/useMessageSending";
export type { CreateTaskRequest, OpenCreateTask, SendRequest } from "./sending/useMessageSending";
export { registerMessageTasks } from "./sending/message-task-slot";
export type { MessageTasks } from "./sending/message-task-slot";
export const ChatSidebarList = lazyPart(() => import("./sidebar/ChatSidebarList"), "ChatSidebarList");
export type { ChatSidebarListProps } from "./sidebar/ChatSidebarList";
export { useChats, useToggleChatFavorite, chatListKey } from "./messages/chat-list-query";
export { registerChatNavigation } from "./page/nav-memory";
export type { ChatNavigationStore } from "./page/nav-memory";
export { useOpenDirectChat } from "./common/useOpenDirectChat";
export { readRecentEmoji, rememberRecentEmoji, REACTION_EXCLUDED_IDS } from "./emoji";
export type { EmojiPickerProps, ReactionBarProps } from "./emoji";
// The pickers bring the emoji data with them.
export const EmojiPicker = lazyPart(() => import("./emoji"), "EmojiPicker");
export const ReactionBar = lazyPart(() => import("./emoji"), "ReactionBar");
export { canChange, mayStartEdit, CHANGE_WINDOW_MS } from "./sending/message-sending";
// What WhatsApp threads share with the chat's messages: links, previews, file addresses and the schedule dialog.
export { linkifyPattern, safeHref, hasHttpScheme, isEmailText } from "./text/link-pattern";
export { serviceFileSrc } from "./message/service-file";
export { MAX_FILES_PER_MESSAGE } from "./composer/attachment-rule";
export const LinkPreviewList = lazyPart(() => import("./message/LinkPreviewList"), "LinkPreviewList");
export type { ScheduleMessageDialogProps } from "./scheduled/ScheduleMessageDialog";
export const ScheduleMessageDialog = lazyPart(() => import("./scheduled/ScheduleMessageDialog"), "ScheduleMessageDialog");
export { registerEnvironmentSharing } from "./settings/environment-sharing-slot";
export type { EnvironmentSharing, EnvironmentSharePanelProps, DemoteSelfDialogProps, LeaveDialogProps } from "./settings/environment-sharing-slot";
export type { PartnerInput, PartnerPerson } from "./people/partner-input";
export const ChatSettingsDialog = lazyPart(() => import("./settings/ChatSettingsDialog"), "ChatSettingsDialog");
export const EnvironmentChatPanel = lazyPart(() => import("./environment-panel/EnvironmentChatPanel"), "EnvironmentChatPanel");
export const ChatSearchBox = lazyPart(() => import("./search/ChatSearchBox"), "ChatSearchBox");

export const chatFeature: Feature = {
  name: "chat",
  routes: chatRoutes,
  providers: [{ slot: "chat", provider: ChatRoot }],
};
