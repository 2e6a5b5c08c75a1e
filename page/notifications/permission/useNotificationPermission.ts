import { useEffect, useState } from "react";
import { onWindowEvent } from "../../core/events";
import { getNotificationPermission, PERMISSION_CHANGED_EVENT, type PermissionState } from "./permission";

/**
 * The permission, read at mount and whenever it may have changed (and, with
 * `followFocus`, on focus and visibility changes). When reads overlap only the
 * latest answer is kept. Null until the first answer.
 */
export function useNotificationPermission(followFocus: boolean): PermissionState | null {
  const [state, setState] = useState<PermissionState | null>(null);
  useEffect(() => {
    let latest = 0;
    let active = true;
    const read = () => {
      const ticket = ++latest;
      void getNotificationPermission().then((next) => {
        if (active && ticket === latest) setState(next);
      });
    };
    read();
    const stops = [onWindowEvent(PERMISSION_CHANGED_EVENT, read)];
    if (followFocus) {
      window.addEventListener("focus", read);
      document.addEventListener("visibilitychange", read);
      stops.push(() => {
        window.removeEventListener("focus", read);
        document.removeEventListener("visibilitychange", read);
      });
    }
    return () => {
      active = false;
      for (const stop of stops) stop();
    };
  }, [followFocus]);
  return state;
}
