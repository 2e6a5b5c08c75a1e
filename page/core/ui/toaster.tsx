import { CircleCheckIcon, InfoIcon, Loader2Icon, OctagonXIcon, TriangleAlertIcon } from "lucide-react";
import type { CSSProperties } from "react";
import { Toaster as Sonner, type ToasterProps } from "sonner";

/** The page's one toaster, mounted by the frame. */
export function Toaster(props: ToasterProps) {
  return (
    <Sonner
      theme="light"
      position="bottom-right"
      offset={24}
      visibleToasts={3}
      gap={14}
      duration={4000}
      icons={{
        success: <CircleCheckIcon className="size-5 text-emerald-500" />,
        error: <OctagonXIcon className="size-5 text-red-500" />,
        warning: <TriangleAlertIcon className="size-5 text-amber-500" />,
        info: <InfoIcon className="size-5 text-sky-500" />,
        loading: <Loader2Icon className="size-5 animate-spin text-muted-foreground" />,
      }}
      style={{ "--width": "320px" } as CSSProperties}
      toastOptions={{
        unstyled: true,
        classNames: {
          toast:
            "flex w-[320px] items-center gap-3 rounded-full border border-border/50 bg-popover/50 px-5 py-3 text-popover-foreground shadow-lg backdrop-blur-xl",
          title: "text-sm font-medium",
          description: "text-xs text-muted-foreground",
          actionButton: "rounded-full bg-primary px-2.5 py-1 text-xs font-medium text-primary-foreground",
          cancelButton: "rounded-full bg-muted px-2.5 py-1 text-xs font-medium text-muted-foreground",
        },
      }}
      {...props}
    />
  );
}
