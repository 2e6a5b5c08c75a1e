// The check box drawn in grid cells. A grid shows hundreds of them and makes
// new ones on every scroll, so it is a plain button with the look of the
// app's check box: the app's own one reads computed styles on each mount to
// animate its tick, which forces a style pass per box.
import type { MouseEvent } from "react";

interface GridCheckboxProps {
  checked: boolean;
  disabled?: boolean;
  "aria-label": string;
  /** Placed in the cell by itself (a margin) instead of by a wrapper. */
  className?: string;
  onToggle: (checked: boolean, event: MouseEvent<HTMLButtonElement>) => void;
}

const BOX =
  "peer flex size-4 shrink-0 items-center justify-center rounded-[4px] border border-input shadow-xs transition-shadow outline-none focus-visible:ring-[3px] focus-visible:ring-ring/50 disabled:cursor-not-allowed disabled:opacity-50 data-[state=checked]:border-vorn data-[state=checked]:bg-vorn data-[state=checked]:text-primary-foreground dark:data-[state=checked]:border-primary dark:data-[state=checked]:bg-primary";

export function GridCheckbox({ checked, disabled, className, onToggle, ...rest }: GridCheckboxProps) {
  return (
    <button
      type="button"
      role="checkbox"
      aria-checked={checked}
      aria-label={rest["aria-label"]}
      data-slot="checkbox"
      data-state={checked ? "checked" : "unchecked"}
      disabled={disabled}
      onClick={(event) => {
        event.stopPropagation();
        onToggle(!checked, event);
      }}
      className={className ? `${BOX} ${className}` : BOX}
    >
      {/* hidden rather than left out: a box drawn in a row that scrolled in changes its state, not its elements */}
      <svg viewBox="0 0 24 24" className={checked ? "size-3.5" : "invisible size-3.5"} fill="none" stroke="currentColor" strokeWidth={2} strokeLinecap="round" strokeLinejoin="round" aria-hidden>
        <path d="M20 6 9 17l-5-5" />
      </svg>
    </button>
  );
}
