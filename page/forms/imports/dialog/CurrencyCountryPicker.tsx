// The country whose currency a money column's values are in, picked from a
// searchable list (all countries, or those of the detected currency).
import { Check, ChevronDown } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, cn, Popover, PopoverContent, PopoverTrigger } from "../../../core/ui";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../../../core/ui/command";
import { currencyCountries, FlagImage, type CurrencyCountry } from "../../../grid";

export interface CurrencyCountryPickerProps {
  country: string;
  onPick: (country: CurrencyCountry) => void;
  countries?: readonly CurrencyCountry[];
}

export function CurrencyCountryPicker({ country, onPick, countries }: CurrencyCountryPickerProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const list = countries ?? currencyCountries();
  const current = list.find((entry) => entry.iso2 === country) ?? currencyCountries().find((entry) => entry.iso2 === country);
  const rowValue = (entry: CurrencyCountry) => `${entry.name} ${entry.currency} ${entry.currencyName} ${entry.iso2}`;
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button variant="outline" size="sm" className="gap-1.5" aria-label={t("spreadsheet_import_pick_currency_country", "Selecionar país da moeda")}>
          <FlagImage iso2={country} />
          <span className="text-xs font-medium">{current?.currency ?? ""}</span>
          <ChevronDown className="size-3.5 opacity-60" aria-hidden="true" />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="w-72 p-0" align="start">
        <Command defaultValue={current ? rowValue(current) : undefined}>
          <CommandInput placeholder={t("spreadsheet_import_search_country", "Buscar país ou moeda...")} />
          <CommandList className="max-h-[200px]">
            <CommandEmpty>{t("spreadsheet_import_no_currency", "Nenhuma moeda encontrada.")}</CommandEmpty>
            <CommandGroup>
              {list.map((entry) => (
                <CommandItem
                  key={entry.iso2}
                  value={rowValue(entry)}
                  onSelect={() => {
                    setOpen(false);
                    onPick(entry);
                  }}
                >
                  <FlagImage iso2={entry.iso2} />
                  <span className="flex-1 truncate">{entry.name}</span>
                  <span className="text-xs text-muted-foreground">{entry.currency}</span>
                  <Check className={cn("size-3.5", entry.iso2 === country ? "opacity-100" : "opacity-0")} aria-hidden="true" />
                </CommandItem>
              ))}
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
