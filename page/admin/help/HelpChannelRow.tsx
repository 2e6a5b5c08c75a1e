import { ChevronRight } from "lucide-react";
import type { ReactNode } from "react";
import { cn } from "../../core/ui";

export interface HelpChannelRowProps {
  icon: ReactNode;
  /** Classes of the icon's tinted square. */
  tint: string;
  title: string;
  subtitle: string;
  href?: string;
  action?: ReactNode;
}

/** Web addresses open in a new window, cut off from this one; "mailto:" stays in place for the mail handler. */
export const opensInNewWindow = (href: string) => /^https?:/i.test(href);

/** One support channel: a link when it has an address, else a plain block. */
export function HelpChannelRow({ icon, tint, title, subtitle, href, action }: HelpChannelRowProps) {
  const body = (
    <>
      <span className={cn("flex size-10 shrink-0 items-center justify-center rounded-xl", tint)}>{icon}</span>
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="text-sm font-medium text-foreground">{title}</span>
        <span className="truncate text-sm text-muted-foreground">{subtitle}</span>
      </span>
      {action ?? (href ? <ChevronRight aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" data-slot="help-chevron" /> : null)}
    </>
  );
  const frame = "flex w-full items-center gap-3 rounded-xl border border-border bg-background px-4 py-3";
  if (!href) {
    return (
      <div data-slot="help-channel" className={frame}>
        {body}
      </div>
    );
  }
  const outside = opensInNewWindow(href);
  return (
    <a
      data-slot="help-channel"
      href={href}
      target={outside ? "_blank" : undefined}
      rel={outside ? "noopener noreferrer" : undefined}
      className={cn(frame, "cursor-pointer transition-colors hover:bg-muted/60")}
    >
      {body}
    </a>
  );
}
