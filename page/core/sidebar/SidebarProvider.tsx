import { useCallback, useEffect, useMemo, useState, type ComponentProps, type CSSProperties } from "react";
import { cn, TooltipProvider } from "../ui";
import { SidebarContext, type SidebarContextValue } from "./sidebar-context";
import { initialSidebarOpen, isSidebarShortcut, rememberSidebarOpen, SIDEBAR_WIDTH, SIDEBAR_WIDTH_ICON } from "./sidebar-state";
import { useIsMobile } from "./use-is-mobile";

export interface SidebarProviderProps extends ComponentProps<"div"> {
  defaultOpen?: boolean;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
}

/** Holds the sidebar's open state, remembers it across loads and toggles it with Ctrl/Cmd+B. */
export function SidebarProvider({ defaultOpen = true, open: openProp, onOpenChange, className, style, children, ...props }: SidebarProviderProps) {
  const isMobile = useIsMobile();
  const [openMobile, setOpenMobile] = useState(false);
  const [held, setHeld] = useState(() => initialSidebarOpen(defaultOpen));
  const open = openProp ?? held;
  // told by the sidebar rather than found by a `:has()` rule: that rule on the frame is checked again on
  // every change anywhere in the page below it
  const [insets, setInsets] = useState(0);
  const showInset = useCallback(() => {
    setInsets((n) => n + 1);
    return () => setInsets((n) => n - 1);
  }, []);

  const setOpen = useCallback(
    (value: boolean | ((current: boolean) => boolean)) => {
      const next = typeof value === "function" ? value(open) : value;
      if (onOpenChange) onOpenChange(next);
      else setHeld(next);
      rememberSidebarOpen(next);
    },
    [open, onOpenChange],
  );

  const toggleSidebar = useCallback(() => {
    if (isMobile) setOpenMobile((current) => !current);
    else setOpen(!open);
  }, [isMobile, open, setOpen]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!isSidebarShortcut(event)) return;
      event.preventDefault();
      toggleSidebar();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [toggleSidebar]);

  const value = useMemo<SidebarContextValue>(
    () => ({ state: open ? "expanded" : "collapsed", open, setOpen, isMobile, openMobile, setOpenMobile, toggleSidebar, showInset }),
    [open, setOpen, isMobile, openMobile, toggleSidebar, showInset],
  );

  return (
    <SidebarContext.Provider value={value}>
      <TooltipProvider delayDuration={0}>
        <div
          data-slot="sidebar-wrapper"
          style={{ "--sidebar-width": SIDEBAR_WIDTH, "--sidebar-width-icon": SIDEBAR_WIDTH_ICON, ...style } as CSSProperties}
          className={cn("group/sidebar-wrapper flex min-h-svh w-full", insets > 0 ? "bg-sidebar" : "bg-(--bar-color)", className)}
          {...props}
        >
          {children}
        </div>
      </TooltipProvider>
    </SidebarContext.Provider>
  );
}
