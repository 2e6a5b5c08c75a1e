import { onWindowEvent } from "../../core/events";
import { useQueryClient } from "@tanstack/react-query";
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, type ReactNode } from "react";
import { useAuth, type User } from "../../auth";
import { useEnterpriseContext, useUserEnterprises, type CompanyPivot } from "../../companies";
import { sanitizeInternalPath } from "../../core/links";
import { useCompanyUserChannel, useSessionChannel, useUserChannel, type PushHandlerMap } from "../../core/push";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import { bringWindowForward, isDesktop, listenShell } from "../../desktop-bridge";
import { invalidateNotificationsSoon } from "../inbox/notification-cache";
import { useNotificationReadSync } from "../inbox/read-sync";
import { notificationClass, notificationSchemas, type NotificationRecord } from "../inbox/records";
import { notificationBody, notificationTitle, whatsappLeadTitle, whatsappRoute } from "../inbox/texts";
import { applyManualDndOverride } from "../preferences/manual-dnd";
import { cachedNotificationPreferences, useNotificationPreferences } from "../preferences/preferences-api";
import { requestPermissionAtStart } from "../permission/permission";
import { usePresenceHeartbeat } from "../presence/usePresenceHeartbeat";
import { alertKey, EventIdMemory, recentAlerts } from "./alert-memory";
import { chatAlertTexts } from "./chat-alert";
import {
  closeDeliveredForCard,
  closeDeliveredForCompany,
  closeDeliveredNotification,
  navigateFromNotification,
  playNotificationSound,
  prepareNotificationSound,
  raiseAlert,
  requestWindowAttention,
  sendDesktopNotification,
} from "./delivery";
import { followLeaderTab, isLeaderTab } from "./leader-tab";
import { companyRoute, desktopOff, silenced, type AlertConditions } from "./notification-rules";
import { showReminderToast } from "./ReminderToast";

export interface NotificationContextValue {
  sendTestNotification: () => Promise<void>;
}

const NotificationContext = createContext<NotificationContextValue | null>(null);

export function useNotificationContext(): NotificationContextValue {
  const value = useContext(NotificationContext);
  if (!value) throw new Error("useNotificationContext must be used within a NotificationProvider");
  return value;
}

const record = (value: unknown): Record<string, unknown> | null =>
  value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
const text = (value: unknown) => (typeof value === "string" && value !== "" ? value : undefined);
const idText = (value: unknown) => (value === null || value === undefined || value === "" ? "" : String(value));
const CONNECT_KINDS: Record<string, string> = { connection: "connect", connect: "connect", direct: "direct", channel: "channel", environment: "environment", enterprise: "enterprise" };

function companyOf(list: CompanyPivot[] | undefined, id: unknown) {
  const wanted = idText(id);
  if (wanted === "") return undefined;
  return list?.find((entry) => String(entry.enterprise.id) === wanted || String(entry.enterprise_id) === wanted)?.enterprise;
}

