import { settings } from "../../core/config";
import { safeMediaSrc } from "../../core/links";

const SERVICE_ORIGIN = new URL(settings.apiBaseUrl).origin;

/**
 * Where a message's file may be shown from: the service's own file addresses,
 * and the page's object URLs for the user's own messages still being sent.
 */
export function serviceFileSrc(url: unknown, ownPending = false): string | null {
  const checked = safeMediaSrc(url);
  if (!checked) return null;
  if (checked.startsWith("blob:")) return ownPending ? checked : null;
  if (checked.startsWith("data:")) return null;
  try {
    return new URL(checked, window.location.href).origin === SERVICE_ORIGIN ? checked : null;
  } catch {
    return null;
  }
}
