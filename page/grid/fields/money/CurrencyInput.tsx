// A money amount typed as digits (minor units) with a country picker that
// decides the currency.
import { Check } from "lucide-react";
import { useState, type FocusEvent } from "react";
import { useTranslation } from "react-i18next";
import { Button, cn, Popover, PopoverContent, PopoverTrigger } from "../../../core/ui";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../../../core/ui/command";
import { currencyForCountry, digitsToMinorUnits, formatCurrency } from "../currency";
import { currencyCountries } from "./currency-countries";
import { FlagImage } from "./FlagImage";

export interface CurrencyInputProps {
  value: string | null;
  onChange: (minor: string | null) => void;
  country: string;
  onCountryChange: (iso2: string, currency: string) => void;
  placeholder?: string;
  disabled?: boolean;
  readOnly?: boolean;
  variant?: "default" | "inline";
  onFocus?: (event: FocusEvent<HTMLInputElement>) => void;
  onBlur?: (event: FocusEvent<HTMLInputElement>) => void;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  /** The list is modal inside a modal layout (task details). */
  modal?: boolean;
}

export function CurrencyInput({ value, onChange, country, onCountryChange, placeholder, disabled, readOnly, variant = "default", onFocus, onBlur, open, onOpenChange, modal }: CurrencyInputProps) {
  const { t, i18n } = useTranslation();
  const [ownOpen, setOwnOpen] = useState(false);
  const isOpen = open ?? ownOpen;
  const setOpen = (next: boolean) => {
    if (open === undefined) setOwnOpen(next);
    onOpenChange?.(next);
  };
  const currency = currencyForCountry(country);
  const shown = formatCurrency(value, currency, i18n.language || "pt-BR");
  const current = currencyCountries().find((c) => c.iso2 === country);
  return (
    <div data-slot="currency-input" className={cn("flex min-w-0 items-center gap-1", variant === "default" && "rounded-md border px-2")}>
      <Popover open={isOpen} onOpenChange={setOpen} modal={modal}>
        <PopoverTrigger asChild>
          <Button type="button" variant="ghost" size="sm" className="h-7 px-1" disabled={disabled || readOnly} aria-label={t("select_currency", { defaultValue: "Selecionar moeda" })}>
            <FlagImage iso2={country} />
          </Button>
        </PopoverTrigger>
        <PopoverContent className="w-72 p-0" align="start">
          <Command defaultValue={current ? `${current.name} ${current.currency}` : undefined}>
            <CommandInput placeholder={t("search_country_or_currency", { defaultValue: "Buscar país ou moeda..." })} defaultValue={current?.name ?? ""} />
            <CommandList className="max-h-[200px]">
              <CommandEmpty>{t("no_currency_found", { defaultValue: "Nenhuma moeda encontrada." })}</CommandEmpty>
              <CommandGroup>
                {currencyCountries().map((entry) => (
                  <CommandItem
                    key={entry.iso2}
                    value={`${entry.name} ${entry.currency}`}
                    keywords={[entry.currencyName, entry.iso2]}
                    onSelect={() => {
                      setOpen(false);
                      onCountryChange(entry.iso2, entry.currency);
                    }}
                  >
                    <FlagImage iso2={entry.iso2} />
                    <span className="flex-1 truncate">{entry.name}</span>
                    <span className="text-xs text-muted-foreground">{entry.currency}</span>
                    {entry.iso2 === country && <Check className="size-4" aria-hidden="true" />}
                  </CommandItem>
                ))}
              </CommandGroup>
            </CommandList>
          </Command>
        </PopoverContent>
      </Popover>
      <input
        data-slot="currency-amount"
        inputMode="numeric"
        className="h-7 min-w-0 flex-1 bg-transparent px-1 text-right text-sm outline-none"
        value={shown}
        placeholder={placeholder}
        disabled={disabled}
        readOnly={readOnly}
        onFocus={onFocus}
        onBlur={onBlur}
        onChange={(event) => {
          onChange(digitsToMinorUnits(event.target.value));
          const input = event.target;
          // the caret stays at the end, where the next digit goes
          requestAnimationFrame(() => input.setSelectionRange(input.value.length, input.value.length));
        }}
      />
    </div>
  );
}
