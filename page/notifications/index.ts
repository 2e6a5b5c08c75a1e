// The notification inbox, preferences and do-not-disturb, presence and the alerts of this tab.
import { lazyNamed, lazyPart } from "../core/boot/lazy-named";
import type { Feature } from "../core/boot/feature";
import { NotificationProvider } from "./alerts/NotificationProvider";
import { notificationRoutes } from "./routes";

export { NotificationProvider, useNotificationContext } from "./alerts/NotificationProvider";
export type { NotificationContextValue } from "./alerts/NotificationProvider";
export { useChatMessageAlerts } from "./alerts/useChatMessageAlerts";
export type { ChatAlertBindings, KnownChat } from "./alerts/useChatMessageAlerts";
export type { ChatMessageEvent } from "./alerts/chat-alert";
export {
  closeDeliveredForCard,
  closeDeliveredForCompany,
  closeDeliveredNotification,
  navigateFromNotification,
  playNotificationSound,
  requestWindowAttention,
  sendDesktopNotification,
} from "./alerts/delivery";
export { extractMentions, mentionsUser } from "./alerts/mentions";
export type { Mention } from "./alerts/mentions";
export { useAppBadge } from "./badge/useAppBadge";
export { useUnreadTitleBlink } from "./badge/useUnreadTitleBlink";
export { getNotificationPermission, requestNotificationPermission, PERMISSION_CHANGED_EVENT } from "./permission/permission";
export type { PermissionState } from "./permission/permission";
export { useNotificationPermission } from "./permission/useNotificationPermission";
// The frame's indicator and banner load with the signed-in frame, not with the entry.
export const NotificationBlockedIndicator = lazyPart(() => import("./permission/NotificationBlockedIndicator"), "NotificationBlockedIndicator");
export const DesktopAppBanner = lazyPart(() => import("./permission/DesktopAppBanner"), "DesktopAppBanner");
export { InboxPanelProvider } from "./inbox/InboxPanelProvider";
export { useInboxPanel } from "./inbox/inbox-panel-context";
export const InboxPanel = lazyPart(() => import("./inbox/InboxPanel"), "InboxPanel");
export { InboxBellButton } from "./inbox/InboxBellButton";
export { chatMessagePath, notificationBody, notificationTitle, whatsappLeadTitle, whatsappRoute } from "./inbox/texts";
export { notificationClass, isChatSide } from "./inbox/records";
export type { NotificationRecord, NotificationClass } from "./inbox/records";
export { notificationKeys, notificationService } from "./inbox/notification-api";
export { invalidateNotificationsSoon } from "./inbox/notification-cache";
export {
  useArchiveAllNotifications,
  useArchiveNotification,
  useNotificationsInfinite,
  useNotificationsPage,
  useUnarchiveAllNotifications,
  useUnarchiveNotification,
  useUnreadNotificationsCount,
  useVerifyAllNotifications,
  useVerifyNotification,
} from "./inbox/notification-queries";
export { isInDndSchedule } from "./preferences/dnd-schedule";
export { applyManualDndOverride, setManualDndOverride } from "./preferences/manual-dnd";
export {
  snoozeNotificationReminder,
  useChatNotificationLevel,
  useNotificationChannels,
  useNotificationPreferences,
  useUpdateNotificationPreferences,
} from "./preferences/preferences-api";
export type { DndSchedule, NotificationLevel, NotificationPreferences } from "./preferences/preference-records";
export { useDndToggle } from "./preferences/useDndToggle";
export { ownPresence, presenceOf } from "./presence/PresenceDot";
export { PresenceDot } from "./presence/PresenceDot";
export type { PresenceStatus } from "./presence/PresenceDot";

export { NotificationLevelBell } from "./preferences/NotificationLevelBell";
export const DndScheduledConfirmDialog = lazyPart(() => import("./preferences/DndScheduledConfirmDialog"), "DndScheduledConfirmDialog");

export const notificationsFeature: Feature = {
  name: "notifications",
  routes: notificationRoutes,
  // The profile's notifications tab loads with the profile screen.
  profileTabs: { notifications: lazyNamed(() => import("./preferences/NotificationSettingsTab"), "NotificationSettingsTab") },
  providers: [{ slot: "notifications", provider: NotificationProvider }],
};
