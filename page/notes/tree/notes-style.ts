// The person's order of their notes tree: positions kept in the notes style
// under "folder_{id}" and "note_{id}", at the root or in a folder's `sort`.
import type { FolderNote, NotesStyle } from "../api/note-records";

export const UNPLACED = 99999;
/** Depths 0 (root) to 4: a folder at depth 4 takes no subfolder. */
export const DEEPEST_FOLDER = 4;
export const folderKey = (id: number) => `folder_${id}`;
export const noteKey = (id: number) => `note_${id}`;

interface FolderEntry {
  is_open?: boolean;
  position?: number;
  sort?: Record<string, number>;
  [field: string]: unknown;
}
const isEntry = (value: unknown): value is FolderEntry => value !== null && typeof value === "object" && !Array.isArray(value);
const isPlace = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

/** A key's position in a container (null = the root); missing sorts last. */
export function positionIn(style: NotesStyle, container: string | null, key: string): number {
  if (container === null) {
    const value = style[key];
    if (isPlace(value)) return value;
    return isEntry(value) && isPlace(value.position) ? value.position : UNPLACED;
  }
  const holder = style[container];
  const place = isEntry(holder) ? holder.sort?.[key] : undefined;
  return isPlace(place) ? place : UNPLACED;
}

/** Keys (folders first, then notes) in the container's order; equal positions by key. */
export function orderKeys(style: NotesStyle, container: string | null, keys: readonly string[]): string[] {
  return keys
    .map((key, index) => ({ key, index, place: positionIn(style, container, key) }))
    .sort((a, b) => a.place - b.place || (a.key < b.key ? -1 : a.key > b.key ? 1 : a.index - b.index))
    .map((entry) => entry.key);
}

export interface TreeLevel {
  folders: readonly FolderNote[];
  notes: readonly { id: number }[];
}
const keysOf = (level: TreeLevel) => [...level.folders.map((f) => folderKey(f.id)), ...level.notes.map((n) => noteKey(n.id))];

/** A level's folders in the person's order. */
export function orderedFolders(style: NotesStyle, container: string | null, level: TreeLevel): FolderNote[] {
  const byKey = new Map(level.folders.map((f) => [folderKey(f.id), f]));
  return orderKeys(style, container, keysOf(level)).flatMap((key) => byKey.get(key) ?? []);
}

const openRootEntry = (position: number): FolderEntry => ({ is_open: true, position, sort: {} });

/** The style without the key anywhere: a root number, a root entry's position, a folder's sort. */
function withoutKey(style: NotesStyle, key: string): NotesStyle {
  const out: NotesStyle = { ...style };
  for (const [name, value] of Object.entries(out)) {
    if (name === key && isPlace(value)) delete out[name];
    else if (name === key && isEntry(value)) {
      const { position: _left, ...rest } = value;
      out[name] = rest;
    }
    const current = out[name];
    if (isEntry(current) && current.sort && key in current.sort) {
      const { [key]: _gone, ...sort } = current.sort;
      out[name] = { ...current, sort };
    }
  }
  return out;
}

/**
 * Puts the key into a container at an index of the given order (the
 * container's keys as shown, without it) and renumbers that container from 0.
 * Root folder entries always come out as objects.
 */
export function placeKey(style: NotesStyle, key: string, container: string | null, shown: readonly string[], index: number): NotesStyle {
  const out = withoutKey(style, key);
  const order = shown.filter((k) => k !== key);
  order.splice(Math.max(0, Math.min(index, order.length)), 0, key);
  if (container === null) {
    order.forEach((k, position) => {
      const value = out[k];
      if (isEntry(value)) out[k] = { ...value, position };
      else out[k] = k.startsWith("folder_") ? openRootEntry(position) : position;
    });
  } else {
    const holder = out[container];
    const entry: FolderEntry = isEntry(holder) ? holder : isPlace(holder) ? openRootEntry(holder) : { is_open: true, sort: {} };
    out[container] = { ...entry, sort: Object.fromEntries(order.map((k, i) => [k, i])) };
  }
  for (const [k, value] of Object.entries(out)) if (k.startsWith("folder_") && isPlace(value)) out[k] = openRootEntry(value);
  return out;
}

export interface FolderPlace {
  folder: FolderNote;
  parent: FolderNote | null;
  depth: number;
}

/** Every folder of the tree with its parent and depth, depth-first. */
export function walkFolders(folders: readonly FolderNote[], parent: FolderNote | null = null, depth = 0): FolderPlace[] {
  return folders.flatMap((folder) => [{ folder, parent, depth }, ...walkFolders(folder.children, folder, depth + 1)]);
}

