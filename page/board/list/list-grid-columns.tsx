// The list's fields as the data grid's columns: the list's own fields in the
// user's order, then the environment's custom fields ("input_{id}"), each
// drawn by the list's cells; dates and numbers say so, for the summaries.
import type { ColumnDef } from "@tanstack/react-table";
import type { TFunction } from "i18next";
import { filesInInputs, gridRecordOf, InputTypeIcon, SELECT_COLUMN_ID, type GridColumnMeta, type GridFileRecord, type InputCard } from "../../grid";
import { createdText, dueDateCopyText } from "./cells/copy-text";
import { FieldCell, ListCell, SelectAllHeader, type ListCellContext } from "./ListGridCells";
import type { ListRow } from "./list-row";
import type { ListColumnId, ListColumnSpec } from "./table-columns";

export const FIELD_COLUMN_PREFIX = "input_";
export const fieldColumnId = (field: Pick<InputCard, "id">) => `${FIELD_COLUMN_PREFIX}${field.id}`;
const FIELD_WIDTH = 180;
const MAX_FILE_BYTES = 10 * 1024 * 1024;
const MAX_FILES = 10;

const ACCESSORS: Record<ListColumnId, (row: ListRow) => unknown> = {
  select: () => null,
  title: (row) => row.title,
  description: (row) => row.description,
  label_cards_active: (row) => row.label_cards_active,
  createdAt: (row) => row.createdAt,
  dueDate: (row) => row.dueDate,
  priority: (row) => row.priority || null,
  responsable: (row) => row.responsable,
};

const DATA_TYPES: Partial<Record<string, GridColumnMeta["dataType"]>> = { createdAt: "date", dueDate: "date", number: "number", date: "date", "datetime-local": "date" };

/** The text a field's value is summarised and copied by. */
function fieldValueOf(row: ListRow, field: InputCard): unknown {
  const entry = row.inputs.find((i) => Number(i.input_card_id ?? i.input_id) === field.id);
  if (!entry) return null;
  const content = entry.option_select_id ? ((entry.option_select as { content?: unknown } | null)?.content ?? entry.value) : (entry.content ?? entry.value);
  if (content === null || content === undefined || String(content).trim().toLowerCase() === "null" || String(content).trim() === "") return null;
  return DATA_TYPES[field.type] === "number" ? Number(content) : String(content);
}

// a file cell's records, made once per `inputs` list, so an unchanged row hands the grid the same value
function fileRecordsReader(field: InputCard, columnId: string) {
  const made = new WeakMap<object, GridFileRecord[]>();
  return (row: ListRow): readonly GridFileRecord[] => {
    const pending = row.pendingFiles?.[columnId];
    if (pending) return pending;
    let records = made.get(row.inputs);
    if (!records) {
      records = filesInInputs(row.inputs, field).map(gridRecordOf);
      made.set(row.inputs, records);
    }
    return records;
  };
}

/** A file field's column: the grid's own file cell, which takes files up to 10 MiB each and 10 per cell. */
function fileColumn(field: InputCard): ColumnDef<ListRow, unknown> {
  const id = fieldColumnId(field);
  return {
    id,
    accessorFn: fileRecordsReader(field, id),
    size: FIELD_WIDTH,
    enableSorting: false,
    meta: {
      label: field.name,
      icon: <InputTypeIcon type={field.type} className="size-3.5" />,
      cell: { variant: "file", maxFileSize: MAX_FILE_BYTES, maxFiles: MAX_FILES, multiple: true },
    } satisfies GridColumnMeta,
  };
}

const cellOf =
  (id: ListColumnId) =>
  (context: unknown): React.ReactNode => <ListCell id={id} context={context as ListCellContext} />;

export function listGridColumns(specs: readonly ListColumnSpec[], fields: readonly InputCard[], t: TFunction): ColumnDef<ListRow, unknown>[] {
  const own = specs.map((spec): ColumnDef<ListRow, unknown> => {
    if (spec.id === "select")
      return {
        id: SELECT_COLUMN_ID,
        size: 40,
        minSize: 40,
        enableResizing: false,
        enableSorting: false,
        enableHiding: false,
        meta: { grow: false, label: t(...spec.header) } satisfies GridColumnMeta,
        header: (_context: unknown) => <SelectAllHeader />,
        cell: (context: unknown) => <ListCell id="select" context={context as ListCellContext} />,
      };
    return {
      id: spec.id,
      accessorFn: ACCESSORS[spec.id],
      size: spec.width,
      enableSorting: false,
      enableHiding: spec.id !== "title",
      meta: { label: t(...spec.header), dataType: DATA_TYPES[spec.id], clipboardValue: clipboardTextOf(spec.id) } satisfies GridColumnMeta,
      cell: cellOf(spec.id),
    };
  });
  const custom = fields.map(
    (field): ColumnDef<ListRow, unknown> => field.type === "file" ? fileColumn(field) : ({
      id: fieldColumnId(field),
      accessorFn: (row) => fieldValueOf(row, field),
      size: FIELD_WIDTH,
      enableSorting: false,
      meta: { label: field.name, icon: <InputTypeIcon type={field.type} className="size-3.5" />, dataType: DATA_TYPES[field.type] } satisfies GridColumnMeta,
      cell: (context: unknown) => <FieldCell field={field} context={context as ListCellContext} />,
    }),
  );
  return [...own, ...custom];
}

const namesOf = (value: unknown, of: (entry: Record<string, Record<string, unknown> | undefined>) => unknown) =>
  Array.isArray(value) ? value.map((entry) => String(of(entry as never) ?? "")).join(", ") : "";

// dates copy as the cells show them, labels and people as their names
function clipboardTextOf(id: ListColumnId): GridColumnMeta["clipboardValue"] {
  switch (id) {
    case "createdAt":
      return (value) => (value ? createdText(value as string) : "");
    case "dueDate":
      return (value) => dueDateCopyText(value as string | null);
    case "label_cards_active":
      return (value) => namesOf(value, (l) => l.label?.name ?? (l as Record<string, unknown>).name);
    case "responsable":
      return (value) => namesOf(value, (r) => r.user?.name ?? (r as Record<string, unknown>).name);
    default:
      return undefined;
  }
}
