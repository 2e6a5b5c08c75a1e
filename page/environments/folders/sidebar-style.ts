// The user's position map of the folder tree and the rules that turn a drop
// into a new map or an environment move.

/** A folder's place among the root items, its open state and its inner order. */
export interface FolderEntry {
  position?: number;
  is_open?: boolean;
  sort?: Record<string, number>;
  [field: string]: unknown;
}

/** "folder_{id}" → FolderEntry (or an older bare number); "ambiente_{id}" → root place. */
export type SidebarStyle = Record<string, unknown>;

export const UNPLACED = 99999;
export const folderKey = (id: number | string) => `folder_${id}`;
export const environmentKey = (id: number | string) => `ambiente_${id}`;

const isEntry = (value: unknown): value is FolderEntry => value !== null && typeof value === "object" && !Array.isArray(value);
const isPlace = (value: unknown): value is number => typeof value === "number" && Number.isInteger(value) && value >= 0;

/** The folder id of a key, forgiving doubled prefixes and a trailing "_" (folder_folder_3, folder_3_). */
export function folderIdOfKey(key: string): string | null {
  if (!key.startsWith("folder")) return null;
  let rest = key;
  while (rest.startsWith("folder")) rest = rest.replace(/^folder_?/, "");
  rest = rest.replace(/_+$/, "");
  return rest === "" ? null : rest;
}

/** The stored key of a folder's entry, the exact one first. */
function keyOfFolder(style: SidebarStyle, id: number | string): string | undefined {
  const exact = folderKey(id);
  if (exact in style) return exact;
  return Object.keys(style).find((key) => folderIdOfKey(key) === String(id));
}

export function folderEntryOf(style: SidebarStyle, id: number | string): unknown {
  const key = keyOfFolder(style, id);
  return key === undefined ? undefined : style[key];
}

/** Display order reads only an entry's `position`: a bare number counts as unplaced. */
export function folderPlace(style: SidebarStyle, id: number | string): number {
  const entry = folderEntryOf(style, id);
  return isEntry(entry) && isPlace(entry.position) ? entry.position : UNPLACED;
}

export function rootEnvironmentPlace(style: SidebarStyle, id: number | string): number {
  const place = style[environmentKey(id)];
  return isPlace(place) ? place : UNPLACED;
}

export function placeInFolder(style: SidebarStyle, folderId: number | string, key: string): number {
  const entry = folderEntryOf(style, folderId);
  const place = isEntry(entry) ? entry.sort?.[key] : undefined;
  return isPlace(place) ? place : UNPLACED;
}

export function folderOpenState(style: SidebarStyle, id: number | string): boolean | undefined {
  const entry = folderEntryOf(style, id);
  return isEntry(entry) && typeof entry.is_open === "boolean" ? entry.is_open : undefined;
}

/** A stable sort by place: unplaced items keep the service's order after the placed ones. */
export function byPlace<T>(items: readonly T[], place: (item: T) => number): T[] {
  return items
    .map((item, index) => ({ item, index, place: place(item) }))
    .sort((a, b) => a.place - b.place || a.index - b.index)
    .map((e) => e.item);
}

/** The map with the folder's open state set, as a toggle saves it. */
export function withFolderOpen(style: SidebarStyle, id: number | string, open: boolean): SidebarStyle {
  const key = keyOfFolder(style, id) ?? folderKey(id);
  const old = style[key];
  const entry: FolderEntry = isEntry(old) ? { ...old } : isPlace(old) ? { position: old, sort: {} } : { sort: {} };
  return { ...style, [key]: { ...entry, is_open: open } };
}

const arrayMove = <T>(list: readonly T[], from: number, to: number): T[] => {
  const next = [...list];
  const [item] = next.splice(from, 1);
  next.splice(to, 0, item as T);
  return next;
};

export type DropMode = "sidebar" | "organiser";

