// Collapsed columns are kept per browser, company and environment; a column
// collapsed here is only collapsed here (hiding is for everyone).
import { useCallback, useLayoutEffect, useRef, useState } from "react";

export const collapsedKey = (companyId: unknown, environmentId: unknown) => `kanban_pipeline_collapsed_v1_${String(companyId)}_${String(environmentId)}`;

/** The stored map's keys; anything but a plain object of true values reads as none. */
export function readCollapsed(key: string): Set<string> {
  try {
    const parsed: unknown = JSON.parse(localStorage.getItem(key) ?? "null");
    if (parsed === null || typeof parsed !== "object" || Array.isArray(parsed)) return new Set();
    return new Set(Object.entries(parsed as Record<string, unknown>).flatMap(([k, v]) => (v === true ? [k] : [])));
  } catch {
    return new Set();
  }
}

export function writeCollapsed(key: string, collapsed: ReadonlySet<string>): void {
  try {
    if (collapsed.size === 0) localStorage.removeItem(key);
    else localStorage.setItem(key, JSON.stringify(Object.fromEntries([...collapsed].map((k) => [k, true]))));
  } catch {
    // storage blocked: collapse lasts for this page only
  }
}

export function useCollapsedColumns(companyId: unknown, environmentId: unknown) {
  const key = collapsedKey(companyId, environmentId);
  const [collapsed, setCollapsed] = useState<Set<string>>(() => readCollapsed(key));
  const readFor = useRef(key);
  // read before paint when the company or environment changes
  useLayoutEffect(() => {
    if (readFor.current === key) return;
    readFor.current = key;
    setCollapsed(readCollapsed(key));
  }, [key]);
  const toggle = useCallback(
    (column: string) => {
      setCollapsed((now) => {
        const next = new Set(now);
        if (next.has(column)) next.delete(column);
        else next.add(column);
        writeCollapsed(key, next);
        return next;
      });
    },
    [key],
  );
  return { collapsed, toggle };
}
