import { Dialog as SheetPrimitive } from "radix-ui";
import type { ComponentProps } from "react";
import { cn } from "./cn";

export function Sheet(props: ComponentProps<typeof SheetPrimitive.Root>) {
  return <SheetPrimitive.Root data-slot="sheet" {...props} />;
}

export type SheetSide = "right" | "left" | "top" | "bottom" | "center";

const sideLook: Record<SheetSide, string> = {
  right: "inset-y-0 right-0 h-full w-[400px] max-w-full border-l data-[state=open]:animate-slide-in-right",
  left: "inset-y-0 left-0 h-full w-3/4 border-r sm:max-w-sm data-[state=open]:animate-slide-in-left",
  top: "inset-x-0 top-0 h-auto border-b data-[state=open]:animate-slide-in-top",
  bottom: "inset-x-0 bottom-0 h-auto border-t data-[state=open]:animate-slide-in-bottom",
  center: "inset-0 bg-transparent shadow-none border-none",
};

export interface SheetContentProps extends ComponentProps<typeof SheetPrimitive.Content> {
  side?: SheetSide;
  visualOverlay?: boolean;
  visualOverlayClassName?: string;
}

export function SheetContent({
  className,
  children,
  side = "right",
  visualOverlay = false,
  visualOverlayClassName,
  ...props
}: SheetContentProps) {
  return (
    <SheetPrimitive.Portal data-slot="sheet-portal">
      {visualOverlay ? (
        <div
          data-slot="sheet-visual-overlay"
          aria-hidden="true"
          className={cn("fixed inset-0 z-40 bg-black/50", visualOverlayClassName)}
        />
      ) : (
        <SheetPrimitive.Overlay
          data-slot="sheet-overlay"
          className="fixed inset-0 z-50 bg-black/50 data-[state=open]:animate-fade-in"
        />
      )}
      <SheetPrimitive.Content
        data-slot="sheet-content"
        className={cn("fixed z-50 flex flex-col gap-4 bg-background shadow-lg", sideLook[side], className)}
        {...props}
      >
        {children}
      </SheetPrimitive.Content>
    </SheetPrimitive.Portal>
  );
}

export function SheetHeader({ className, ...props }: ComponentProps<"div">) {
  return <div data-slot="sheet-header" className={cn("flex flex-col gap-1.5 p-4", className)} {...props} />;
}

export function SheetTitle({ className, ...props }: ComponentProps<typeof SheetPrimitive.Title>) {
  return (
    <SheetPrimitive.Title data-slot="sheet-title" className={cn("font-semibold text-foreground", className)} {...props} />
  );
}

export function SheetDescription({ className, ...props }: ComponentProps<typeof SheetPrimitive.Description>) {
  return (
    <SheetPrimitive.Description
      data-slot="sheet-description"
      className={cn("text-sm text-muted-foreground", className)}
      {...props}
    />
  );
}
