// The user's choice of card fields shown on the board and the list, one map
// per environment: kept in local storage by each view and in one service copy
// shared by both (the environment travels in the tab's scope header).
import { useCallback, useEffect, useRef, useState } from "react";
import { z } from "zod";
import { apiClient } from "../../core/api";

export type ColumnVisibilityMap = Record<string, boolean>;
export type VisibilityView = "kanban" | "list";

const PATH = "/environment/preferences/column-visibility";
const SAVE_DELAY_MS = 1000;
const mapSchema = z.record(z.string(), z.boolean());

/** The environment named outright, when the caller knows it; else the tab's scope header names it. */
const scoped = (environmentUuid?: string) => (environmentUuid ? { headers: { "X-Environment-Id": environmentUuid } } : undefined);

/** The service's map, or null when it holds none (or answered something else). */
export async function getColumnVisibility(environmentUuid?: string): Promise<ColumnVisibilityMap | null> {
  const body = (await apiClient.get(PATH, { ...scoped(environmentUuid), firstScreen: true })).data as { data?: unknown } | null;
  const parsed = mapSchema.safeParse(body?.data);
  return parsed.success ? parsed.data : null;
}

/** Sends the view's whole map. */
export async function saveColumnVisibility(map: ColumnVisibilityMap, environmentUuid?: string): Promise<void> {
  await apiClient.patch(PATH, { column_visibility: map }, scoped(environmentUuid));
}

export const visibilityStorageKey = (view: VisibilityView, environmentUuid: string) => `view-columns:${view}_${environmentUuid}`;

function readStored(key: string): ColumnVisibilityMap {
  try {
    const parsed = mapSchema.safeParse(JSON.parse(window.localStorage.getItem(key) ?? "{}"));
    return parsed.success ? parsed.data : {};
  } catch {
    return {};
  }
}

function writeStored(key: string, map: ColumnVisibilityMap): void {
  try {
    window.localStorage.setItem(key, JSON.stringify(map));
  } catch {
    // storage full or refused: the map still lives in the view
  }
}

/**
 * The view's map for an environment: the local copy at once, replaced by the
 * service's when it holds one; each toggle is stored locally and the whole
 * map saved 1000 ms after the last toggle. Failed reads and saves keep the
 * local map. A missing key means shown.
 */
export function useColumnVisibility(view: VisibilityView, environmentUuid: string | null | undefined) {
  const storageKey = environmentUuid ? visibilityStorageKey(view, environmentUuid) : null;
  const [state, setState] = useState<{ key: string | null; map: ColumnVisibilityMap }>(() => ({
    key: storageKey,
    map: storageKey ? readStored(storageKey) : {},
  }));
  // entering another environment starts from its local copy
  let current = state;
  if (state.key !== storageKey) {
    current = { key: storageKey, map: storageKey ? readStored(storageKey) : {} };
    setState(current);
  }
  const pending = useRef<{ timer: ReturnType<typeof setTimeout>; map: ColumnVisibilityMap; environmentUuid: string } | null>(null);

  useEffect(() => {
    if (!storageKey || !environmentUuid) return;
    let live = true;
    getColumnVisibility(environmentUuid)
      .then((remote) => {
        if (!live || !remote) return;
        writeStored(storageKey, remote);
        setState((s) => (s.key === storageKey ? { key: storageKey, map: remote } : s));
      })
      .catch(() => undefined);
    return () => {
      live = false;
      // a pending save goes out for the environment it was made in
      const waiting = pending.current;
      if (!waiting) return;
      clearTimeout(waiting.timer);
      pending.current = null;
      void saveColumnVisibility(waiting.map, waiting.environmentUuid).catch(() => undefined);
    };
  }, [storageKey, environmentUuid]);

  const setShown = useCallback(
    (field: string, shown: boolean) => {
      if (!storageKey || !environmentUuid) return;
      setState((s) => {
        const map = { ...s.map, [field]: shown };
        writeStored(storageKey, map);
        if (pending.current) clearTimeout(pending.current.timer);
        const timer = setTimeout(() => {
          pending.current = null;
          void saveColumnVisibility(map, environmentUuid).catch(() => undefined);
        }, SAVE_DELAY_MS);
        pending.current = { timer, map, environmentUuid };
        return { key: storageKey, map };
      });
    },
    [storageKey, environmentUuid],
  );

  const map = current.map;
  const isShown = useCallback((field: string) => map[field] !== false, [map]);
  return { map, isShown, setShown };
}
