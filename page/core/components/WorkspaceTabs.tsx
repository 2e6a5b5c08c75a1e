import { Check, ChevronDown } from "lucide-react";
import { motion } from "motion/react";
import { startTransition, useCallback, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../ui";

export interface WorkspaceTabItem {
  key: string;
  label: ReactNode;
  icon?: ReactNode;
  badge?: ReactNode;
  disabled?: boolean;
}

export interface WorkspaceTabsProps {
  items: WorkspaceTabItem[];
  activeKey: string;
  onSelect: (key: string) => void;
  onHover?: (key: string) => void;
  ariaLabel?: string;
  className?: string;
  variant?: "pill" | "line";
}

interface Place {
  left: number;
  width: number;
}

// Where each strip's indicator last stood, for the whole page, so a strip that mounts again starts there.
const lastPlaces = new Map<string, Place>();

function hasBadge(badge: ReactNode): boolean {
  return badge !== undefined && badge !== null && badge !== "" && badge !== false;
}

function PillTabs({ items, activeKey, onSelect, onHover, ariaLabel, className }: Required<Pick<WorkspaceTabsProps, "ariaLabel">> & WorkspaceTabsProps) {
  const track = useRef<HTMLDivElement>(null);
  const memoryKey = `${ariaLabel}:${items.map((i) => i.key).join(",")}`;
  const [place, setPlace] = useState<Place | null>(() => lastPlaces.get(memoryKey) ?? null);
  const [animate, setAnimate] = useState(false);
  const previousActive = useRef(activeKey);
  const placed = useRef(place !== null);

  const measure = useCallback(() => {
    const box = track.current;
    const tab = box?.querySelector<HTMLElement>(`[data-tab-key="${CSS.escape(activeKey)}"]`);
    if (!box || !tab) return;
    const next = { left: tab.offsetLeft, width: tab.offsetWidth };
    const settle = () =>
      setPlace((current) => (current && Math.abs(current.left - next.left) <= 1 && Math.abs(current.width - next.width) <= 1 ? current : next));
    // the first place is not urgent: the active tab draws the same pill itself until it is in (a state set
    // as the strip mounts would make React render again, and run every pending effect, before the paint)
    if (placed.current) settle();
    else startTransition(settle);
    placed.current = true;
    lastPlaces.set(memoryKey, next);
  }, [activeKey, memoryKey]);

  useLayoutEffect(() => {
    setAnimate(previousActive.current !== activeKey);
    previousActive.current = activeKey;
    // A tab moves only when the strip or a tab changes size (a label translated, a badge, a font in): the
    // observer reads the place after the browser's own layout. Read every frame instead, each read laid the
    // whole page out again while it was still being built. A strip with no place yet waits for the
    // observer's first report too: read here, it would lay the page out before the first paint, and once
    // more after the effects that follow.
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    if (placed.current || !observer) measure();
    if (track.current && observer) {
      observer.observe(track.current);
      track.current.querySelectorAll("[role=tab]").forEach((tab) => observer.observe(tab));
    }
    return () => observer?.disconnect();
  }, [activeKey, memoryKey, measure]);

  return (
    <div
      ref={track}
      role="tablist"
      aria-label={ariaLabel}
      data-slot="workspace-tabs"
      className={cn("relative flex overflow-x-auto rounded-full bg-gray-100 p-1 [scrollbar-width:none] dark:bg-(--d3)", className)}
    >
      {place && (
        <motion.span
          aria-hidden="true"
          className="absolute top-1 bottom-1 rounded-full bg-white shadow-sm dark:bg-(--d4)"
          initial={false}
          animate={{ left: place.left, width: place.width }}
          transition={animate ? { type: "spring", stiffness: 380, damping: 22, mass: 0.7 } : { duration: 0 }}
        />
      )}
      {items.map((item) => (
        <button
          key={item.key}
          type="button"
          role="tab"
          data-tab-key={item.key}
          aria-selected={item.key === activeKey}
          disabled={item.disabled}
          onClick={() => onSelect(item.key)}
          onPointerEnter={() => onHover?.(item.key)}
          onFocus={() => onHover?.(item.key)}
          className={cn(
            "relative z-10 flex shrink-0 items-center gap-1.5 rounded-full px-3 py-1.5 text-sm font-medium whitespace-nowrap text-gray-600 disabled:opacity-50",
            item.key === activeKey && "text-gray-900 dark:text-foreground",
            item.key === activeKey && !place && "bg-white shadow-sm dark:bg-(--d4)",
          )}
        >
          {item.icon}
          {item.label}
          {hasBadge(item.badge) && <span className="rounded-full bg-gray-200 px-1.5 text-[10px] font-semibold">{item.badge}</span>}
        </button>
      ))}
    </div>
  );
}

function LineTabs({ items, activeKey, onSelect, onHover, ariaLabel, className }: WorkspaceTabsProps) {
  const active = items.find((i) => i.key === activeKey) ?? items[0];
  return (
    <div data-slot="workspace-tabs" className={className}>
      <div className="md:hidden">
        <DropdownMenu>
          <DropdownMenuTrigger className="flex items-center gap-2 rounded-lg px-2 py-1.5 text-sm font-medium">
            {active?.icon}
            {active?.label}
            <ChevronDown className="size-4" aria-hidden="true" />
          </DropdownMenuTrigger>
          <DropdownMenuContent>
            {items.map((item) => (
              <DropdownMenuItem key={item.key} disabled={item.disabled} onSelect={() => onSelect(item.key)} onPointerEnter={() => onHover?.(item.key)}>
                {item.icon}
                {item.label}
                {item.key === active?.key && <Check className="ml-auto size-4" aria-hidden="true" />}
              </DropdownMenuItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
      <div role="tablist" aria-label={ariaLabel} className="hidden gap-4 md:flex lg:gap-7">
        {items.map((item) => (
          <button
            key={item.key}
            type="button"
            role="tab"
            aria-selected={item.key === activeKey}
            disabled={item.disabled}
            onClick={() => onSelect(item.key)}
            onPointerEnter={() => onHover?.(item.key)}
            onFocus={() => onHover?.(item.key)}
            className={cn(
              "flex items-center gap-1.5 border-b-2 py-3 text-sm font-medium",
              item.key === activeKey ? "border-gray-800 text-gray-800 dark:border-foreground dark:text-foreground" : "border-transparent text-[#9c9c9c]",
            )}
          >
            {item.icon}
            {item.label}
            {hasBadge(item.badge) && <span className="rounded-full bg-gray-200 px-1.5 text-[10px] font-semibold">{item.badge}</span>}
          </button>
        ))}
      </div>
    </div>
  );
}

/** The workspace tab strip: a pill track with a sliding indicator, or underlined tabs with a menu on narrow screens. */
export function WorkspaceTabs({ variant = "pill", ariaLabel = "Tabs", ...props }: WorkspaceTabsProps) {
  return variant === "line" ? <LineTabs ariaLabel={ariaLabel} {...props} /> : <PillTabs ariaLabel={ariaLabel} {...props} />;
}
