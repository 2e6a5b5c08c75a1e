import type { QueryClient } from "@tanstack/react-query";
import { localDb, stripLocalFields } from "../core/db";
import { normalizeEnvironment, type Environment } from "./environment";

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

function listOf(value: unknown): unknown[] {
  if (Array.isArray(value)) return value;
  if (isRecord(value) && Array.isArray(value.data)) return value.data;
  return [];
}

/** Every environment row of a folder tree: root, favourites, then each folder at any depth. */
function* treeEnvironments(tree: unknown): Generator<unknown> {
  const root = isRecord(tree) && isRecord(tree.data) ? tree.data : tree;
  if (!isRecord(root)) {
    for (const folder of listOf(root)) yield* folderEnvironments(folder);
    return;
  }
  yield* listOf(root.environments);
  yield* listOf(root.favorite_environments);
  for (const folder of listOf(root.folders)) yield* folderEnvironments(folder);
}

function* folderEnvironments(folder: unknown): Generator<unknown> {
  if (!isRecord(folder)) return;
  yield* listOf(folder.environments);
  for (const child of [...listOf(folder.children), ...listOf(folder.folders)]) yield* folderEnvironments(child);
}

function findCached(client: QueryClient, matches: (row: Record<string, unknown>) => boolean): Environment | null {
  const candidates: unknown[] = [];
  for (const [, data] of client.getQueriesData({ queryKey: ["folders"] })) candidates.push(...treeEnvironments(data));
  for (const [, data] of client.getQueriesData({ queryKey: ["environments"] })) candidates.push(...listOf(data));
  for (const row of candidates) {
    if (isRecord(row) && matches(row)) {
      const environment = normalizeEnvironment(row);
      if (environment) return environment;
    }
  }
  return null;
}

export function findEnvironmentByUuid(client: QueryClient, uuid: string): Environment | null {
  return findCached(client, (row) => row.uuid === uuid);
}

export function findEnvironmentById(client: QueryClient, id: number | string): Environment | null {
  const wanted = Number(id);
  return findCached(client, (row) => Number(row.id) === wanted);
}

/** The local copy of an environment, for when the service cannot be reached. */
export async function readLocalEnvironment(uuid: string): Promise<Environment | null> {
  const row = await localDb.environments.where("uuid").equals(uuid).first();
  if (!row || row.deleted === 1) return null;
  return normalizeEnvironment(stripLocalFields(row));
}
