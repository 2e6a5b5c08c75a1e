// The summary each field of a column's table shows in its footer, kept in
// the browser per board column under "columnSummaries_{columnId}".
import { useCallback, useState } from "react";
import type { ColumnSummaryType } from "../../grid";

export const columnSummariesKey = (columnId: number | string) => `columnSummaries_${columnId}`;

export type ColumnSummaries = Record<string, ColumnSummaryType>;

export function readColumnSummaries(columnId: number | string, storage: Pick<Storage, "getItem"> = localStorage): ColumnSummaries {
  try {
    const value: unknown = JSON.parse(storage.getItem(columnSummariesKey(columnId)) ?? "{}");
    if (!value || typeof value !== "object" || Array.isArray(value)) return {};
    return Object.fromEntries(Object.entries(value).filter((entry): entry is [string, ColumnSummaryType] => typeof entry[1] === "string"));
  } catch {
    return {};
  }
}

export function useColumnSummaries(columnId: number | string) {
  const [map, setMap] = useState(() => readColumnSummaries(columnId));
  const set = useCallback(
    (field: string, type: ColumnSummaryType) =>
      setMap((now) => {
        const next = { ...now, [field]: type };
        if (type === "none") delete next[field];
        try {
          localStorage.setItem(columnSummariesKey(columnId), JSON.stringify(next));
        } catch {
          // storage full or refused: the summary still shows on this page
        }
        return next;
      }),
    [columnId],
  );
  return { map, set };
}
