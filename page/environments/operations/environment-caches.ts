// The environment rows held in the folder trees and the environment lists,
// changed in place by the optimistic writes.
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import type { Environment } from "../environment";
import type { Folder, FolderTree } from "./folder-tree";

type Row = Environment;

function mapFolders(folders: Folder[], fn: (rows: Row[]) => Row[]): Folder[] {
  return folders.map((f) => ({ ...f, environments: fn(f.environments), children: mapFolders(f.children, fn) }));
}

/** Applies `fn` to every list of environment rows in the tree: the root, the favourites and each folder. */
export function mapTreeEnvironments(tree: FolderTree, fn: (rows: Row[]) => Row[]): FolderTree {
  return {
    ...tree,
    environments: fn(tree.environments),
    favorite_environments: fn(tree.favorite_environments),
    folders: mapFolders(tree.folders, fn),
  };
}

export function mergeIntoRows(rows: Row[], id: number, change: Partial<Row>): Row[] {
  return rows.map((row) => (row.id === id ? { ...row, ...change } : row));
}

export function removeFromTree(tree: FolderTree, id: number): FolderTree {
  return mapTreeEnvironments(tree, (rows) => rows.filter((row) => row.id !== id));
}

export type CacheSnapshot = Array<[QueryKey, unknown]>;

export function snapshot(client: QueryClient, ...keys: QueryKey[]): CacheSnapshot {
  return keys.flatMap((queryKey) => client.getQueriesData({ queryKey }));
}

export function restore(client: QueryClient, saved: CacheSnapshot): void {
  for (const [key, data] of saved) client.setQueryData(key, data);
}

const isTree = (data: unknown): data is FolderTree => data !== null && typeof data === "object" && Array.isArray((data as FolderTree).folders);

/** Rewrites every cached folder tree and environment list under the given prefixes. */
export function rewriteEnvironmentCaches(client: QueryClient, prefixes: { trees: QueryKey; lists: QueryKey }, fn: (rows: Row[]) => Row[]): void {
  for (const [key, data] of client.getQueriesData({ queryKey: prefixes.trees })) {
    if (isTree(data)) client.setQueryData(key, mapTreeEnvironments(data, fn));
  }
  for (const [key, data] of client.getQueriesData({ queryKey: prefixes.lists })) {
    if (Array.isArray(data)) client.setQueryData(key, fn(data as Row[]));
  }
}
