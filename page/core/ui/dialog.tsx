import { XIcon } from "lucide-react";
import { Dialog as DialogPrimitive } from "radix-ui";
import { createContext, useContext, type ComponentProps, type MouseEventHandler } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "./cn";
import { useOpenedOnce } from "./after-first-screen";

const Opened = createContext(true);

/** Its content mounts when it first opens. */
export function Dialog({ onOpenChange, ...props }: ComponentProps<typeof DialogPrimitive.Root>) {
  const { opened, noteOpen } = useOpenedOnce(props.open === true || props.defaultOpen === true);
  return (
    <Opened value={opened}>
      <DialogPrimitive.Root
        data-slot="dialog"
        {...props}
        onOpenChange={(open) => {
          noteOpen(open);
          onOpenChange?.(open);
        }}
      />
    </Opened>
  );
}

export function DialogClose(props: ComponentProps<typeof DialogPrimitive.Close>) {
  return <DialogPrimitive.Close data-slot="dialog-close" {...props} />;
}

const overlayLook = "fixed inset-0 z-50 bg-black/50 data-[state=open]:animate-fade-in";

export interface DialogContentProps extends ComponentProps<typeof DialogPrimitive.Content> {
  showCloseButton?: boolean;
  overlayClassName?: string;
  onOverlayClick?: MouseEventHandler<HTMLDivElement>;
  /** A plain backdrop of the same look instead of the headless overlay. */
  visualOverlay?: boolean;
}

export function DialogContent({
  className,
  children,
  showCloseButton = true,
  overlayClassName,
  onOverlayClick,
  visualOverlay = false,
  ...props
}: DialogContentProps) {
  const { t } = useTranslation();
  if (!useContext(Opened)) return null;
  return (
    <DialogPrimitive.Portal data-slot="dialog-portal">
      {visualOverlay ? (
        <div
          data-slot="dialog-visual-overlay"
          aria-hidden="true"
          className={cn(overlayLook, overlayClassName)}
          onClick={onOverlayClick}
        />
      ) : (
        <DialogPrimitive.Overlay
          data-slot="dialog-overlay"
          className={cn(overlayLook, overlayClassName)}
          onClick={onOverlayClick}
        />
      )}
      <DialogPrimitive.Content
        data-slot="dialog-content"
        className={cn(
          "fixed top-1/2 left-1/2 z-50 grid max-h-[calc(100dvh-2rem)] w-full max-w-[calc(100%-2rem)] -translate-x-1/2 -translate-y-1/2 gap-4 overflow-y-auto rounded-2xl border bg-background p-6 break-words shadow-lg data-[state=open]:animate-zoom-in sm:max-w-lg",
          className,
        )}
        {...props}
      >
        {children}
        {showCloseButton && (
          <DialogPrimitive.Close
            data-slot="dialog-close"
            className="absolute top-5 right-6 flex size-6 items-center justify-center rounded-full bg-muted text-muted-foreground transition-colors outline-none hover:text-foreground focus-visible:ring-[3px] focus-visible:ring-ring/50"
          >
            <XIcon className="size-3.5" />
            <span className="sr-only">{t("close", "Fechar")}</span>
          </DialogPrimitive.Close>
        )}
      </DialogPrimitive.Content>
    </DialogPrimitive.Portal>
  );
}

export function DialogHeader({ className, ...props }: ComponentProps<"div">) {
  return (
    <div
      data-slot="dialog-header"
      className={cn("flex flex-col gap-2 border-b pr-10 pb-4 text-center sm:text-left", className)}
      {...props}
    />
  );
}

export function DialogFooter({ className, ...props }: ComponentProps<"div">) {
  return (
    <div
      data-slot="dialog-footer"
      className={cn(
        "flex flex-col-reverse gap-2 border-t pt-4 sm:flex-row sm:justify-end [&_button]:rounded-full",
        className,
      )}
      {...props}
    />
  );
}

export function DialogTitle({ className, ...props }: ComponentProps<typeof DialogPrimitive.Title>) {
  return (
    <DialogPrimitive.Title
      data-slot="dialog-title"
      className={cn("font-adventure text-lg leading-none font-semibold", className)}
      {...props}
    />
  );
}

export function DialogDescription({ className, ...props }: ComponentProps<typeof DialogPrimitive.Description>) {
  return (
    <DialogPrimitive.Description
      data-slot="dialog-description"
      className={cn("text-sm text-muted-foreground", className)}
      {...props}
    />
  );
}