/** Turns the user's push events into alerts, keeps the inbox current and runs presence for this tab. */
export function NotificationProvider({ children }: { children: ReactNode }) {
  const queryClient = useQueryClient();
  const { user, userSession, notifEscalationEnabled, updateUserContext, refreshCurrentUser } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const companies = useUserEnterprises().data;
  // keeps the preferences fetched and current; the alerts read them from the cache as each push comes
  useNotificationPreferences();
  const userId = user?.id;
  const companyId = enterprise?.id;
  const signedIn = userId !== undefined;
  const records = useRef(new EventIdMemory(50));
  const latest = useRef({ user, enterprise, companies, escalated: notifEscalationEnabled });
  useEffect(() => {
    latest.current = { user, enterprise, companies, escalated: notifEscalationEnabled };
  });

  const conditions = (): AlertConditions => ({
    manualDnd: latest.current.user?.dnd === true,
    // read from the cache at the push: the answer fetched on a reload may not have been drawn yet, and
    // the rendered copy would still be the stored one from before (a schedule just turned on missed)
    preferences: latest.current.enterprise ? cachedNotificationPreferences(queryClient) : undefined,
    escalated: latest.current.escalated,
  });
  const soon = useCallback(() => invalidateNotificationsSoon(queryClient), [queryClient]);

  // the heartbeat's answers are applied as the presence push is, by the handler below
  const onPresenceRef = useRef<(presence: unknown) => void>(() => undefined);
  usePresenceHeartbeat(
    signedIn,
    () => void refreshCurrentUser().catch(() => undefined),
    (presence) => onPresenceRef.current(presence),
  );
  useNotificationReadSync();

  useEffect(() => {
    if (!signedIn) return;
    prepareNotificationSound();
    return followLeaderTab();
  }, [signedIn]);

  // once per signed-in user: the shell's notification service asks, a browser only when never asked
  useEffect(() => {
    if (userId !== undefined) void requestPermissionAtStart();
  }, [userId]);

  useEffect(() => onWindowEvent("vorn:ws-reconnected", soon), [soon]);

  // A click on a shell notification brings the window forward and opens its route.
  useEffect(() => {
    if (!signedIn || !isDesktop()) return;
    let release: (() => void) | undefined;
    let active = true;
    listenShell<string>("chat-notification-clicked", (route) => {
      if (!route) return;
      void bringWindowForward().catch((error: unknown) => console.error("[ChatNotif] Erro ao focar janela:", error));
      const safe = sanitizeInternalPath(route);
      if (safe) navigateFromNotification(safe);
    }).then(
      (unlisten) => {
        if (active) release = unlisten;
        else unlisten();
      },
      (error: unknown) => console.error("[ChatNotif] Erro ao registrar listener:", error),
    );
    return () => {
      active = false;
      release?.();
    };
  }, [signedIn]);

  const onRecord = (payload: unknown) => {
    const parsed = notificationSchemas().notificationRecordSchema.safeParse(record(payload)?.data ?? payload);
    if (!parsed.success) return;
    handleRecord(parsed.data);
  };

  const handleRecord = (n: NotificationRecord) => {
    const kind = notificationClass(n);
    const key = kind === "whatsapp_lead" ? `${n.id}:${idText(n.context?.message_id) || idText(n.updated_at)}` : String(n.id);
    if (records.current.seen(key)) return;
    const c = conditions();
    const current = latest.current.enterprise;
    const ownCompany = n.enterprise_id === null || n.enterprise_id === undefined || !current || String(n.enterprise_id) === String(current.id);
    const company = companyOf(latest.current.companies, n.enterprise_id);
    const companyUuid = company?.uuid ?? (ownCompany ? current?.uuid : undefined);
    const ids = { notificationId: n.id, cardId: n.card_id, companyId: n.enterprise_id };
    if (kind === "whatsapp_lead") {
      if (n.card_id === null || n.card_id === undefined) return;
      soon();
      if (c.preferences?.notify_whatsapp_leads === false || silenced(c)) return;
      if (c.escalated) return;
      void playNotificationSound();
      requestWindowAttention();
      if (desktopOff(c)) return;
      const title = ownCompany || !company?.name ? whatsappLeadTitle(n) : `${whatsappLeadTitle(n)} · ${company.name}`;
      const route = whatsappRoute(companyUuid, n.card_id, { environmentId: n.environment_id, contactId: n.context?.contact_id, messageId: n.context?.message_id });
      void sendDesktopNotification(title, notificationBody(n), route, null, ids);
      return;
    }
    if (kind === "chat_only" || kind === "mention") {
      soon();
      if (kind === "mention" && !c.manualDnd && !desktopOff(c) && !silenced(c) && !c.escalated) {
        void raiseAlert(notificationTitle(n), notificationBody(n), companyRoute(n.context?.route, companyUuid), null, ids);
      }
      return;
    }
    if (!ownCompany) return;
    soon();
    if (!silenced(c)) toast.info(notificationTitle(n), { description: notificationBody(n) });
  };

  const onInvite = (payload: unknown) => {
    const data = record(record(payload)?.data) ?? record(payload);
    const me = latest.current.user;
    if (!data || !me) return;
    const key = ["invites", me.id];
    const inviteId = idText(data.invite_uuid ?? data.uuid);
    const cached = queryClient.getQueryData<unknown[]>(key);
    if (inviteId !== "" && cached?.some((entry) => idText(record(entry)?.invite_uuid ?? record(entry)?.uuid) === inviteId)) return;
    queryClient.setQueryData<unknown[]>(key, (list) => [{ ...data, message: "Success" }, ...(list ?? [])]);
    const title = i18n.t("notifications.enterprise_invite.title", "Novo convite de empresa");
    const body = i18n.t("notifications.enterprise_invite.message", {
      defaultValue: "Você foi convidado para o espaço de trabalho {{name}}",
      name: text(data.enterprise_name) ?? i18n.t("notifications.fallback_enterprise", "Empresa"),
      sender: text(data.sender_name) ?? i18n.t("notifications.fallback_someone", "Alguém"),
    });
    const c = conditions();
    if (silenced(c)) return;
    toast.info(title, { description: body, action: { label: i18n.t("notifications.view_invites", "Ver convites"), onClick: () => navigateFromNotification("/manage-enterprises") } });
    if (c.escalated) return;
    void playNotificationSound();
    requestWindowAttention();
    if (!desktopOff(c)) void sendDesktopNotification(title, body, "/manage-enterprises");
  };

  const onPush = (payload: unknown) => {
    if (!isLeaderTab()) return;
    const p = record(payload);
    if (!p) return;
    const data = record(p.data) ?? {};
    const route = sanitizeInternalPath(text(p.route));
    if (recentAlerts.recent(alertKey(text(p.route) ?? null, data.message_id))) return;
    const kind = CONNECT_KINDS[(text(data.chat_type) ?? "").toLowerCase()];
    let title = text(p.title) ?? "";
    let body = text(p.body) ?? "";
    if (data.type === "chat_message" && kind) {
      const company = companyOf(latest.current.companies, data.enterprise_id ?? p.enterprise_id);
      const label = company?.name ?? latest.current.companies?.find((e) => e.enterprise.uuid === data.enterprise_uuid)?.enterprise.name;
      ({ title, body } = chatAlertTexts({
        kind,
        chatName: text(data.chat_name),
        author: text(data.sender_name) ?? i18n.t("notifications.fallback_user", "Usuário"),
        preview: text(data.body) ?? body,
        companyLabel: label,
      }));
    }
    const coalesced = Number(p.coalesced_count);
    if (coalesced > 1) title = `${title} (+${coalesced})`;
    const notificationId = data.notification_id;
    void raiseAlert(title, body, route, null, notificationId === undefined || notificationId === null ? undefined : { notificationId: idText(notificationId), companyId: idText(p.enterprise_id) || null });
  };

  const onRead = (payload: unknown) => {
    const data = record(payload) ?? {};
    soon();
    if (idText(data.notification_id) !== "") closeDeliveredNotification(idText(data.notification_id));
    if (idText(data.card_id) !== "") closeDeliveredForCard(idText(data.card_id));
  };
  const onReadAll = (payload: unknown) => {
    soon();
    const company = idText(record(payload)?.enterprise_id);
    if (company !== "") closeDeliveredForCompany(company);
  };

  const onPresence = (payload: unknown) => {
    const data = record(payload);
    const me = latest.current.user;
    if (!data || !me) return;
    const next: User = { ...me };
    if (typeof data.status === "string") next.status = data.status;
    if (data.away_type === null || typeof data.away_type === "string") next.away_type = data.away_type;
    if (typeof data.dnd === "boolean") next.dnd = applyManualDndOverride(data.dnd);
    updateUserContext(next);
  };
  useEffect(() => {
    onPresenceRef.current = onPresence;
  });

  const companyUserHandlers = { "notification.received": onRecord } as unknown as PushHandlerMap;
  const userHandlers = {
    "notification.received": onRecord,
    "user.invite.received": onInvite,
    "notification.read": onRead,
    "notification.read_all": onReadAll,
    "presence.updated": onPresence,
  } as unknown as PushHandlerMap;
  const sessionHandlers = {
    "notification.push": onPush,
    "notification.reminder": () => showReminderToast(latest.current.enterprise?.uuid),
  } as unknown as PushHandlerMap;
  useCompanyUserChannel(companyId, userId, companyUserHandlers);
  useUserChannel(userId, userHandlers);
  useSessionChannel(userId, userSession, sessionHandlers);

  const value = useMemo<NotificationContextValue>(
    () => ({
      sendTestNotification: () =>
        raiseAlert(i18n.t("notif_diag.test_title", "Notificação de teste"), i18n.t("notif_diag.test_body", "Se você viu isto, suas notificações estão funcionando! 🎉")),
    }),
    [],
  );
  return <NotificationContext.Provider value={value}>{children}</NotificationContext.Provider>;
}
