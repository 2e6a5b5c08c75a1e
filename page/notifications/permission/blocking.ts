import type { PermissionState } from "./permission";

/** What may keep alerts from reaching this user. */
export interface BlockingConditions {
  permission: PermissionState;
  deliverDesktop: boolean;
  whatsappLeads: boolean;
  manualDnd: boolean;
  scheduleOpen: boolean;
}

export type HintKey = "os_denied_hint" | "os_default_hint" | "desktop_disabled_hint" | "dnd_manual_hint" | "dnd_scheduled_hint";

/** The title-bar indicator's hints, in the order they are listed. */
export function blockingHints(c: BlockingConditions): HintKey[] {
  const hints: HintKey[] = [];
  if (c.permission === "denied") hints.push("os_denied_hint");
  if (c.permission === "default") hints.push("os_default_hint");
  if (!c.deliverDesktop) hints.push("desktop_disabled_hint");
  if (c.manualDnd) hints.push("dnd_manual_hint");
  if (c.scheduleOpen) hints.push("dnd_scheduled_hint");
  return hints;
}

export type DiagnosticKey = "permission" | "desktop" | "whatsapp_leads" | "dnd_sched" | "dnd_manual";

/** The diagnostics card's items, in their order; an unknown or unsupported permission is not an item. */
export function diagnosticItems(c: BlockingConditions): DiagnosticKey[] {
  const items: DiagnosticKey[] = [];
  if (c.permission === "denied" || c.permission === "default") items.push("permission");
  if (!c.deliverDesktop) items.push("desktop");
  if (!c.whatsappLeads) items.push("whatsapp_leads");
  if (c.scheduleOpen) items.push("dnd_sched");
  if (c.manualDnd) items.push("dnd_manual");
  return items;
}

/** The system page that holds the notification settings. */
export function systemNotificationSettingsUrl(userAgent: string): string {
  return /Mac|iPhone|iPad/i.test(userAgent) ? "x-apple.systempreferences:com.apple.preference.notifications" : "ms-settings:notifications";
}
