import { useCallback, useEffect, useMemo, useRef, useState, type ComponentProps, type CSSProperties } from "react";
import { cn, TooltipProvider } from "../ui";
import { SidebarContext, type SidebarContextValue } from "./sidebar-context";
import { initialSidebarOpen, isSidebarShortcut, rememberSidebarOpen, SIDEBAR_WIDTH, SIDEBAR_WIDTH_ICON } from "./sidebar-state";
import { useIsMobile } from "./use-is-mobile";

export interface SidebarProviderProps extends ComponentProps<"div"> {
  defaultOpen?: boolean;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
}

const INSET_MARK = "data-inset-sidebar";

/** Holds the sidebar's open state, remembers it across loads and toggles it with Ctrl/Cmd+B. */
export function SidebarProvider({ defaultOpen = true, open: openProp, onOpenChange, className, style, children, ...props }: SidebarProviderProps) {
  const isMobile = useIsMobile();
  const [openMobile, setOpenMobile] = useState(false);
  const [held, setHeld] = useState(() => initialSidebarOpen(defaultOpen));
  const open = openProp ?? held;
  // The frame takes the sidebar's colour while an inset sidebar is drawn beside the page: the sidebar marks the
  // frame's element itself. A `:has()` rule on the frame is checked again on every change in the page below it,
  // and state set from the sidebar's layout effect would render again in the first screen's commit, which makes
  // React run the pending effects before the browser draws. The sidebar's layout effect runs before the frame's
  // element is held, so the mark is put on by whichever comes second.
  const frame = useRef<HTMLDivElement | null>(null);
  const insets = useRef(0);
  const holdFrame = useCallback((element: HTMLDivElement | null) => {
    frame.current = element;
    element?.toggleAttribute(INSET_MARK, insets.current > 0);
  }, []);
  const showInset = useCallback(() => {
    const mark = (by: number) => {
      insets.current += by;
      frame.current?.toggleAttribute(INSET_MARK, insets.current > 0);
    };
    mark(1);
    return () => mark(-1);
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
          ref={holdFrame}
          data-slot="sidebar-wrapper"
          style={{ "--sidebar-width": SIDEBAR_WIDTH, "--sidebar-width-icon": SIDEBAR_WIDTH_ICON, ...style } as CSSProperties}
          className={cn("group/sidebar-wrapper flex min-h-svh w-full bg-(--bar-color) data-inset-sidebar:bg-sidebar", className)}
          {...props}
        >
          {children}
        </div>
      </TooltipProvider>
    </SidebarContext.Provider>
  );
}
