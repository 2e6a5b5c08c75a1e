import { useEffect, useMemo, useRef } from "react";
import { useLocation } from "react-router";
import { useAuth } from "../auth";
import { settings } from "../core/config";
import { isDesktop } from "../desktop-bridge";
import { useSupportCompany } from "./model/support-company";
import { buildSupportWidgetContext } from "./model/support-context";
import { mountSupportWidget, type WidgetMount } from "./model/widget-mount";

/** The staff back office, whose token the chat must never share a document with. */
export const isStaffPath = (pathname: string) => pathname === "/admin" || pathname.startsWith("/admin/");

/**
 * The outside support chat, loaded once for the page's life when it is
 * configured (host and script hash), never in the staff back office; its
 * context follows the session and the current company. A script that fails
 * to load changes nothing.
 */
export function useSupportWidget(): void {
  const { user, role, isAuthenticated } = useAuth();
  const company = useSupportCompany();
  const { pathname } = useLocation();
  const inShell = isDesktop();
  const context = useMemo(
    () => buildSupportWidgetContext({ signedIn: isAuthenticated && user !== null, user, sessionRole: role, company, desktop: inShell }),
    [isAuthenticated, user, role, company, inShell],
  );
  const latest = useRef(context);
  const mount = useRef<WidgetMount | null>(null);
  const staff = isStaffPath(pathname);

  useEffect(() => {
    latest.current = context;
    mount.current?.update(context);
  }, [context]);

  useEffect(() => {
    const widget = settings.supportWidget;
    if (widget.host === "" || widget.integrity === "") return;
    if (!staff) {
      mount.current ??= mountSupportWidget(widget, inShell, latest.current);
      return;
    }
    if (!mount.current) return;
    // a script cannot be taken out of a document: the staff area gets a fresh one
    if (!inShell) window.location.reload();
    mount.current.remove();
    mount.current = null;
  }, [staff, inShell]);


  useEffect(
    () => () => {
      mount.current?.remove();
      mount.current = null;
    },
    [],
  );
}
