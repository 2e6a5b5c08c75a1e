import { Suspense, useEffect, useState, type CSSProperties } from "react";
import { Outlet, useLocation } from "react-router";
import { useAuth } from "../auth";
import { CompanyLoadingSkeleton, useEnterpriseContext } from "../companies";
import { useTitleBarBridge } from "../desktop-bridge";
import { DeferredPart } from "../core/boot/DeferredPart";
import { SidebarInset, SidebarProvider, useSidebar } from "../core/sidebar";
import { AppSidebar } from "./AppSidebar";
import { useFirstIdle } from "../core/hooks";
import { DesktopAppBanner, InboxPanel, InboxPanelProvider, useInboxPanel } from "../notifications";
import { AppTopBar } from "./AppTopBar";
import { frameShortcutOf, runFrameAction } from "./frame-actions";
import { FrameDialogs } from "./frame-dialogs";
import { layoutNavKey, recordMainRoute } from "./nav-memory";
import { SidebarResizeHandle } from "./SidebarResizeHandle";
import { readSidebarWidth } from "./sidebar-width";

/** The frame's behaviour that needs the sidebar: shortcuts, the shell's title bar, the phone sheet. */
function FrameBehaviour() {
  const { pathname, search } = useLocation();
  const { toggleSidebar, setOpenMobile } = useSidebar();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  useTitleBarBridge(toggleSidebar);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const action = frameShortcutOf(event, window.location.pathname);
      if (action && runFrameAction(action)) event.preventDefault();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  useEffect(() => setOpenMobile(false), [pathname, search, setOpenMobile]);

  useEffect(() => {
    recordMainRoute(layoutNavKey(user?.id, enterprise?.id), pathname);
  }, [pathname, user?.id, enterprise?.id]);

  return null;
}

/** The inbox draws nothing until opened: its module loads once the first screen is in, or at the first opening. */
function InboxPanelHost() {
  const idle = useFirstIdle();
  const { isOpen } = useInboxPanel();
  if (!idle && !isOpen) return null;
  return (
    <DeferredPart>
      <InboxPanel />
    </DeferredPart>
  );
}

/** Every company screen's frame: the top bar, the resizable sidebar and the page in the inset. */
export default function SidebarLayout() {
  const [width, setWidth] = useState(readSidebarWidth);
  const [hovering, setHovering] = useState(false);

  return (
    <InboxPanelProvider>
      <SidebarProvider
        data-slot="sidebar-layout"
        className="min-h-0 flex-1 flex-col"
        style={{ "--sidebar-width": `${width}px` } as CSSProperties}
      >
        <FrameBehaviour />
        <FrameDialogs />
        <AppTopBar />
        <InboxPanelHost />
        <div className="flex min-h-0 flex-1">
          <AppSidebar onHoverChange={setHovering} />
          <SidebarInset className="min-w-0 overflow-hidden md:rounded-t-xl">
            <DesktopAppBanner />
            <div data-slot="sidebar-content" className="flex min-h-0 flex-1 flex-col overflow-y-auto">
              <Suspense fallback={<CompanyLoadingSkeleton />}>
                <Outlet />
              </Suspense>
            </div>
          </SidebarInset>
          <SidebarResizeHandle width={width} onWidth={setWidth} hovering={hovering} />
        </div>
      </SidebarProvider>
    </InboxPanelProvider>
  );
}
