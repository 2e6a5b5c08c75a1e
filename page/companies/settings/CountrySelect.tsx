import { Check, ChevronDown } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import flags from "react-phone-number-input/flags";
import { Button, cn, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../../core/ui/command";
import { COUNTRIES, countryOfDdi, ddiOf, matchesCountry, type CountryEntry } from "./countries";

function Flag({ country }: { country: CountryEntry }) {
  const Picture = flags[country.code];
  return <span className="inline-flex h-[14px] w-5 shrink-0 overflow-hidden rounded-[2px]">{Picture ? <Picture title={country.name} /> : null}</span>;
}

/** The searchable country list of the workspace form; choosing one sets `ddi` to "+" and its code. */
export function CountrySelect({ ddi, onChange, disabled, id }: { ddi: string; onChange: (ddi: string) => void; disabled?: boolean; id?: string }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const current = countryOfDdi(ddi);
  return (
    <Popover open={open} onOpenChange={disabled ? undefined : setOpen}>
      <PopoverTrigger asChild>
        <Button id={id} type="button" variant="outline" disabled={disabled} className="w-full justify-between font-normal" data-slot="country-select">
          <span className="flex min-w-0 items-center gap-2">
            {current ? (
              <>
                <Flag country={current} />
                <span className="truncate">{current.name}</span>
                <span className="text-muted-foreground">{ddiOf(current)}</span>
              </>
            ) : (
              <span className="text-muted-foreground">{t("country", "País")}</span>
            )}
          </span>
          <ChevronDown className="size-4 opacity-60" />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="w-80 p-0" align="start">
        <Command filter={(value, search) => {
          const country = COUNTRIES.find((entry) => entry.code === value);
          return country && matchesCountry(country, search) ? 1 : 0;
        }}>
          <CommandInput placeholder={t("search_country", "Buscar país...")} />
          <CommandList className="max-h-64">
            <CommandEmpty>{t("no_country_found", "Nenhum país encontrado.")}</CommandEmpty>
            <CommandGroup>
              {COUNTRIES.map((country) => (
                <CommandItem
                  key={country.code}
                  value={country.code}
                  onSelect={() => {
                    onChange(ddiOf(country));
                    setOpen(false);
                  }}
                >
                  <Flag country={country} />
                  <span className="flex-1 truncate">{country.name}</span>
                  <span className="text-muted-foreground">{ddiOf(country)}</span>
                  <Check className={cn("size-4", current?.code === country.code ? "opacity-100" : "opacity-0")} />
                </CommandItem>
              ))}
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
