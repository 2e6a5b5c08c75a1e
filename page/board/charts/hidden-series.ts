// Which series a person hid in each chart of an environment, kept across
// reloads in local storage.
import { useCallback, useState } from "react";

export type ChartKey = "tasksByColumn" | "distribution" | "loadByAssignee" | "tasksCreatedByPeriod";

export const hiddenSeriesKey = (environmentId: number | string, chart: ChartKey) => `graphics:hiddenColumns:${environmentId}:${chart}`;

/** The stored list; anything unreadable counts as nothing hidden. */
export function readHiddenSeries(environmentId: number | string, chart: ChartKey): string[] {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(hiddenSeriesKey(environmentId, chart)) ?? "[]");
    return Array.isArray(value) ? value.map(String) : [];
  } catch {
    return [];
  }
}

function writeHiddenSeries(environmentId: number | string, chart: ChartKey, ids: readonly string[]): void {
  try {
    localStorage.setItem(hiddenSeriesKey(environmentId, chart), JSON.stringify(ids));
  } catch {
    // a refused write only loses the memory
  }
}

/** The hidden ids of one chart, written on every change (the page mounts afresh per environment, which reads them again). */
export function useHiddenSeries(environmentId: number, chart: ChartKey) {
  const [hidden, setHidden] = useState(() => readHiddenSeries(environmentId, chart));
  const update = useCallback(
    (next: string[]) => {
      writeHiddenSeries(environmentId, chart, next);
      setHidden(next);
    },
    [environmentId, chart],
  );
  const toggle = useCallback((id: string) => update(hidden.includes(id) ? hidden.filter((h) => h !== id) : [...hidden, id]), [hidden, update]);
  const showAll = useCallback(() => update([]), [update]);
  return { hidden, toggle, showAll };
}
