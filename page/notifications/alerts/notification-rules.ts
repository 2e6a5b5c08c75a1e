import { sanitizeInternalPath } from "../../core/links";
import type { NotificationPreferences } from "../preferences/preference-records";
import { isInDndSchedule } from "../preferences/dnd-schedule";

/** The common terms every alert rule reads. */
export interface AlertConditions {
  manualDnd: boolean;
  preferences: NotificationPreferences | undefined;
  escalated: boolean;
  now?: Date;
}

export const scheduleOpen = (c: AlertConditions) => (c.preferences ? isInDndSchedule(c.preferences.dnd, c.now) : false);
export const silenced = (c: AlertConditions) => c.manualDnd || scheduleOpen(c);
export const desktopOff = (c: AlertConditions) => c.preferences?.deliver_desktop === false;

/** A pushed route made absolute for a company; routes from payloads pass the same-site check or are dropped. */
export function companyRoute(route: string | null | undefined, companyUuid: string | null | undefined): string | null {
  if (!route) return null;
  const absolute = route.startsWith("/c/") ? route : companyUuid ? `/c/${companyUuid}${route.startsWith("/") ? "" : "/"}${route}` : null;
  return sanitizeInternalPath(absolute);
}
