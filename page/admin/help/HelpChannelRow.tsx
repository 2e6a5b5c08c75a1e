import type { ReactNode } from "react";
import { ChevronRight } from "lucide-react";
import { cn } from "../../core/ui/cn";

export type HelpChannelTone = "blue" | "green" | "violet";

const TONES: Record<HelpChannelTone, string> = {
  blue: "bg-blue-50 text-blue-600 dark:bg-blue-500/15 dark:text-blue-300",
  green: "bg-emerald-50 text-emerald-600 dark:bg-emerald-500/15 dark:text-emerald-300",
  violet: "bg-violet-50 text-violet-600 dark:bg-violet-500/15 dark:text-violet-300",
};

export interface HelpChannelRowProps {
  icon: ReactNode;
  tone: HelpChannelTone;
  title: string;
  subtitle: string;
  href?: string;
  action?: ReactNode;
}

/** Web addresses open in a new window; any other link (mailto:) opens in place, handing it to the system. */
const opensNewWindow = (href: string) => /^https?:/i.test(href);

/** One support channel: a link when it has an address, else a plain block. */
export function HelpChannelRow({ icon, tone, title, subtitle, href, action }: HelpChannelRowProps) {
  const body = (
    <>
      <span className={cn("flex size-10 shrink-0 items-center justify-center rounded-xl [&_svg]:size-5", TONES[tone])}>{icon}</span>
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="text-sm font-semibold text-foreground">{title}</span>
        <span className="truncate text-sm text-muted-foreground">{subtitle}</span>
      </span>
      {action ?? (href ? <ChevronRight data-slot="help-channel-chevron" className="size-4 shrink-0 text-muted-foreground" aria-hidden="true" /> : null)}
    </>
  );
  const frame = "flex items-center gap-3 rounded-xl border border-border bg-card px-4 py-3";
  if (!href) {
    return (
      <div data-slot="help-channel" className={frame}>
        {body}
      </div>
    );
  }
  const newWindow = opensNewWindow(href);
  return (
    <a
      data-slot="help-channel"
      href={href}
      target={newWindow ? "_blank" : undefined}
      rel={newWindow ? "noopener noreferrer" : undefined}
      className={cn(frame, "cursor-pointer transition-colors hover:bg-accent/60")}
    >
      {body}
    </a>
  );
}
