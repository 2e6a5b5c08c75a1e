import { dispatchWindowEvent } from "../../core/events";
import { invokeShell, isDesktop, notificationPermissionStatus, requestNativeNotificationPermission } from "../../desktop-bridge";

export type PermissionState = "granted" | "denied" | "default" | "unsupported" | "unknown";

/** Dispatched after every permission request the page makes; listeners read the state again. */
export const PERMISSION_CHANGED_EVENT = "vorn:notification-permission-changed";

const KNOWN: ReadonlySet<string> = new Set(["granted", "denied", "default", "unsupported", "unknown"]);
const asState = (answer: string): PermissionState => (KNOWN.has(answer) ? (answer as PermissionState) : "unknown");
const hasBrowserNotifications = () => typeof window !== "undefined" && "Notification" in window && typeof window.Notification === "function";

async function serviceGranted(): Promise<PermissionState> {
  try {
    return (await invokeShell<boolean>("plugin:notification|is_permission_granted")) === true ? "granted" : "default";
  } catch {
    return "unknown";
  }
}

/** The permission as the shell (or the browser) sees it; a failed question reads "unknown". */
export async function getNotificationPermission(): Promise<PermissionState> {
  if (isDesktop()) {
    const answer = await notificationPermissionStatus();
    return answer === "unsupported" ? serviceGranted() : asState(answer);
  }
  if (!hasBrowserNotifications()) return "unsupported";
  return asState(window.Notification.permission);
}

async function requestThroughService(): Promise<void> {
  await invokeShell("plugin:notification|request_permission").catch(() => undefined);
}

/** Asks for permission; never rejects, and always announces that the state may have changed. */
export async function requestNotificationPermission(): Promise<void> {
  try {
    if (isDesktop()) {
      const status = await notificationPermissionStatus();
      if (status === "unsupported" || status === "unknown") await requestThroughService();
      else if (status !== "denied" && !(await requestNativeNotificationPermission())) await requestThroughService();
    } else if (hasBrowserNotifications()) {
      await window.Notification.requestPermission();
    }
  } catch {
    // a refused or broken request only means the state is read again
  } finally {
    dispatchWindowEvent(PERMISSION_CHANGED_EVENT);
  }
}

/** The first request after sign-in; the shell asks its notification service, a browser only when never asked. */
export async function requestPermissionAtStart(): Promise<void> {
  if (isDesktop()) {
    try {
      const granted = await invokeShell<boolean>("plugin:notification|is_permission_granted");
      if (granted !== true) await invokeShell("plugin:notification|request_permission");
    } catch (error) {
      console.error("[Notification] Erro ao solicitar permissão:", error);
    }
  } else if (hasBrowserNotifications() && window.Notification.permission === "default") {
    try {
      await window.Notification.requestPermission();
    } catch (error) {
      console.error("[Browser Notification] Erro ao solicitar permissão no mount:", error);
    }
  }
  dispatchWindowEvent(PERMISSION_CHANGED_EVENT);
}
