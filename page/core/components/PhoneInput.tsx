import { Check, ChevronDown } from "lucide-react";
import { forwardRef, useRef, useState, type ComponentProps, type FocusEvent } from "react";
import PhoneNumberInput, { getCountryCallingCode, type Country } from "react-phone-number-input";
import flags from "react-phone-number-input/flags";
import labelsPt from "react-phone-number-input/locale/pt-BR.json";
import { useTranslation } from "react-i18next";
import {
  Button,
  cn,
  Popover,
  PopoverContent,
  PopoverTrigger,
} from "../ui";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../ui/command";
import { phoneValueOf } from "./phone-rules";

export interface PhoneInputProps {
  value?: string;
  onChange?: (value: string) => void;
  onCountryChange?: (country: string) => void;
  defaultCountry?: string;
  placeholder?: string;
  disabled?: boolean;
  readOnly?: boolean;
  className?: string;
  inputClassName?: string;
  variant?: "default" | "inline";
  onFocus?: (event: FocusEvent<HTMLElement>) => void;
  onBlur?: (event: FocusEvent<HTMLElement>) => void;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  /** The country list is modal while a modal layout (task details) is shown. */
  modal?: boolean;
  id?: string;
  name?: string;
  "aria-invalid"?: boolean;
}

function Flag({ country, size }: { country: Country; size: number }) {
  const Picture = flags[country];
  return (
    <span className="inline-flex shrink-0 overflow-hidden rounded-[2px]" style={{ width: size, height: Math.round(size * 0.7) }}>
      {Picture ? <Picture title={country} /> : null}
    </span>
  );
}

interface CountryOption {
  value?: Country;
  label: string;
}

interface CountrySelectProps {
  value?: Country;
  onChange: (country?: Country) => void;
  options: CountryOption[];
  disabled?: boolean;
  readOnly?: boolean;
  inline: boolean;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  modal?: boolean;
  onPicked: () => void;
  onCountryChange?: (country: string) => void;
}

function CountrySelect({ value, onChange, options, disabled, readOnly, inline, open, onOpenChange, modal, onPicked, onCountryChange }: CountrySelectProps) {
  const { t } = useTranslation();
  const [ownOpen, setOwnOpen] = useState(false);
  const isOpen = open ?? ownOpen;
  const setOpen = (next: boolean) => {
    if (open === undefined) setOwnOpen(next);
    onOpenChange?.(next);
  };
  const countries = options.filter((o): o is Required<CountryOption> => o.value !== undefined);
  return (
    <Popover open={isOpen} onOpenChange={setOpen} modal={modal}>
      <PopoverTrigger asChild>
        <Button
          type="button"
          variant="outline"
          disabled={disabled || readOnly}
          aria-label={t("select_country", "Selecionar país")}
          // inline (a row of the card's fields) it is as compact as the row, leaving the number its room
          className={cn(inline ? "h-7 gap-0.5 rounded-md border-transparent bg-transparent px-1 shadow-none has-[>svg]:px-1" : "h-11 gap-1 rounded-l-xl rounded-r-none border-r-0 px-3")}
        >
          {value && <Flag country={value} size={18} />}
          <ChevronDown className="size-4 opacity-60" aria-hidden="true" />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="w-64 p-0" align="start">
        <Command value={value ? `${value}` : undefined}>
          <CommandInput placeholder={t("search_country", "Buscar país...")} />
          <CommandList className="max-h-[200px]">
            <CommandEmpty>{t("no_country_found", "Nenhum país encontrado.")}</CommandEmpty>
            <CommandGroup>
              {countries.map((option) => {
                const code = getCountryCallingCode(option.value);
                return (
                  <CommandItem
                    key={option.value}
                    value={option.value}
                    keywords={[option.label, `+${code}`, option.value]}
                    onSelect={() => {
                      onChange(option.value);
                      onCountryChange?.(option.value);
                      setOpen(false);
                      onPicked();
                    }}
                  >
                    <Flag country={option.value} size={16} />
                    <span className="flex-1 truncate">{option.label}</span>
                    <span className="text-xs text-muted-foreground">+{code}</span>
                    {option.value === value && <Check className="size-4" aria-hidden="true" />}
                  </CommandItem>
                );
              })}
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}

const NumberField = forwardRef<HTMLInputElement, ComponentProps<"input"> & { inline?: boolean }>(function NumberField(
  { className, inline, ...props },
  ref,
) {
  return (
    <input
      ref={ref}
      type="tel"
      className={cn(
        "w-full min-w-0 text-sm text-gray-900 outline-none placeholder:text-gray-400",
        inline ? "h-7 border-0 bg-transparent px-1" : "h-11 rounded-r-xl border border-gray-300 bg-white px-3.5 focus:border-vorn focus:ring-3 focus:ring-vorn/15",
        className,
      )}
      {...props}
    />
  );
});

/** A country button joined to a telephone field; reports E.164 text. Flags are bundled with the page. */
export function PhoneInput({
  value = "",
  onChange,
  onCountryChange,
  defaultCountry = "br",
  placeholder = "",
  disabled,
  readOnly,
  className,
  inputClassName,
  variant = "default",
  onFocus,
  onBlur,
  open,
  onOpenChange,
  modal = false,
  id,
  name,
  "aria-invalid": invalid,
}: PhoneInputProps) {
  const boxRef = useRef<HTMLDivElement>(null);
  const inline = variant === "inline";
  return (
    <div ref={boxRef} data-slot="phone-input" className="contents">
    <PhoneNumberInput
      className={cn("flex w-full items-stretch", inline && "gap-0.5", className)}
      value={value || undefined}
      onChange={(next) => onChange?.(phoneValueOf(next))}
      onCountryChange={(country) => country && onCountryChange?.(country)}
      defaultCountry={defaultCountry.toUpperCase() as Country}
      labels={labelsPt}
      flags={flags}
      placeholder={placeholder}
      disabled={disabled}
      readOnly={readOnly}
      onFocus={onFocus}
      onBlur={onBlur}
      id={id}
      name={name}
      aria-invalid={invalid}
      inputComponent={NumberField}
      numberInputProps={{ inline, className: inputClassName }}
      countrySelectComponent={CountrySelect}
      countrySelectProps={{
        inline,
        open,
        onOpenChange,
        modal,
        readOnly,
        onPicked: () => requestAnimationFrame(() => boxRef.current?.querySelector<HTMLInputElement>("input[type=tel]")?.focus()),
      }}
      focusInputOnCountrySelection={false}
    />
    </div>
  );
}
