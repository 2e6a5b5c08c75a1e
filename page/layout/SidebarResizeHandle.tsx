import { useCallback, useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from "react";
import { useTranslation } from "react-i18next";
import { ChevronLeft, ChevronRight } from "lucide-react";
import { useSidebar } from "../core/sidebar";
import { cn } from "../core/ui/cn";
import { startResizeGesture, storeSidebarWidth } from "./sidebar-width";

interface Props {
  width: number;
  onWidth: (width: number) => void;
  /** Whether the pointer is over the sidebar, which shows the bump. */
  hovering: boolean;
}

/** The sidebar's edge: drag to resize (collapsing below the minimum), click to fold or unfold. */
export function SidebarResizeHandle({ width, onWidth, hovering }: Props) {
  const { t } = useTranslation();
  const { state, setOpen, toggleSidebar, isMobile } = useSidebar();
  const collapsed = state === "collapsed";
  const [overHandle, setOverHandle] = useState(false);
  const gesture = useRef<ReturnType<typeof startResizeGesture> | null>(null);

  const onMouseDown = useCallback(
    (event: ReactMouseEvent) => {
      if (event.button !== 0) return;
      event.preventDefault();
      document.body.classList.add("sidebar-resizing");
      gesture.current = startResizeGesture(event.clientX, width, collapsed, {
        setWidth: onWidth,
        setCollapsed: (next) => setOpen(!next),
        toggle: toggleSidebar,
        store: storeSidebarWidth,
      });
    },
    [width, collapsed, onWidth, setOpen, toggleSidebar],
  );

  useEffect(() => {
    const onMove = (event: MouseEvent) => gesture.current?.move(event.clientX);
    const onUp = () => {
      if (!gesture.current) return;
      document.body.classList.remove("sidebar-resizing");
      const ending = gesture.current;
      gesture.current = null;
      ending.end();
    };
    window.addEventListener("mousemove", onMove);
    window.addEventListener("mouseup", onUp);
    return () => {
      window.removeEventListener("mousemove", onMove);
      window.removeEventListener("mouseup", onUp);
    };
  }, []);

  if (isMobile) return null;
  const edge = collapsed ? "calc(var(--sidebar-width-icon) + 1rem + 2px)" : "var(--sidebar-width)";
  return (
    <>
      <div
        role="separator"
        aria-orientation="vertical"
        aria-label={t("resize_sidebar", "Redimensionar barra lateral")}
        data-slot="sidebar-resize-handle"
        onMouseDown={onMouseDown}
        onMouseEnter={() => setOverHandle(true)}
        onMouseLeave={() => setOverHandle(false)}
        className="fixed top-[50px] bottom-0 z-20 w-2 -translate-x-1/2 cursor-col-resize"
        style={{ left: edge }}
      />
      <button
        type="button"
        data-slot="sidebar-bump"
        aria-label={collapsed ? t("expand_sidebar", "Expandir barra lateral") : t("collapse_sidebar", "Minimizar barra lateral")}
        onClick={toggleSidebar}
        onMouseEnter={() => setOverHandle(true)}
        onMouseLeave={() => setOverHandle(false)}
        className={cn(
          "fixed z-30 flex h-14 w-7 -translate-x-1/2 -translate-y-1/2 items-center justify-center rounded-full border border-border bg-background text-muted-foreground shadow-sm transition-opacity",
          hovering || overHandle ? "opacity-100" : "pointer-events-none opacity-0",
        )}
        style={{ left: edge, top: "calc(100% - 56px)" }}
      >
        {collapsed ? <ChevronRight className="size-4" /> : <ChevronLeft className="size-4" />}
      </button>
    </>
  );
}
