// The rules of the import's column mapping: the first mapping from the
// service's suggestions, the lists each column offers, the standard fields
// that only one column may hold, the board-column source and the required
// field.
import type { MappingOption, SpreadsheetPreview } from "./spreadsheet-records";

export const SKIP_KEY = "skip";
export const PIPELINE_KEY = "pipeline";
export const STANDARD_GROUP = "Padrão";
export const NEW_FIELD_GROUP = "Novo Campo";
export const REQUIRED_KEYS = ["title"] as const;

/** Column position to option key. */
export type ColumnMapping = Readonly<Record<number, string>>;

export interface MappingState {
  mapping: ColumnMapping;
  /** the column whose values name the board columns */
  source: number | null;
}

const isBlank = (header: string | undefined) => (header ?? "").trim() === "";

/** How a column is named on screen: its header, or its position when the header is blank. */
export const columnLabel = (header: string, index: number) => (isBlank(header) ? `(Coluna ${index + 1})` : header);

/** The mapping the service suggests: its keys, and the last column suggested as the board-column source. */
export function initialMapping(preview: Pick<SpreadsheetPreview, "suggested_mapping">): MappingState {
  const mapping: Record<number, string> = {};
  let source: number | null = null;
  preview.suggested_mapping.forEach((key, index) => {
    if (key === PIPELINE_KEY) source = index;
    else if (key !== "") mapping[index] = key;
  });
  return { mapping, source };
}

export interface OptionGroup {
  group: string;
  options: MappingOption[];
}

/** "skip" apart, then one section per group in the order the groups first appear; "pipeline" is never listed. */
export function optionGroups(options: readonly MappingOption[]): { skip: MappingOption | undefined; groups: OptionGroup[] } {
  const groups: OptionGroup[] = [];
  for (const option of options) {
    if (option.key === SKIP_KEY || option.key === PIPELINE_KEY) continue;
    let section = groups.find((g) => g.group === option.group);
    if (!section) groups.push((section = { group: option.group, options: [] }));
    section.options.push(option);
  }
  return { skip: options.find((o) => o.key === SKIP_KEY), groups };
}

/** Standard keys and the column holding each, the source excepted: built once per render for every list. */
export function heldStandardKeys(state: MappingState, options: readonly MappingOption[]): Map<string, number> {
  const standard = new Set(options.filter((o) => o.group === STANDARD_GROUP).map((o) => o.key));
  const held = new Map<string, number>();
  for (const [position, key] of Object.entries(state.mapping)) {
    const column = Number(position);
    if (column !== state.source && standard.has(key) && !held.has(key)) held.set(key, column);
  }
  return held;
}

/** A standard option another column holds is disabled in this column's list. */
export const isOptionDisabled = (option: MappingOption, column: number, held: ReadonlyMap<string, number>) => {
  const holder = held.get(option.key);
  return holder !== undefined && holder !== column;
};

/**
 * Moves the board-column source. The column it leaves returns with its field,
 * unless that is a standard field another column (neither source) now holds.
 */
export function moveSource(state: MappingState, next: number | null, options: readonly MappingOption[]): MappingState {
  const previous = state.source;
  if (previous === null || previous === next) return { ...state, source: next };
  const key = state.mapping[previous];
  const standard = options.some((o) => o.key === key && o.group === STANDARD_GROUP);
  const takenElsewhere =
    key !== undefined &&
    standard &&
    Object.entries(state.mapping).some(([position, other]) => other === key && Number(position) !== previous && Number(position) !== next);
  if (!takenElsewhere) return { ...state, source: next };
  const mapping = { ...state.mapping };
  delete mapping[previous];
  return { mapping, source: next };
}

/** Columns that count: not the source, with a header. */
export const countsForImport = (column: number, headers: readonly string[], source: number | null) => column !== source && !isBlank(headers[column]);

/** The required keys no counting column holds. */
export function missingRequired(state: MappingState, headers: readonly string[]): string[] {
  const held = new Set(
    Object.entries(state.mapping)
      .filter(([position]) => countsForImport(Number(position), headers, state.source))
      .map(([, key]) => key),
  );
  return REQUIRED_KEYS.filter((key) => !held.has(key));
}

/** The option a key names (the first with it). */
export const optionOf = (options: readonly MappingOption[], key: string | undefined) => (key === undefined ? undefined : options.find((o) => o.key === key));

/** A money column: the "currency" key or an option of type "currency". */
export const isMoneyColumn = (key: string | undefined, option: MappingOption | undefined) => key === "currency" || option?.type === "currency";
