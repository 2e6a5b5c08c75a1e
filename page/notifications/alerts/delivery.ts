import { dispatchWindowEvent } from "../../core/events";
import {
  invokeShell,
  isDesktop,
  notificationPermissionStatus,
  playNotificationSound as playShellSound,
  removeDeliveredNotifications,
  requestNativeNotificationPermission,
  sendChatNotification,
  type ChatNotificationRequest,
} from "../../desktop-bridge";
import { navigateTo } from "../../core/links";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";

const SOUND_URL = "/SFX/notification.wav";

/** What an alert points back to, so it can be closed when read elsewhere. */
export interface DeliveredIds {
  notificationId?: string | number | null;
  cardId?: string | number | null;
  companyId?: string | number | null;
}

type Delivered =
  | { route: "native"; identifier: string; cardId: string | null; companyId: string | null }
  | { route: "service"; identifier: number; cardId: string | null; companyId: string | null }
  | { route: "browser"; notification: Notification; cardId: string | null; companyId: string | null };

const delivered = new Map<string, Delivered>();
const textOrNull = (value: unknown) => (value === null || value === undefined || value === "" ? null : String(value));

function register(ids: DeliveredIds | undefined, entry: Omit<Delivered, "cardId" | "companyId"> & Partial<Delivered>) {
  const id = textOrNull(ids?.notificationId);
  if (id === null) return;
  delivered.set(id, { ...entry, cardId: textOrNull(ids?.cardId), companyId: textOrNull(ids?.companyId) } as Delivered);
}

function close(id: string): void {
  const entry = delivered.get(id);
  if (!entry) return;
  delivered.delete(id);
  if (entry.route === "browser") entry.notification.close();
  else if (entry.route === "native") void removeDeliveredNotifications(entry.identifier);
  else void invokeShell("plugin:notification|remove_active", { notifications: [{ id: entry.identifier }] }).catch(() => undefined);
}

export const closeDeliveredNotification = (id: string | number) => close(String(id));
export function closeDeliveredForCard(cardId: string | number): void {
  for (const [id, entry] of [...delivered]) if (entry.cardId === String(cardId)) close(id);
}
export function closeDeliveredForCompany(companyId: string | number): void {
  for (const [id, entry] of [...delivered]) if (entry.companyId === String(companyId)) close(id);
}
/** What this tab has shown and not yet closed (tests look at it). */
export const deliveredNotificationIds = () => [...delivered.keys()];

function alertIdentifier(ids: DeliveredIds | undefined): string {
  const id = textOrNull(ids?.notificationId);
  if (id !== null) return `notif:${id}`;
  return `vorn-${Date.now()}-${Math.random().toString(36).slice(2, 8).padEnd(6, "0")}`;
}

let nativePermissionGranted = false;

async function nativePermission(): Promise<boolean> {
  if (nativePermissionGranted) return true;
  const answer = await notificationPermissionStatus();
  if (answer === "granted") nativePermissionGranted = true;
  else if (answer === "denied") return false;
  else {
    const granted = await invokeShell<boolean>("plugin:notification|is_permission_granted").catch(() => false);
    if (granted) nativePermissionGranted = true;
    else {
      const asked = (await requestNativeNotificationPermission()) ? "granted" : await invokeShell<string>("plugin:notification|request_permission").catch(() => "denied");
      nativePermissionGranted = asked === "granted";
      dispatchWindowEvent("vorn:notification-permission-changed");
    }
  }
  return nativePermissionGranted;
}

async function throughNotificationService(title: string, body: string, ids: DeliveredIds | undefined): Promise<void> {
  const numeric = Number(ids?.notificationId);
  const hasNumber = textOrNull(ids?.notificationId) !== null && Number.isFinite(numeric);
  await invokeShell("plugin:notification|notify", { options: { title, body, ...(hasNumber ? { id: numeric } : {}) } });
  if (hasNumber) register(ids, { route: "service", identifier: numeric });
}

