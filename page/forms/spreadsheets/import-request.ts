// The body of the import call, built from the dialog's choices and the
// current preview, and the country a money column's values are in.
import { countriesOfCurrency, countryForLocale, currencyForCountry } from "../../grid";
import { countsForImport, isMoneyColumn, NEW_FIELD_GROUP, optionOf, PIPELINE_KEY, type MappingState } from "./column-mapping";
import { detectSampleCurrency } from "./sample-currency";
import type { SpreadsheetPreview } from "./spreadsheet-records";

export interface ColumnMappingItem {
  csv_column: string;
  target: string;
  input_card_uuid?: string;
  label?: string;
  currency_code?: string;
  country_code?: string;
}

export interface SpreadsheetImportRequest {
  file_token: string;
  environment_uuid: string | null;
  environment_name: string | null;
  environment_emoji: string | null;
  environment_color: string | null;
  folder_uuid: string | null;
  column_mapping: ColumnMappingItem[];
  skip_rows?: 1;
}

export type ImportTarget =
  | { mode: "select"; environmentUuid: string }
  | { mode: "new"; name: string; emoji: string; color: string; folderId: number | null };

/** A column's cells across the sample rows. */
export const columnCells = (preview: Pick<SpreadsheetPreview, "sample_rows">, column: number) => preview.sample_rows.map((row) => row[column] ?? "");

export interface MoneyChoice {
  /** the currency the samples name, if they name exactly one */
  detected: string | null;
  country: string;
  currency: string;
}

/** The country and currency of a money column: the user's pick, else the detected currency's first country, else the language's. */
export function moneyChoice(preview: Pick<SpreadsheetPreview, "sample_rows">, column: number, picked: string | undefined, language: string): MoneyChoice {
  const detected = detectSampleCurrency(columnCells(preview, column));
  const country = picked ?? (detected ? countriesOfCurrency(detected)[0]?.iso2 : undefined) ?? countryForLocale(language);
  return { detected, country, currency: detected ?? currencyForCountry(country) };
}

export function buildImportRequest(input: {
  preview: SpreadsheetPreview;
  state: MappingState;
  target: ImportTarget;
  skipFirstRow: boolean;
  moneyCountries: Readonly<Record<number, string>>;
  language: string;
}): SpreadsheetImportRequest {
  const { preview, state, target } = input;
  const headers = preview.csv_columns;
  const items: ColumnMappingItem[] = [];
  headers.forEach((header, column) => {
    const key = state.mapping[column];
    if (key === undefined || !countsForImport(column, headers, state.source)) return;
    const option = optionOf(preview.mapping_options, key);
    const money = () => {
      if (!isMoneyColumn(key, option)) return {};
      const choice = moneyChoice(preview, column, input.moneyCountries[column], input.language);
      return { currency_code: choice.currency, country_code: choice.country };
    };
    if (option?.input_card_uuid) items.push({ csv_column: header, target: "existing_field", input_card_uuid: option.input_card_uuid, ...money() });
    else if (option?.group === NEW_FIELD_GROUP) items.push({ csv_column: header, target: key, label: header, ...money() });
    else items.push({ csv_column: header, target: key });
  });
  const source = state.source;
  if (source !== null && (headers[source] ?? "").trim() !== "") items.push({ csv_column: headers[source]!, target: PIPELINE_KEY });
  const chosen = target.mode === "select";
  return {
    file_token: preview.file_token,
    environment_uuid: chosen ? target.environmentUuid : null,
    environment_name: chosen ? null : target.name,
    environment_emoji: chosen ? null : target.emoji,
    environment_color: chosen ? null : target.color,
    folder_uuid: chosen || target.folderId === null ? null : String(target.folderId),
    column_mapping: items,
    ...(input.skipFirstRow ? { skip_rows: 1 as const } : {}),
  };
}
