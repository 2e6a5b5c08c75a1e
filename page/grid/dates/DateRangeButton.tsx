import { forwardRef, type ComponentProps, type ReactNode } from "react";
import { Button, cn } from "../../core/ui";

export interface DateRangeButtonProps extends Omit<ComponentProps<typeof Button>, "children"> {
  icon?: ReactNode;
  label: ReactNode;
  isActive?: boolean;
  hasActiveIndicator?: boolean;
  hasEnvFilterIndicator?: boolean;
}

/** The pill that opens a view's menus; a dot on its corner says the menu holds a choice. */
export const DateRangeButton = forwardRef<HTMLButtonElement, DateRangeButtonProps>(function DateRangeButton(
  { icon, label, isActive, hasActiveIndicator, hasEnvFilterIndicator, className, ...props },
  ref,
) {
  const dot = hasEnvFilterIndicator ? "bg-green-500" : hasActiveIndicator ? "bg-primary" : null;
  return (
    <Button ref={ref} type="button" variant="ghost" size="sm" className={cn("relative rounded-full", isActive && "border border-border", className)} {...props}>
      {icon}
      <span>{label}</span>
      {dot && <span data-slot="menu-dot" data-dot={hasEnvFilterIndicator ? "environment" : "active"} className={cn("absolute top-0.5 right-0.5 size-2 rounded-full", dot)} />}
    </Button>
  );
});