export interface DropContext {
  style: SidebarStyle;
  /** R_f: the top-level folders' keys in order. */
  rootFolders: string[];
  /** R_e: the root environments' keys in order. */
  rootEnvironments: string[];
  /** E(F): each top-level folder's environments' keys in order, by the folder's key. */
  folderEnvironments: Record<string, string[]>;
  mode: DropMode;
  /** The id of the root drop zone of this tree. */
  rootZone: string;
  /** The folder's open state as shown (sidebar only). */
  openState?: (folderId: string) => boolean | undefined;
  /** Where the pointer lies in the target's row, 0 at its top and 1 at its bottom. */
  pointer?: number;
}

export type DropOutcome =
  | { kind: "style"; style: SidebarStyle }
  | { kind: "move"; environmentId: number; folderId: number | null; position: number }
  | null;

/** `is_open` of a rewritten folder entry. */
function openFor(ctx: DropContext, key: string, old: unknown, fallback: boolean): { is_open?: boolean } {
  const had = isEntry(old) && typeof old.is_open === "boolean" ? old.is_open : undefined;
  if (ctx.mode === "organiser") return had === undefined ? {} : { is_open: had };
  const id = folderIdOfKey(key);
  return { is_open: (id === null ? undefined : ctx.openState?.(id)) ?? had ?? fallback };
}

const entryFrom = (old: unknown): FolderEntry => (isEntry(old) ? { ...old } : isPlace(old) ? { position: old, sort: {} } : { sort: {} });

/** Turns a drag that ended on `target` into a new map, an environment move, or nothing. */
export function dropOutcome(active: string, target: string | null | undefined, ctx: DropContext): DropOutcome {
  if (!target || target === active) return null;
  const activeIsFolder = active.startsWith("folder_");
  if (!activeIsFolder && !active.startsWith("ambiente_")) return null;
  const { rootFolders: rf, rootEnvironments: re, folderEnvironments: fe } = ctx;

  if (activeIsFolder && rf.includes(active) && rf.includes(target)) {
    const order = arrayMove(rf, rf.indexOf(active), rf.indexOf(target));
    const style = { ...ctx.style };
    order.forEach((key, position) => {
      const stored = keyOfFolder(style, folderIdOfKey(key) ?? key) ?? key;
      const old = style[stored];
      style[stored] = { ...entryFrom(old), position, ...openFor(ctx, key, old, false) };
    });
    return { kind: "style", style: normalized(style, ctx) };
  }
  if (!activeIsFolder && re.includes(active) && re.includes(target)) {
    const order = arrayMove(re, re.indexOf(active), re.indexOf(target));
    const style = { ...ctx.style };
    order.forEach((key, index) => (style[key] = index));
    return { kind: "style", style: normalized(style, ctx) };
  }
  if (activeIsFolder && rf.includes(active) && re.includes(target)) return null;

  if (!activeIsFolder) {
    const sameFolder = Object.entries(fe).find(([, list]) => list.includes(active) && list.includes(target));
    if (sameFolder) {
      const [key, list] = sameFolder;
      const order = arrayMove(list, list.indexOf(active), list.indexOf(target));
      const style = { ...ctx.style };
      const stored = keyOfFolder(style, folderIdOfKey(key) ?? key) ?? key;
      const old = style[stored];
      const entry = entryFrom(old);
      const sort = { ...(entry.sort ?? {}) };
      order.forEach((k, index) => (sort[k] = index));
      style[stored] = { ...entry, sort, ...openFor(ctx, key, old, true) };
      return { kind: "style", style: normalized(style, ctx) };
    }
    const holder = rf.includes(target) ? target : Object.keys(fe).find((key) => fe[key]!.includes(target));
    const environmentId = Number(active.slice("ambiente_".length));
    if (holder) {
      const list = (fe[holder] ?? []).filter((k) => k !== active);
      const at = list.indexOf(target);
      return { kind: "move", environmentId, folderId: Number(folderIdOfKey(holder)), position: at < 0 ? list.length : at };
    }
    const list = re.filter((k) => k !== active);
    const at = list.indexOf(target);
    return { kind: "move", environmentId, folderId: null, position: at < 0 ? list.length : at };
  }
  return { kind: "style", style: normalized(placeFolder(active, target, ctx), ctx) };
}

