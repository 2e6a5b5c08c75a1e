import { useEffect, useMemo, useRef } from "react";
import { useLocation } from "react-router";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import { settings } from "../../core/config";
import { useAsRef } from "../../core/hooks/refs";
import { isDesktop } from "../../desktop-bridge";
import { buildSupportWidgetContext } from "./support-widget-context";
import { mountFrame, mountScript, type MountedWidget } from "./mount-widget";
import { reloadDocument } from "./reload-document";
import { widgetSource } from "./widget-source";

/** The staff back office keeps its own token in this origin's storage: no outside script there. */
export const isStaffPath = (path: string) => path === "/admin" || path.startsWith("/admin/");

/**
 * The outside support chat, loaded once for the page's life and handed the
 * signed-in user's identity, kept current as the session and the company
 * change. Inside the desktop shell it runs in a sandboxed frame, never in
 * the application's document.
 */
export function useSupportWidget(): void {
  const { user, role, isAuthenticated } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const { pathname } = useLocation();
  const staffArea = isStaffPath(pathname);
  const context = useMemo(
    () => buildSupportWidgetContext({ user, sessionRole: role, isAuthenticated, enterprise, desktop: isDesktop() }),
    [user, role, isAuthenticated, enterprise],
  );
  const latest = useAsRef(context);
  const widget = useRef<MountedWidget | null>(null);

  useEffect(() => {
    const mounted = widget.current;
    if (staffArea) {
      if (!mounted) return;
      // A script that runs (or may yet run) in this document could read the
      // staff token: the back office starts afresh without it. A framed
      // widget simply goes; a script that failed stays failed (no retry).
      if (mounted.mayRunInDocument()) {
        reloadDocument();
      } else if (mounted.framed) {
        mounted.remove();
        widget.current = null;
      }
      return;
    }
    if (mounted) return;
    const source = widgetSource(settings);
    if (!source) return;
    widget.current = isDesktop() ? mountFrame(source, latest.current) : mountScript(source, latest.current);
  }, [staffArea, latest]);

  useEffect(() => widget.current?.update(context), [context]);

  useEffect(
    () => () => {
      widget.current?.remove();
      widget.current = null;
    },
    [],
  );
}
