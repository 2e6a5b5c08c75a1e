// Small pieces the builder's steps share: the hinted label, the address box
// with its fixed scheme, and the selectable card.
import { Check, CircleHelp } from "lucide-react";
import { Tooltip as TooltipPrimitive } from "radix-ui";
import type { ReactNode } from "react";
import { cn, Input, TooltipContent, TooltipTrigger } from "../../core/ui";

/** A bold label with its icon and, with a tooltip, a question mark that shows it above after 200 ms. */
export function HintLabel({ icon, text, tooltip, htmlFor }: { icon: ReactNode; text: string; tooltip?: string; htmlFor?: string }) {
  return (
    <div data-slot="hint-label" className="flex items-center gap-2 text-sm font-semibold">
      <span className="text-muted-foreground [&_svg]:size-4">{icon}</span>
      <label htmlFor={htmlFor}>{text}</label>
      {tooltip && (
        <TooltipPrimitive.Provider delayDuration={200}>
          <TooltipPrimitive.Root>
            <TooltipTrigger asChild>
              <button type="button" aria-label={tooltip} className="text-muted-foreground hover:text-foreground">
                <CircleHelp className="size-3.5" />
              </button>
            </TooltipTrigger>
            <TooltipContent side="top" className="max-w-xs">
              {tooltip}
            </TooltipContent>
          </TooltipPrimitive.Root>
        </TooltipPrimitive.Provider>
      )}
    </div>
  );
}

/** The held value without its scheme, behind a fixed "https://"; what is typed is kept as typed. */
export function AddressInput({ id, value, onChange, placeholder, onEnter }: { id?: string; value: string; onChange: (value: string) => void; placeholder?: string; onEnter?: () => void }) {
  return (
    <div data-slot="address-input" className="flex h-9 w-full overflow-hidden rounded-md border bg-background">
      <span className="flex items-center bg-muted px-3 text-sm text-muted-foreground">https://</span>
      <Input
        id={id}
        className="h-full rounded-none border-0 shadow-none focus-visible:ring-0"
        value={value.replace(/^https?:\/\//i, "")}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter" && onEnter) {
            event.preventDefault();
            onEnter();
          }
        }}
      />
    </div>
  );
}

/** A card chosen by click, Enter or Space; the chosen one is outlined in the brand colour with a tick. */
export function ChoiceCard({ selected, onSelect, children, className, label }: { selected: boolean; onSelect: () => void; children: ReactNode; className?: string; label?: string }) {
  return (
    <div
      role="radio"
      aria-checked={selected}
      aria-label={label}
      tabIndex={0}
      data-slot="choice-card"
      data-selected={selected || undefined}
      onClick={onSelect}
      onKeyDown={(event) => {
        if (event.target !== event.currentTarget) return;
        if (event.key === "Enter" || event.key === " ") {
          event.preventDefault();
          onSelect();
        }
      }}
      className={cn(
        "relative cursor-pointer rounded-xl border p-4 text-left outline-none transition-colors focus-visible:ring-[3px] focus-visible:ring-ring/50",
        selected ? "border-primary bg-primary/5" : "hover:bg-accent/40",
        className,
      )}
    >
      {selected && (
        <span className="absolute right-3 top-3 flex size-5 items-center justify-center rounded-full bg-primary text-primary-foreground">
          <Check className="size-3" />
        </span>
      )}
      {children}
    </div>
  );
}

export function StepHeading({ title, description }: { title: string; description: string }) {
  return (
    <div className="mb-6">
      <h2 className="font-display text-2xl font-semibold">{title}</h2>
      <p className="text-sm text-muted-foreground">{description}</p>
    </div>
  );
}