function browserNotification(title: string, body: string, route: string | undefined, ids: DeliveredIds | undefined): void {
  try {
    const shown = new Notification(title, { body, icon: "/favicon.ico" });
    if (route) {
      shown.onclick = () => {
        window.focus();
        navigateFromNotification(route);
      };
    }
    if (textOrNull(ids?.notificationId) !== null) {
      register(ids, { route: "browser", notification: shown });
      shown.onclose = () => delivered.delete(String(ids?.notificationId));
    }
  } catch (error) {
    console.error("[Browser Notification] Falha ao criar a notificação:", error);
  }
}

/** A desktop notification: the shell's own, else its notification service; the browser's on the web. */
export async function sendDesktopNotification(title: string, body: string, route?: string | null, threadId?: string | number | null, ids?: DeliveredIds): Promise<void> {
  if (isDesktop()) {
    try {
      if (!(await nativePermission())) {
        console.warn("[Notification] Permissão negada pelo sistema.");
        return;
      }
      const identifier = alertIdentifier(ids);
      const request: ChatNotificationRequest = { title, body, route: route ?? "", identifier, threadId: textOrNull(threadId) ?? "" };
      if (await sendChatNotification(request)) {
        register(ids, { route: "native", identifier });
        return;
      }
      await throughNotificationService(title, body, ids);
    } catch (error) {
      console.error("[Notification] Falha ao enviar notificação:", error);
      await throughNotificationService(title, body, ids).catch(() => undefined);
    }
    return;
  }
  if (typeof Notification === "undefined") {
    console.warn("[Browser Notification] API de notificação não disponível (talvez site em HTTP/inseguro).");
    return;
  }
  const permission = Notification.permission;
  if (permission === "granted") browserNotification(title, body, route ?? undefined, ids);
  else if (permission === "default") {
    toast.info(i18n.t("notifications.enable_prompt", "Ative as notificações para não perder avisos"), {
      id: "notification-permission-request",
      duration: 10_000,
      action: {
        label: i18n.t("notifications.enable", "Ativar"),
        onClick: () => {
          void Notification.requestPermission().then((answer) => {
            if (answer === "granted") new Notification(title, { body, icon: "/favicon.ico" });
            dispatchWindowEvent("vorn:notification-permission-changed");
          });
        },
      },
    });
  } else console.warn("[Notification] Permissão negada. Status atual:", permission);
}

let sound: HTMLAudioElement | null = null;

/** The page's sound element, made once a user is signed in. */
export function prepareNotificationSound(): void {
  if (sound || typeof Audio === "undefined") return;
  sound = new Audio(SOUND_URL);
  sound.preload = "auto";
  sound.volume = 0.7;
}

function playPageSound(): void {
  prepareNotificationSound();
  if (!sound) return;
  try {
    sound.currentTime = 0;
    void sound.play()?.catch(() => undefined);
  } catch {
    // a browser that blocks playback stays silent
  }
}

export async function playNotificationSound(): Promise<void> {
  if (isDesktop() && (await playShellSound().catch(() => false))) return;
  playPageSound();
}

/** Asks the taskbar for attention while the window is in the background; never on the web. */
export function requestWindowAttention(): void {
  if (!isDesktop() || (document.hasFocus() && document.visibilityState === "visible")) return;
  void invokeShell("plugin:window|request_user_attention", { label: "main", value: 2 }).catch(() => undefined);
}

/** Sound, attention, then the desktop notification. */
export async function raiseAlert(title: string, body: string, route?: string | null, threadId?: string | number | null, ids?: DeliveredIds): Promise<void> {
  void playNotificationSound();
  requestWindowAttention();
  await sendDesktopNotification(title, body, route, threadId, ids);
}

export function navigateFromNotification(route: string): void {
  dispatchWindowEvent("vorn:close-task-details");
  navigateTo(route);
}