/** Rule for a folder dropped anywhere but on another top-level folder: record it in a container's order. */
function placeFolder(active: string, target: string, ctx: DropContext): SidebarStyle {
  const style: SidebarStyle = { ...ctx.style };
  const activeId = folderIdOfKey(active)!;
  const activeStored = keyOfFolder(style, activeId) ?? active;
  // Take it out of wherever it was.
  const own = style[activeStored];
  if (isPlace(own)) delete style[activeStored];
  else if (isEntry(own)) {
    const { position: _dropped, ...rest } = own;
    style[activeStored] = rest;
  }
  for (const [key, value] of Object.entries(style)) {
    if (isEntry(value) && value.sort && active in value.sort) {
      const { [active]: _gone, ...sort } = value.sort;
      style[key] = { ...value, sort };
    }
  }
  const pointer = ctx.pointer ?? 0.5;
  const targetIsFolder = target.startsWith("folder_");
  if (target === ctx.rootZone) return insertAtRoot(style, activeStored, Number.POSITIVE_INFINITY, ctx);
  if (targetIsFolder && pointer >= 0.25 && pointer <= 0.75) {
    const targetStored = keyOfFolder(style, folderIdOfKey(target)!) ?? target;
    return insertInFolder(style, targetStored, active, 0, ctx);
  }
  // Beside the target, in the target's container.
  const container = Object.keys(style).find((key) => {
    const value = style[key];
    return isEntry(value) && value.sort !== undefined && target in value.sort;
  });
  const after = pointer >= 0.5 ? 1 : 0;
  if (container) {
    const keys = sortKeys(style, container);
    const at = keys.indexOf(target);
    return insertInFolder(style, container, active, at < 0 ? Number.POSITIVE_INFINITY : at + after, ctx);
  }
  const roots = rootKeys(style);
  const targetStored = targetIsFolder ? (keyOfFolder(style, folderIdOfKey(target)!) ?? target) : target;
  const at = roots.indexOf(targetStored);
  return insertAtRoot(style, activeStored, at < 0 ? Number.POSITIVE_INFINITY : at + after, ctx);
}

/** The map's root keys by their places: placed folder entries, bare numbers and environment places. */
function rootKeys(style: SidebarStyle): string[] {
  const placed = Object.entries(style).flatMap(([key, value]) => {
    if (isPlace(value)) return [{ key, place: value }];
    if (isEntry(value) && isPlace(value.position)) return [{ key, place: value.position }];
    return [];
  });
  return placed.sort((a, b) => a.place - b.place).map((e) => e.key);
}

function sortKeys(style: SidebarStyle, folder: string): string[] {
  const entry = style[folder];
  const sort = isEntry(entry) ? (entry.sort ?? {}) : {};
  return Object.entries(sort)
    .sort((a, b) => a[1] - b[1])
    .map(([key]) => key);
}

function insertAtRoot(style: SidebarStyle, key: string, index: number, ctx: DropContext): SidebarStyle {
  const keys = rootKeys(style).filter((k) => k !== key);
  keys.splice(Math.min(index, keys.length), 0, key);
  keys.forEach((k, position) => {
    const value = style[k];
    if (k === key && !isEntry(value)) style[k] = { position, sort: {}, ...openFor(ctx, k, value, true) };
    else if (isEntry(value)) style[k] = { ...value, position };
    else style[k] = position;
  });
  return style;
}

function insertInFolder(style: SidebarStyle, folder: string, key: string, index: number, ctx: DropContext): SidebarStyle {
  const old = style[folder];
  const entry = entryFrom(old);
  const keys = sortKeys({ [folder]: entry }, folder).filter((k) => k !== key);
  keys.splice(Math.min(index, keys.length), 0, key);
  style[folder] = { ...entry, sort: Object.fromEntries(keys.map((k, i) => [k, i])), ...(old === undefined ? openFor(ctx, folder, old, true) : {}) };
  return style;
}

/** Every bare-number folder entry becomes an object (the sidebar also marks it open). */
function normalized(style: SidebarStyle, ctx: DropContext): SidebarStyle {
  const out: SidebarStyle = {};
  for (const [key, value] of Object.entries(style)) {
    out[key] = key.startsWith("folder") && isPlace(value) ? { position: value, sort: {}, ...(ctx.mode === "sidebar" ? { is_open: true } : {}) } : value;
  }
  return out;
}
