import { Tooltip as TooltipPrimitive } from "radix-ui";
import type { ComponentProps } from "react";
import { cn } from "./cn";
import { AfterFirstScreen, firstScreenScope, useWaitingTrigger, useWaiting } from "./after-first-screen";

const scope = firstScreenScope();
const CLOSED = { "data-state": "closed" };

export function TooltipProvider({ delayDuration = 0, ...props }: ComponentProps<typeof TooltipPrimitive.Provider>) {
  return <TooltipPrimitive.Provider data-slot="tooltip-provider" delayDuration={delayDuration} {...props} />;
}

/** Brings its own provider so that every tooltip opens at once, whatever an outer provider says. Drawn plainly while the first screen draws (see `after-first-screen`). */
export function Tooltip({ children, ...props }: ComponentProps<typeof TooltipPrimitive.Root>) {
  return (
    <AfterFirstScreen
      scope={scope}
      open={props.open === true || props.defaultOpen === true}
      renderFull={(full) => (
        <TooltipProvider>
          <TooltipPrimitive.Root data-slot="tooltip" {...props}>
            {full}
          </TooltipPrimitive.Root>
        </TooltipProvider>
      )}
    >
      {children}
    </AfterFirstScreen>
  );
}

export function TooltipTrigger(props: ComponentProps<typeof TooltipPrimitive.Trigger>) {
  return useWaitingTrigger(scope, { "data-slot": "tooltip-trigger", ...props } as ComponentProps<"button">, CLOSED, () => (
    <TooltipPrimitive.Trigger data-slot="tooltip-trigger" {...props} />
  ));
}

export interface TooltipContentProps extends ComponentProps<typeof TooltipPrimitive.Content> {
  container?: HTMLElement | null;
  arrowClassName?: string;
}

export function TooltipContent({
  className,
  sideOffset = 0,
  container,
  arrowClassName,
  children,
  ...props
}: TooltipContentProps) {
  if (useWaiting(scope)) return null;
  return (
    <TooltipPrimitive.Portal container={container}>
      <TooltipPrimitive.Content
        data-slot="tooltip-content"
        sideOffset={sideOffset}
        className={cn(
          "z-50 w-fit rounded-md bg-foreground px-3 py-1.5 text-xs text-balance text-background animate-fade-in dark:bg-white dark:text-zinc-800",
          className,
        )}
        {...props}
      >
        {children}
        <TooltipPrimitive.Arrow
          className={cn(
            "z-50 size-2.5 translate-y-[calc(-50%_-_2px)] rotate-45 rounded-[2px] bg-foreground fill-foreground dark:bg-white dark:fill-white",
            arrowClassName,
          )}
        />
      </TooltipPrimitive.Content>
    </TooltipPrimitive.Portal>
  );
}
