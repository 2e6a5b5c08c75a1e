import { useCallback, useEffect, useRef } from "react";
import { useLocation } from "react-router";
import { useAuth } from "../../auth";
import { useEnterpriseContext, useUserEnterprises } from "../../companies";
import { i18n } from "../../core/translations";
import { chatMessagePath } from "../inbox/texts";
import { useNotificationPreferences } from "../preferences/preferences-api";
import { alertKey, EventIdMemory, recentAlerts } from "./alert-memory";
import { chatAlertTexts, decideChatAlert, messagePreview, readChatMessageEvent, type AlertLevel, type ChatMessageEvent } from "./chat-alert";
import { raiseAlert } from "./delivery";
import { scheduleOpen } from "./notification-rules";

/** What the chat knows of a chat, for the texts and the level. */
export interface KnownChat {
  kind?: string;
  name?: string;
  notification_level?: AlertLevel;
}

export interface ChatAlertBindings {
  chatOf: (chatId: string) => KnownChat | undefined;
  /** Writes the pushed count, last message and level into the chat list. */
  updateChat: (event: ChatMessageEvent, companyUuid: string | undefined) => void;
  /** The user's own message sent from another device joins the open list. */
  appendOwnMessage: (event: ChatMessageEvent) => void;
}

const windowActive = () => document.hasFocus() && document.visibilityState === "visible";

/**
 * The handler of `chat.message.received`: keeps the chat list current and
 * alerts once per message, following the level, do-not-disturb and the open chat.
 */
export function useChatMessageAlerts(bindings: ChatAlertBindings): (payload: unknown) => void {
  const { user, notifEscalationEnabled } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const companies = useUserEnterprises().data;
  const preferences = useNotificationPreferences();
  const { pathname } = useLocation();
  const seen = useRef(new EventIdMemory(50));
  const latest = useRef({ user, enterprise, companies, preferences, pathname, bindings, escalated: notifEscalationEnabled });
  useEffect(() => {
    latest.current = { user, enterprise, companies, preferences, pathname, bindings, escalated: notifEscalationEnabled };
  });

  return useCallback((payload: unknown) => {
    const event = readChatMessageEvent(payload);
    const now = latest.current;
    if (!event || !now.user) return;
    if (event.messageId !== "" && seen.current.seen(event.messageId)) return;
    const byId = event.companyId ? now.companies?.find((e) => String(e.enterprise.id) === event.companyId || String(e.enterprise_id) === event.companyId)?.enterprise : undefined;
    const companyUuid = event.companyUuid ?? byId?.uuid ?? now.enterprise?.uuid;
    now.bindings.updateChat(event, companyUuid);
    if (event.authorId !== "" && event.authorId === String(now.user.id)) {
      now.bindings.appendOwnMessage(event);
      return;
    }
    const known = now.bindings.chatOf(event.chatId);
    const verdict = decideChatAlert(event, {
      userId: now.user.id,
      userName: now.user.name,
      manualDnd: now.user.dnd === true,
      deliverDesktop: now.preferences?.deliver_desktop,
      scheduleOpen: scheduleOpen({ manualDnd: false, preferences: now.preferences, escalated: false }),
      escalated: now.escalated,
      cachedLevel: known?.notification_level,
      pathname: now.pathname,
      windowActive: windowActive(),
      chatPath: chatMessagePath(companyUuid, event.chatId),
    });
    if (verdict !== "alert") return;
    const route = chatMessagePath(companyUuid, event.chatId, event.messageId || null);
    if (recentAlerts.recent(alertKey(route, event.messageId))) return;
    const kind = event.kind ?? known?.kind ?? (event.channel.startsWith("chat.direct.") ? "direct" : undefined);
    const chatName = event.chatName ?? known?.name;
    const otherCompany = companyUuid !== undefined && now.enterprise !== null && now.enterprise !== undefined && companyUuid !== now.enterprise.uuid;
    const companyLabel =
      kind === "connect"
        ? (event.authorCompany ?? chatName)
        : otherCompany
          ? (event.companyName ?? now.companies?.find((e) => e.enterprise.uuid === companyUuid)?.enterprise.name)
          : undefined;
    const { title, body } = chatAlertTexts({ kind, chatName, author: event.authorName ?? i18n.t("notifications.fallback_user", "Usuário"), preview: messagePreview(event), companyLabel });
    void raiseAlert(title, body, route, event.chatId);
  }, []);
}
