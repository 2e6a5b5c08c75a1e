// The native commands with the page's reading of their answers: false (or
// nothing) means nothing was done natively and the caller uses its own
// alternative. In a browser every call answers that way without asking.
import { hasShellBridge } from "./desktop-bridge";
import { invokeNative, type ChatNotificationRequest } from "./native-commands";

/** The badge; failures are only logged. */
export async function setDockBadge(label: string | null): Promise<void> {
  if (!hasShellBridge()) return;
  await invokeNative("set_dock_badge", { label }).catch((error: unknown) => {
    console.warn("set_dock_badge failed:", error);
  });
}

/** True when the shell showed the notification; false asks for the notification service. */
export async function sendChatNotification(request: ChatNotificationRequest): Promise<boolean> {
  if (!hasShellBridge()) return false;
  try {
    return (await invokeNative("send_chat_notification", request)) === true;
  } catch (error) {
    console.warn("send_chat_notification failed:", error);
    return false;
  }
}

export async function removeDeliveredNotifications(identifier: string): Promise<void> {
  if (!hasShellBridge()) return;
  await invokeNative("remove_delivered_notifications", { identifiers: [identifier] }).catch(() => undefined);
}

/** True when the shell played the sound; false means the page plays its own. */
export async function playNotificationSound(): Promise<boolean> {
  if (!hasShellBridge()) return false;
  return (await invokeNative("play_notification_sound").catch(() => false)) === true;
}

/**
 * Seconds since the last user input; null when the shell cannot tell (a
 * negative answer, or no shell), so the page tracks activity itself.
 * A failed call rejects: the caller keeps its state until the next poll.
 */
export async function getIdleSeconds(): Promise<number | null> {
  if (!hasShellBridge()) return null;
  const seconds = await invokeNative("get_idle_seconds");
  return typeof seconds === "number" && seconds >= 0 ? seconds : null;
}

/** "granted", "denied", "unsupported" (or another text passed on); "unknown" on failure. */
export async function notificationPermissionStatus(): Promise<string> {
  if (!hasShellBridge()) return "unsupported";
  try {
    const answer = await invokeNative("notification_permission_status");
    return typeof answer === "string" ? answer : "unknown";
  } catch {
    return "unknown";
  }
}

/** Asks the system; false when the call failed, so the notification service asks instead. */
export async function requestNativeNotificationPermission(): Promise<boolean> {
  if (!hasShellBridge()) return false;
  try {
    await invokeNative("request_native_notification_permission");
    return true;
  } catch {
    return false;
  }
}