/** How many levels of folders lie below it. */
export const heightOf = (folder: FolderNote): number => folder.children.reduce((most, child) => Math.max(most, 1 + heightOf(child)), 0);

/** The folder and every folder below it. */
export const subtreeIds = (folder: FolderNote): Set<number> => new Set(walkFolders([folder]).map((p) => p.folder.id));

export type DropTarget = { kind: "root" } | { kind: "folder"; id: number; pointer: number };

export type DropPlan =
  | { kind: "refused"; message: string }
  | { kind: "move"; style: NotesStyle; parentId: number | null; parentChanged: boolean; position: number };

export const INSIDE_ITSELF = "Não é possível mover uma pasta para dentro dela mesma ou de uma subpasta.";
export const NOT_FOUND = "Não foi possível mover a pasta agora — tente de novo.";
export const TOO_DEEP = "As pastas vão até cinco níveis.";

/** Nesting takes the middle half of a row; above it goes before, below it after. */
export const nests = (pointer: number) => pointer >= 0.25 && pointer <= 0.75;

/** Where a folder dragged in the tree lands, and the style that records it. */
export function planFolderDrop(tree: { folders: readonly FolderNote[]; root_notes: readonly { id: number }[] }, style: NotesStyle, draggedId: number, target: DropTarget): DropPlan {
  const places = walkFolders(tree.folders);
  const dragged = places.find((p) => p.folder.id === draggedId);
  if (!dragged) return { kind: "refused", message: NOT_FOUND };
  const targetPlace = target.kind === "folder" ? places.find((p) => p.folder.id === target.id) : undefined;
  if (target.kind === "folder" && subtreeIds(dragged.folder).has(target.id)) return { kind: "refused", message: INSIDE_ITSELF };
  if (target.kind === "folder" && !targetPlace) return { kind: "refused", message: NOT_FOUND };

  const levelOf = (parent: FolderNote | null): TreeLevel => (parent ? { folders: parent.children, notes: parent.notes } : { folders: tree.folders, notes: tree.root_notes });
  let parent: FolderNote | null;
  let index: number;
  let shown: string[];
  const key = folderKey(draggedId);
  if (target.kind === "root") {
    parent = null;
    shown = orderKeys(style, null, keysOf(levelOf(null))).filter((k) => k !== key);
    index = shown.length;
  } else if (nests(target.pointer)) {
    parent = targetPlace!.folder;
    shown = orderKeys(style, folderKey(parent.id), keysOf(levelOf(parent))).filter((k) => k !== key);
    index = 0;
  } else {
    parent = targetPlace!.parent;
    const container = parent ? folderKey(parent.id) : null;
    shown = orderKeys(style, container, keysOf(levelOf(parent))).filter((k) => k !== key);
    index = shown.indexOf(folderKey(target.id)) + (target.pointer >= 0.5 ? 1 : 0);
  }
  const parentDepth = parent ? places.find((p) => p.folder.id === parent!.id)!.depth : -1;
  if (parentDepth + 1 + heightOf(dragged.folder) > DEEPEST_FOLDER) return { kind: "refused", message: TOO_DEEP };

  const next = placeKey(style, key, parent ? folderKey(parent.id) : null, shown, index);
  const order = [...shown];
  order.splice(index, 0, key);
  const position = order.slice(0, index).filter((k) => k.startsWith("folder_")).length;
  const parentId = parent?.id ?? null;
  return { kind: "move", style: next, parentId, parentChanged: parentId !== (dragged.parent?.id ?? null), position };
}

/** The tree with the folder moved under another (null: the root), at the end of its new level. */
export function moveFolderInTree(folders: readonly FolderNote[], folderId: number, parentId: number | null): FolderNote[] {
  const found = walkFolders(folders).find((p) => p.folder.id === folderId)?.folder;
  if (!found) return [...folders];
  const strip = (list: readonly FolderNote[]): FolderNote[] => list.filter((f) => f.id !== folderId).map((f) => ({ ...f, children: strip(f.children) }));
  const moved = { ...found, parent_id: parentId };
  const stripped = strip(folders);
  if (parentId === null) return [...stripped, moved];
  const put = (list: FolderNote[]): FolderNote[] => list.map((f) => (f.id === parentId ? { ...f, children: [...f.children, moved] } : { ...f, children: put(f.children) }));
  return put(stripped);
}

/** Notes in a folder and in every folder below it. */
export const notesBelow = (folder: FolderNote): FolderNote["notes"] => walkFolders([folder]).flatMap((p) => p.folder.notes);
