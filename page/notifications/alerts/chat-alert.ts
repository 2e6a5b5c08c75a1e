import { i18n } from "../../core/translations";
import { mentionsUser } from "./mentions";

export type AlertLevel = "all" | "mentions" | "none";

const record = (value: unknown): Record<string, unknown> | null =>
  value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
const text = (value: unknown): string | undefined => (typeof value === "string" && value !== "" ? value : undefined);
const idText = (value: unknown) => (value === null || value === undefined || value === "" ? "" : String(value));

/** The parts of a `chat.message.received` payload the alert reads. */
export interface ChatMessageEvent {
  chatId: string;
  messageId: string;
  authorId: string;
  authorName: string | undefined;
  authorCompany: string | undefined;
  text: string;
  mentionedIds: string[];
  isReply: boolean;
  parentAuthorId: string;
  threadParticipants: number[];
  level: AlertLevel | undefined;
  activeOnMobile: boolean;
  kind: string | undefined;
  chatName: string | undefined;
  channel: string;
  companyUuid: string | undefined;
  companyId: string | undefined;
  companyName: string | undefined;
  unread: number | undefined;
  lastMessage: Record<string, unknown> | null;
}

const LEVELS = new Set(["all", "mentions", "none"]);

export function readChatMessageEvent(payload: unknown): ChatMessageEvent | null {
  const outer = record(payload);
  const data = record(outer?.data) ?? outer;
  if (!data) return null;
  const chatId = idText(data.chat_id ?? data.id);
  if (chatId === "") return null;
  const last = record(data.last_message);
  const chat = record(data.chat);
  const author = record(last?.author);
  const parent = record(last?.parent);
  const content = record(last?.content);
  const forwarded = record(last?.forwarded_from);
  const enterprise = record(data.enterprise);
  const uuidOf = (value: unknown) => text(record(value)?.uuid);
  const companyUuid =
    uuidOf(data.enterprise) ?? text(data.enterprise_uuid) ?? uuidOf(last?.enterprise) ?? text(last?.enterprise_uuid) ?? uuidOf(chat?.enterprise) ?? text(chat?.enterprise_uuid);
  const companyId = idText(data.enterprise_id ?? last?.enterprise_id ?? chat?.enterprise_id) || undefined;
  const level = text(data.notification_level);
  const mentions = Array.isArray(last?.mentions) ? last.mentions : [];
  return {
    chatId,
    messageId: idText(last?.id),
    authorId: idText(author?.id),
    authorName: text(author?.name),
    authorCompany: text(record(last?.author_enterprise)?.name ?? record(data.author_enterprise)?.name),
    text: text(content?.text) ?? text(forwarded?.text) ?? "",
    mentionedIds: mentions.map((m) => idText(record(m)?.user_id ?? m)).filter((id) => id !== ""),
    isReply: parent !== null,
    parentAuthorId: idText(record(parent?.author)?.id),
    threadParticipants: Array.isArray(data.thread_participants) ? data.thread_participants.map(Number).filter(Number.isFinite) : [],
    level: level && LEVELS.has(level) ? (level as AlertLevel) : undefined,
    activeOnMobile: data.active_on_mobile === true,
    kind: text(chat?.kind) ?? text(data.kind),
    chatName: text(chat?.name) ?? text(data.chat_name),
    channel: text(data.channel) ?? "",
    companyUuid,
    companyId,
    companyName: text(enterprise?.name),
    unread: typeof data.unread_messages === "number" ? data.unread_messages : undefined,
    lastMessage: last,
  };
}

/** What the decision knows besides the event. */
export interface ChatAlertState {
  userId: number;
  userName: string;
  manualDnd: boolean;
  /** Undefined while the preferences have not arrived. */
  deliverDesktop: boolean | undefined;
  scheduleOpen: boolean;
  escalated: boolean;
  cachedLevel: AlertLevel | undefined;
  /** The address of the open page and whether the window has focus and is visible. */
  pathname: string;
  windowActive: boolean;
  /** The chat's own messages path, without a jump target. */
  chatPath: string | null;
}

export type ChatAlertVerdict =
  | "alert"
  | "manual-dnd"
  | "desktop-off"
  | "schedule"
  | "level-none"
  | "level-mentions"
  | "chat-open"
  | "other-device"
  | "escalated";

function threadParticipant(event: ChatMessageEvent, userId: number): boolean {
  if (!event.isReply) return false;
  return event.threadParticipants.includes(userId) || (event.parentAuthorId !== "" && event.parentAuthorId === String(userId));
}

function addressed(event: ChatMessageEvent, state: ChatAlertState, broadcast: boolean): boolean {
  if (threadParticipant(event, state.userId)) return true;
  if (event.mentionedIds.includes(String(state.userId))) return true;
  return mentionsUser(event.text, state.userId, state.userName, broadcast);
}

/** Whether another person's chat message alerts this user, and if not, the first rule that holds it back. */
export function decideChatAlert(event: ChatMessageEvent, state: ChatAlertState): ChatAlertVerdict {
  if (state.manualDnd) return "manual-dnd";
  if (state.deliverDesktop === false) return "desktop-off";
  if (state.scheduleOpen) return "schedule";
  const level = event.level ?? state.cachedLevel ?? "all";
  if (level === "none" && !addressed(event, state, false)) return "level-none";
  if (level === "mentions" && !addressed(event, state, true)) return "level-mentions";
  if (state.chatPath !== null && state.pathname === state.chatPath && state.windowActive) return "chat-open";
  if (event.activeOnMobile && !state.windowActive) return "other-device";
  if (state.escalated) return "escalated";
  return "alert";
}

const PREVIEW_LIMIT = 100;

export interface ChatTextsInput {
  kind: string | undefined;
  chatName: string | undefined;
  author: string;
  preview: string;
  companyLabel: string | undefined;
}

/** The title and body of a chat alert. */
export function chatAlertTexts({ kind, chatName, author, preview, companyLabel }: ChatTextsInput): { title: string; body: string } {
  let title: string;
  if (kind === "direct" || kind === "connect") title = author;
  else if (!chatName) title = i18n.t("notifications.new_chat_message", "Nova mensagem 🚀");
  else if (kind === "channel") title = `# ${chatName}`;
  else if (kind === "environment") title = `${i18n.t("notifications.origin_environment", "Ambiente")} · ${chatName}`;
  else if (kind === "enterprise") title = `${i18n.t("notifications.origin_enterprise", "Empresa")} · ${chatName}`;
  else title = chatName;
  if (companyLabel && companyLabel !== title) title = `${title} · ${companyLabel}`;
  const body = kind === "direct" || kind === "connect" ? preview : `${author}: ${preview}`;
  return { title, body };
}

/** The preview of a pushed message: its text cut to 100 characters, else the file line. */
export function messagePreview(event: ChatMessageEvent): string {
  const chars = Array.from(event.text);
  if (chars.length === 0) return i18n.t("notifications.sent_a_file", "📎 Enviou um arquivo");
  return chars.length > PREVIEW_LIMIT ? `${chars.slice(0, PREVIEW_LIMIT).join("")}…` : event.text;
}
