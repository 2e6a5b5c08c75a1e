import { Popover as PopoverPrimitive } from "radix-ui";
import type { ComponentProps } from "react";
import { cn } from "./cn";
import { OpenableAfterFirstScreen, firstScreenScope, useWaitingTrigger, useWaiting, useWakeAtMount } from "./after-first-screen";

const scope = firstScreenScope();
const CLOSED = { "aria-haspopup": "dialog", "aria-expanded": false, "data-state": "closed" };

/** Drawn plainly while the first screen draws (see `after-first-screen`). */
export function Popover(props: ComponentProps<typeof PopoverPrimitive.Root>) {
  return <OpenableAfterFirstScreen scope={scope} root={PopoverPrimitive.Root} slot="popover" props={props} />;
}

export function PopoverTrigger(props: ComponentProps<typeof PopoverPrimitive.Trigger>) {
  return useWaitingTrigger(scope, { "data-slot": "popover-trigger", ...props } as ComponentProps<"button">, CLOSED, () => (
    <PopoverPrimitive.Trigger data-slot="popover-trigger" {...props} />
  ), true);
}

/**
 * An anchor is often a field the user types in, which must not be drawn again as the popover opens: a popover
 * with one wakes as it mounts.
 */
export function PopoverAnchor(props: ComponentProps<typeof PopoverPrimitive.Anchor>) {
  if (useWakeAtMount(scope)) return null;
  return <PopoverPrimitive.Anchor data-slot="popover-anchor" {...props} />;
}

export function PopoverContent({
  className,
  align = "center",
  sideOffset = 4,
  ...props
}: ComponentProps<typeof PopoverPrimitive.Content>) {
  if (useWaiting(scope)) return null;
  return (
    <PopoverPrimitive.Portal>
      <PopoverPrimitive.Content
        data-slot="popover-content"
        align={align}
        sideOffset={sideOffset}
        className={cn(
          "z-50 w-72 rounded-md border bg-popover p-4 text-popover-foreground shadow-md outline-none data-[state=open]:animate-fade-in",
          className,
        )}
        {...props}
      />
    </PopoverPrimitive.Portal>
  );
}
