// The list's file-field cells: files dropped or chosen in a cell are stored
// on the card of the row and its copies take them; the grid's placeholders
// ("Uploading...") are kept on the row here until the storing ends.
import type { TFunction } from "i18next";
import { useCallback, useMemo, useState } from "react";
import { apiErrorData } from "../../core/api";
import {
  attachInputFiles,
  fileKeyOf,
  filesInInputs,
  gridRecordOf,
  removeInputFiles,
  valueInInputs,
  type CellUpdate,
  type GridFileRecord,
  type InputCard,
} from "../../grid";
import { fieldColumnId } from "./list-grid-columns";
import type { ListRow } from "./list-row";

type Pending = ReadonlyMap<string, ReadonlyMap<string, readonly GridFileRecord[]>>;

const isServerRow = (row: ListRow | undefined): row is ListRow => row !== undefined && row.id > 0 && Number.isInteger(row.id);
const rowKey = (row: ListRow) => String(row.id);

/** The service's own reason when it gave one, else the fallback. */
function failureText(error: unknown, fallback: string): string {
  const message = (apiErrorData(error) as { message?: unknown } | undefined)?.message;
  return typeof message === "string" && message.trim() !== "" ? message : fallback;
}

/** The pending files of a cell after a grid update: kept while any is a placeholder, forgotten once none is. */
export function nextPending(pending: Pending, row: ListRow, columnId: string, files: readonly GridFileRecord[]): Pending {
  const key = rowKey(row);
  const cells = new Map(pending.get(key) ?? []);
  if (files.some((f) => f.uploading)) cells.set(columnId, files);
  else if (!cells.delete(columnId)) return pending;
  const next = new Map(pending);
  if (cells.size > 0) next.set(key, cells);
  else next.delete(key);
  return next;
}

/** The rows with their pending files; rows without keep their identity. */
export function withPendingFiles(rows: readonly ListRow[], pending: Pending): ListRow[] {
  if (pending.size === 0) return rows as ListRow[];
  return rows.map((row) => {
    const cells = pending.get(rowKey(row));
    return cells ? { ...row, pendingFiles: Object.fromEntries(cells) } : row;
  });
}

export interface ListFileCells {
  onFilesUpload: (upload: { files: File[]; rowIndex: number; columnId: string }) => Promise<GridFileRecord[]>;
  onFilesDelete: (removal: { fileIds: string[]; rowIndex: number; columnId: string }) => Promise<void>;
  /** The grid's cell updates: the file cells' ones are kept as pending files. */
  onDataUpdate: (updates: CellUpdate[]) => void;
  withPending: (rows: readonly ListRow[]) => ListRow[];
}

export function useListFileCells(fields: readonly InputCard[], rowAt: (rowIndex: number) => ListRow | undefined, t: TFunction): ListFileCells {
  const [pending, setPending] = useState<Pending>(() => new Map());
  const byColumn = useMemo(() => new Map(fields.filter((f) => f.type === "file").map((f) => [fieldColumnId(f), f])), [fields]);

  const target = (rowIndex: number, columnId: string) => {
    const row = rowAt(rowIndex);
    const field = byColumn.get(columnId);
    return isServerRow(row) && field ? { row, field, card: { id: row.id, uuid: row.uuid || null } } : null;
  };

  const onFilesUpload: ListFileCells["onFilesUpload"] = async ({ files, rowIndex, columnId }) => {
    const fallback = t("list_file_upload_failed", "Não foi possível enviar o arquivo.");
    const at = target(rowIndex, columnId);
    if (!at) throw new Error(fallback);
    try {
      const stored = await attachInputFiles(files, at.field, at.card, valueInInputs(at.row.inputs, at.field).id);
      return stored.map(gridRecordOf);
    } catch (error) {
      throw new Error(failureText(error, fallback));
    }
  };

  const onFilesDelete: ListFileCells["onFilesDelete"] = async ({ fileIds, rowIndex, columnId }) => {
    const fallback = t("could_not_delete_file", "Não foi possível deletar o arquivo");
    const at = target(rowIndex, columnId);
    if (!at) throw new Error(fallback);
    const gone = new Set(fileIds);
    try {
      await removeInputFiles(
        filesInInputs(at.row.inputs, at.field).filter((f) => gone.has(fileKeyOf(f))),
        at.field,
        at.card,
      );
    } catch (error) {
      throw new Error(failureText(error, fallback));
    }
  };

  const onDataUpdate = (updates: CellUpdate[]) => {
    for (const update of updates) {
      const row = rowAt(update.rowIndex);
      if (!byColumn.has(update.columnId) || !isServerRow(row) || !Array.isArray(update.value)) continue;
      setPending((now) => nextPending(now, row, update.columnId, update.value as GridFileRecord[]));
    }
  };

  const withPending = useCallback((rows: readonly ListRow[]) => withPendingFiles(rows, pending), [pending]);
  return { onFilesUpload, onFilesDelete, onDataUpdate, withPending };
}
