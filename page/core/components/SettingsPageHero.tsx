import type { ReactNode } from "react";
import { createPortal } from "react-dom";
import { cn } from "../ui/cn";
import { useIsMobile } from "../sidebar";
import { useSettingsHeaderAction } from "./settings-header-action";

export interface SettingsPageHeroProps {
  title: ReactNode;
  subtitle?: ReactNode;
  action?: ReactNode;
  icon?: ReactNode;
  onTitleClick?: () => void;
  className?: string;
}

/** The head of the settings and profile pages; on phones its action goes into the frame's header slot. */
export function SettingsPageHero({ title, subtitle, action, icon, onTitleClick, className }: SettingsPageHeroProps) {
  const isMobile = useIsMobile();
  const { slot } = useSettingsHeaderAction();
  if (isMobile) return slot && action ? createPortal(action, slot) : null;
  const heading = <span className="font-display text-xl font-semibold tracking-[-0.01em] text-foreground">{title}</span>;
  return (
    <header data-slot="settings-hero" className={cn("sticky top-0 z-10 flex h-20 items-center gap-3 bg-background px-6", className)}>
      {icon && <span className="flex size-10 items-center justify-center rounded-full bg-muted">{icon}</span>}
      {onTitleClick ? (
        <button type="button" onClick={onTitleClick} className="text-left">
          {heading}
        </button>
      ) : (
        heading
      )}
      {subtitle && (
        <>
          <span aria-hidden="true" className="h-6 w-px bg-border" />
          <span className="truncate text-sm text-muted-foreground">{subtitle}</span>
        </>
      )}
      {action && <div className="ml-auto">{action}</div>}
    </header>
  );
}
