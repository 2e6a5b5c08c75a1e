import { getLocalItem, setLocalItem } from "../core/api";
import { sanitizeInternalPath } from "../core/links";

/** Where the user was in one company, per user and device. */
export interface LayoutNavRecord {
  version: 1;
  updatedAt: string;
  lastMainRoute?: string;
  lastEnvironmentViewByEnvUuid: Record<string, EnvironmentView>;
  openFoldersById: Record<string, boolean>;
}

export type EnvironmentView = "k" | "list";

type Id = string | number | null | undefined;

function present(id: Id): id is string | number {
  return id !== null && id !== undefined && String(id) !== "";
}

/** The storage key of a user's record in a company, or null when either id is missing. */
export function layoutNavKey(userId: Id, companyId: Id): string | null {
  return present(userId) && present(companyId) ? `layout_nav_v1_${userId}_${companyId}` : null;
}

function freshRecord(): LayoutNavRecord {
  return { version: 1, updatedAt: new Date().toISOString(), lastEnvironmentViewByEnvUuid: {}, openFoldersById: {} };
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

function sanitizeRecord(value: unknown): LayoutNavRecord {
  if (!isPlainObject(value)) return freshRecord();
  const views: Record<string, EnvironmentView> = {};
  if (isPlainObject(value.lastEnvironmentViewByEnvUuid)) {
    for (const [uuid, view] of Object.entries(value.lastEnvironmentViewByEnvUuid)) {
      if (view === "k" || view === "list") views[uuid] = view;
    }
  }
  const folders: Record<string, boolean> = {};
  if (isPlainObject(value.openFoldersById)) {
    for (const [id, open] of Object.entries(value.openFoldersById)) {
      if (typeof open === "boolean") folders[id] = open;
    }
  }
  const record: LayoutNavRecord = {
    version: 1,
    updatedAt: typeof value.updatedAt === "string" ? value.updatedAt : new Date().toISOString(),
    lastEnvironmentViewByEnvUuid: views,
    openFoldersById: folders,
  };
  if (typeof value.lastMainRoute === "string") record.lastMainRoute = value.lastMainRoute;
  return record;
}

export function readLayoutNav(key: string | null): LayoutNavRecord {
  if (!key) return freshRecord();
  const text = getLocalItem(key);
  if (text === null) return freshRecord();
  try {
    return sanitizeRecord(JSON.parse(text));
  } catch {
    return freshRecord();
  }
}

/** Overlays the given fields on the stored record (a given map replaces the stored one). */
export function writeLayoutNav(key: string | null, changes: Partial<Omit<LayoutNavRecord, "version" | "updatedAt">>): LayoutNavRecord {
  if (!key) return freshRecord();
  const next: LayoutNavRecord = { ...readLayoutNav(key), ...changes, version: 1, updatedAt: new Date().toISOString() };
  setLocalItem(key, JSON.stringify(next));
  return next;
}

/** The path without its fragment and query, and without trailing slashes. */
export function normalizePath(path: string): string {
  let cut = path.split("#")[0] ?? "";
  cut = cut.split("?")[0] ?? "";
  if (cut.length > 1) cut = cut.replace(/\/+$/, "");
  return cut === "" ? "/" : cut;
}

const SEG = "[^/]+";
const MAIN_ROUTE_ITSELF = new RegExp(
  `^/c/${SEG}(?:/(?:inbox|notification|notes|calendar|graphics)|/f/${SEG}|/e/${SEG}/(?:k|list))?$`,
);
const TASK_ON_BOARD = new RegExp(`^(/c/${SEG}/e/${SEG})/t/${SEG}/(?:k|card)$`);
const ENVIRONMENT_ROUTE = new RegExp(`^/c/${SEG}/e/(${SEG})/.+$`);
const VIEW_ROUTE = new RegExp(`^/c/${SEG}/e/${SEG}/(k|list)$`);

/** The route the sections return to for a path, or null for paths that are not main routes. */
export function mainRouteOf(path: string): string | null {
  const normal = normalizePath(path);
  if (MAIN_ROUTE_ITSELF.test(normal)) return normal;
  const task = TASK_ON_BOARD.exec(normal);
  return task ? `${task[1]}/k` : null;
}

export function environmentUuidOfRoute(path: string): string | null {
  return ENVIRONMENT_ROUTE.exec(normalizePath(path))?.[1] ?? null;
}

export function viewOfRoute(path: string): EnvironmentView | null {
  const view = VIEW_ROUTE.exec(normalizePath(path))?.[1];
  return view === "k" || view === "list" ? view : null;
}

/** The address of an environment in the view the user last used there. */
export function lastEnvironmentRoute(
  enterpriseUuid: string | null | undefined,
  environmentUuid: string | null | undefined,
  layoutState: LayoutNavRecord,
): string | null {
  if (!enterpriseUuid || !environmentUuid) return null;
  const view =
    layoutState.lastEnvironmentViewByEnvUuid[environmentUuid] ??
    (layoutState.lastMainRoute ? viewOfRoute(layoutState.lastMainRoute) : null) ??
    "k";
  return `/c/${enterpriseUuid}/e/${environmentUuid}/${view}`;
}

/** Records a visited path in the record under the key; writes only when something changed. */
export function recordMainRoute(key: string | null, path: string): void {
  if (!key) return;
  const main = mainRouteOf(path);
  if (!main) return;
  const environment = environmentUuidOfRoute(main);
  const view = viewOfRoute(main);
  const record = readLayoutNav(key);
  const viewKnown = !environment || !view || record.lastEnvironmentViewByEnvUuid[environment] === view;
  if (record.lastMainRoute === main && viewKnown) return;
  const changes: Partial<LayoutNavRecord> = { lastMainRoute: main };
  if (environment && view) changes.lastEnvironmentViewByEnvUuid = { ...record.lastEnvironmentViewByEnvUuid, [environment]: view };
  writeLayoutNav(key, changes);
}

/**
 * The board address that opens a card once the board has loaded it. Every
 * part comes from data, so each is encoded and the result must stay an
 * in-app path.
 */
export function openTaskPath(companyUuid: string, environmentUuid: string, cardId: string | number): string | null {
  if (!companyUuid || !environmentUuid || cardId === "") return null;
  const path = `/c/${encodeURIComponent(companyUuid)}/e/${encodeURIComponent(environmentUuid)}/k?open_task=${encodeURIComponent(String(cardId))}`;
  return sanitizeInternalPath(path);
}
