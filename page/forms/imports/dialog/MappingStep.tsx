// The mapping step: which column gives the board columns, and what each
// other column becomes on the cards.
import { AlignLeft, ArrowRight, Ban, Calendar, Mail, Phone, Type, type LucideIcon } from "lucide-react";
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { cn, Select, SelectContent, SelectGroup, SelectItem, SelectLabel, SelectTrigger, SelectValue } from "../../../core/ui";
import { countriesOfCurrency, FlagImage, InputTypeIcon } from "../../../grid";
import {
  columnLabel,
  heldStandardKeys,
  isMoneyColumn,
  isOptionDisabled,
  moveSource,
  optionGroups,
  optionOf,
  SKIP_KEY,
  type MappingState,
} from "../../spreadsheets/column-mapping";
import { moneyChoice } from "../../spreadsheets/import-request";
import type { MappingOption, SpreadsheetPreview } from "../../spreadsheets/spreadsheet-records";
import { CurrencyCountryPicker } from "./CurrencyCountryPicker";

const NO_SOURCE = "__none__";
const KEY_ICONS: Record<string, LucideIcon> = { skip: Ban, title: Type, description: AlignLeft, due_date: Calendar, email: Mail, phone: Phone };

function OptionIcon({ option }: { option: MappingOption }) {
  const Icon = KEY_ICONS[option.key];
  if (Icon) return <Icon className="size-3.5 text-muted-foreground" aria-hidden="true" />;
  return <InputTypeIcon type={option.type ?? option.key} className="size-3.5 text-muted-foreground" />;
}

function OptionText({ option }: { option: MappingOption }) {
  return (
    <span className="flex items-center gap-2">
      <OptionIcon option={option} />
      {option.label}
      {option.key === "title" && <span className="text-destructive">*</span>}
    </span>
  );
}

export interface MappingStepProps {
  preview: SpreadsheetPreview | undefined;
  state: MappingState;
  onStateChange: (state: MappingState) => void;
  moneyCountries: Readonly<Record<number, string>>;
  onMoneyCountry: (column: number, country: string | null) => void;
  language: string;
}

export function MappingStep({ preview, state, onStateChange, moneyCountries, onMoneyCountry, language }: MappingStepProps) {
  const { t } = useTranslation();
  const options = useMemo(() => preview?.mapping_options ?? [], [preview]);
  const { skip, groups } = useMemo(() => optionGroups(options), [options]);
  const held = heldStandardKeys(state, options);
  const headers = preview?.csv_columns ?? [];

  const pick = (column: number, key: string) => {
    onStateChange({ ...state, mapping: { ...state.mapping, [column]: key } });
    onMoneyCountry(column, null);
  };

  return (
    <div className="flex flex-col gap-4">
      <div className="rounded-xl border border-border p-3">
        <p className="mb-2 text-sm font-medium">{t("spreadsheet_import_pipeline_column", "Coluna de Pipeline")}</p>
        <Select
          value={state.source === null ? undefined : String(state.source)}
          onValueChange={(value) => onStateChange(moveSource(state, value === NO_SOURCE ? null : Number(value), options))}
        >
          <SelectTrigger className="w-full" aria-label={t("spreadsheet_import_pipeline_column", "Coluna de Pipeline")}>
            <SelectValue placeholder={t("spreadsheet_import_pipeline_placeholder", "Opcional: selecionar coluna")} />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value={NO_SOURCE}>{t("spreadsheet_import_no_pipeline", "Nenhuma")}</SelectItem>
            {headers.map((header, i) =>
              header.trim() === "" ? null : (
                <SelectItem key={i} value={String(i)}>
                  {header}
                </SelectItem>
              ),
            )}
          </SelectContent>
        </Select>
      </div>
      <div className="grid grid-cols-[1fr_auto_1fr] gap-x-3 text-xs font-semibold tracking-wide text-muted-foreground uppercase">
        <span>{t("spreadsheet_import_csv_columns", "Colunas do arquivo CSV")}</span>
        <span />
        <span>{t("spreadsheet_import_property_types", "Tipos de propriedades")}</span>
      </div>
      <ul className="flex flex-col gap-2">
        {headers.map((header, column) => {
          if (column === state.source) return null;
          const key = state.mapping[column];
          const option = optionOf(options, key);
          const label = columnLabel(header, column);
          return (
            <li key={column} className="flex flex-col gap-1.5" data-testid={`mapping-row-${column}`}>
              <div className="grid grid-cols-[1fr_auto_1fr] items-center gap-3">
                <span className={cn("truncate text-sm", key === SKIP_KEY && "text-muted-foreground line-through")}>{label}</span>
                <ArrowRight className="size-3.5 text-muted-foreground" aria-hidden="true" />
                <Select value={key ?? ""} onValueChange={(value) => pick(column, value)}>
                  <SelectTrigger className="w-full" aria-label={label}>
                    <SelectValue placeholder={t("spreadsheet_import_pick_field", "Selecione o campo")} />
                  </SelectTrigger>
                  <SelectContent>
                    {skip && (
                      <SelectItem value={skip.key}>
                        <OptionText option={skip} />
                      </SelectItem>
                    )}
                    {groups.map((group) => (
                      <SelectGroup key={group.group}>
                        <SelectLabel>{group.group}</SelectLabel>
                        {group.options.map((o) => (
                          <SelectItem key={o.key} value={o.key} disabled={isOptionDisabled(o, column, held)}>
                            <OptionText option={o} />
                          </SelectItem>
                        ))}
                      </SelectGroup>
                    ))}
                  </SelectContent>
                </Select>
              </div>
              {preview && isMoneyColumn(key, option) && (
                <MoneyLine preview={preview} column={column} picked={moneyCountries[column]} language={language} onPick={(country) => onMoneyCountry(column, country)} />
              )}
            </li>
          );
        })}
      </ul>
    </div>
  );
}

function MoneyLine({ preview, column, picked, language, onPick }: { preview: SpreadsheetPreview; column: number; picked: string | undefined; language: string; onPick: (country: string) => void }) {
  const { t } = useTranslation();
  const choice = moneyChoice(preview, column, picked, language);
  const countries = choice.detected ? countriesOfCurrency(choice.detected) : null;
  const picker = (list?: ReturnType<typeof countriesOfCurrency>) => <CurrencyCountryPicker country={choice.country} countries={list} onPick={(entry) => onPick(entry.iso2)} />;
  return (
    <div className="ml-auto flex items-center gap-2 text-xs text-muted-foreground" data-testid={`money-line-${column}`}>
      {countries && countries.length === 1 ? (
        <>
          <FlagImage iso2={countries[0]!.iso2} />
          <span>
            {t("spreadsheet_import_currency_detected", "Moeda detectada:")} <strong className="text-foreground">{choice.detected}</strong>
          </span>
        </>
      ) : countries && countries.length > 1 ? (
        <>
          <span>
            {choice.detected}
            {t("spreadsheet_import_currency_used_in", " é usado em ")}
            {countries.length}
            {t("spreadsheet_import_currency_which", " países — qual?")}
          </span>
          {picker(countries)}
        </>
      ) : (
        <>
          <span>{t("spreadsheet_import_currency_unknown", "A planilha não indica a moeda")}</span>
          {picker()}
        </>
      )}
    </div>
  );
}
