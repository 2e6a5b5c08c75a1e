import { cn } from "../../core/ui";

interface ChoiceListProps<T extends string> {
  name: string;
  value: T;
  choices: Array<{ value: T; label: string; description: string }>;
  onChange: (value: T) => void;
  disabled?: boolean;
}

/** A list of radio choices, each with its explanation. */
export function ChoiceList<T extends string>({ name, value, choices, onChange, disabled }: ChoiceListProps<T>) {
  return (
    <div role="radiogroup" className="flex flex-col gap-2">
      {choices.map((choice) => (
        <label
          key={choice.value}
          className={cn(
            "flex cursor-pointer gap-3 rounded-md border p-3 text-sm hover:bg-muted/60",
            choice.value === value && "border-emerald-600 bg-emerald-50 dark:bg-emerald-950",
          )}
        >
          <input
            type="radio"
            name={name}
            className="mt-1 accent-emerald-600"
            checked={choice.value === value}
            disabled={disabled}
            onChange={() => onChange(choice.value)}
          />
          <span>
            <span className="block font-medium">{choice.label}</span>
            <span className="block text-muted-foreground">{choice.description}</span>
          </span>
        </label>
      ))}
    </div>
  );
}
