// Where each of the card's fields shows in the details, as the environment's
// field settings say, and the switch that flips the details side only.
import { dispatchWindowEvent, onWindowEvent } from "../../core/events";
import { useEffect, useReducer } from "react";
import { useEnvironmentContext, type Environment, type ViewOption } from "../../environments";
import { serverIdOf, type CardDetails } from "../card-record";

/** The rows of the details and their names in the environment's field settings. */
export const FIELD_ROWS = [
  ["email", "email", "e_mail", "E-mail"],
  ["phone", "phone", "phone_number", "Telefone"],
  ["description", "description", "information_text", "Informação"],
  ["priority", "priority", "priority_text", "Prioridade"],
  ["date", "due_date", "due_date", "Prazo"],
  ["dateCreate", "created_at", "created_at", "Criação"],
  ["lastUpdated", "status_changed_at", "last_updated", "Atualização"],
  ["dateConclusion", "date_conclusion", "conclusion_text", "Conclusão"],
  ["tags", "labels", "labels_text", "Etiquetas"],
  ["responsibles", "responsables", "responsibles", "Responsáveis"],
] as const;
export type FieldRow = (typeof FIELD_ROWS)[number][0];

const FIELD_OF = Object.fromEntries(FIELD_ROWS.map(([row, field]) => [row, field])) as Record<FieldRow, string>;

export const fieldNameOf = (row: FieldRow | `custom_${string}`): string => (row.startsWith("custom_") ? row.slice("custom_".length) : FIELD_OF[row as FieldRow]);

/** The next value of a details switch: only the details side changes, the tile side stays. */
export function nextDetailOption(option: ViewOption | undefined): ViewOption {
  switch (option) {
    case "BOTH":
      return "CARD";
    case "CARD":
      return "BOTH";
    case "NONE":
      return "DETAIL";
    case "DETAIL":
      return "NONE";
    default:
      return "BOTH";
  }
}

export const showsInDetails = (option: ViewOption) => option === "BOTH" || option === "DETAIL";

function listOption(list: unknown, field: string): ViewOption | undefined {
  if (!Array.isArray(list)) return undefined;
  const entry = list.find((e) => (e as { key?: unknown })?.key === field) as { view_option?: ViewOption } | undefined;
  return entry?.view_option;
}

/** A field's option in an environment at a hierarchy level; "BOTH" wherever nothing is set. */
export function viewOptionIn(environment: Pick<Environment, "fields" | "fields_by_level" | "fields_visibility"> | null | undefined, field: string, level: number, custom: boolean): ViewOption {
  if (!environment) return "BOTH";
  if (level >= 1) {
    const fields = environment.fields_by_level?.[String(level)];
    return listOption(fields?.native_fields, field) ?? listOption(fields?.custom_fields, field) ?? "BOTH";
  }
  const list = custom ? environment.fields?.custom_fields : environment.fields?.native_fields;
  return listOption(list, field) ?? environment.fields_visibility?.find((e) => e.field === field)?.view_option ?? "BOTH";
}

export interface DetailVisibility {
  /** The row's option; "BOTH" without an environment. */
  optionOf: (row: FieldRow | `custom_${string}`) => ViewOption;
  shows: (row: FieldRow | `custom_${string}`) => boolean;
  /** Writes an option of a row (nothing when the settings cannot be written from here). */
  set: (row: FieldRow | `custom_${string}`, option: ViewOption) => void;
  toggle: (row: FieldRow | `custom_${string}`) => void;
  canWrite: boolean;
}

/**
 * The card's field visibility, read from its home environment: the tab's
 * current environment when that is the home, else the home environment the
 * details carry (read only there: the settings are written through the
 * current environment).
 */
export function useDetailVisibility(details: CardDetails | undefined, homeEnvironmentId: number | undefined, level: number): DetailVisibility {
  const { environment, updateFieldVisibility, settingsReadOnly } = useEnvironmentContext();
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  useEffect(() => onWindowEvent("visibility-changed", redraw), []);
  const detailsEnvironment = details?.environment as (Environment & { id?: unknown }) | null | undefined;
  const homeIsCurrent = !!environment && (homeEnvironmentId === undefined || homeEnvironmentId === environment.id);
  const canWrite = homeIsCurrent && settingsReadOnly !== true;
  const source = homeIsCurrent
    ? environment
    : serverIdOf(detailsEnvironment?.id) === homeEnvironmentId
      ? detailsEnvironment
      : null;
  const optionOf = (row: FieldRow | `custom_${string}`) => viewOptionIn(source, fieldNameOf(row), level, row.startsWith("custom_"));
  const set = (row: FieldRow | `custom_${string}`, option: ViewOption) => {
    if (!canWrite) return;
    updateFieldVisibility(fieldNameOf(row), option, level);
    dispatchWindowEvent("visibility-changed");
  };
  return {
    optionOf,
    shows: (row) => showsInDetails(optionOf(row)),
    set,
    toggle: (row) => set(row, nextDetailOption(optionOf(row))),
    canWrite,
  };
}
