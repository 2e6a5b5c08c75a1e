// The company's folder tree as one user sees it: folders with their
// environments, the environments at the root and the user's favourites.
import { useEffect } from "react";
import { useQuery, type QueryClient } from "@tanstack/react-query";
import { z } from "zod";
import { apiClient } from "../../core/api";
import type { Environment } from "../environment";
import { parseEnvironmentList } from "./environment-api";

export interface Folder {
  id: number;
  name: string;
  emoji: string;
  color: string | null;
  parent_id: number | null;
  enterprise_id?: number;
  environments: Environment[];
  children: Folder[];
}

export interface FolderTree {
  folders: Folder[];
  environments: Environment[];
  favorite_environments: Environment[];
  sidebar_style: Record<string, unknown>;
}

const unwrap = (value: unknown, field: string): unknown =>
  value !== null && typeof value === "object" && field in value ? (value as Record<string, unknown>)[field] : value;

const folderSchema: z.ZodType<Folder> = z.lazy(() =>
  z.looseObject({
    id: z.coerce.number(),
    name: z.string().catch(""),
    emoji: z.string().nullish().transform((v) => v ?? ""),
    color: z.string().nullish().transform((v) => v ?? null),
    parent_id: z.coerce.number().nullish().transform((v) => v ?? null),
    enterprise_id: z.coerce.number().optional(),
    environments: z.array(z.unknown()).catch([]).transform(parseEnvironmentList),
    children: z.array(z.preprocess((v) => unwrap(v, "folder"), folderSchema)).catch([]),
  }),
);

const treeSchema = z.looseObject({
  folders: z.array(z.preprocess((v) => unwrap(v, "folder"), folderSchema)).catch([]),
  environments: z
    .array(z.unknown())
    .catch([])
    .transform((rows) => parseEnvironmentList(rows.map((r) => unwrap(r, "environment")))),
  favorite_environments: z.array(z.unknown()).catch([]).transform(parseEnvironmentList),
  sidebar_style: z.record(z.string(), z.unknown()).catch({}),
});

export function parseFolder(value: unknown): Folder {
  return folderSchema.parse(value);
}

export function parseFolderTree(value: unknown): FolderTree {
  return treeSchema.parse(value ?? {});
}

export const foldersKey = (companyId: number | string, userId: number | string) => ["folders", String(companyId), String(userId)] as const;

export async function listFolders(companyId: number, userId: number): Promise<FolderTree> {
  return parseFolderTree((await apiClient.get("/folder", { params: { enterprise_id: companyId, user_id: userId } })).data);
}

// A tree restored from the saved cache may predate changes made just before a
// reload (the snapshot is written at most once a second): it is fetched again
// on its first use in this page's life, then kept fresh for five minutes.
const pageStartedAt = Date.now();

const usable = (id: unknown) => id !== undefined && id !== null && String(id) !== "undefined";

export function useFoldersQuery(companyId: number | undefined, userId: number | undefined) {
  const query = useQuery({
    queryKey: foldersKey(String(companyId), String(userId)),
    queryFn: async () => {
      try {
        return await listFolders(Number(companyId), Number(userId));
      } catch (error) {
        console.error("Failed to load the folder tree:", error);
        return null;
      }
    },
    enabled: usable(companyId) && usable(userId),
    staleTime: 5 * 60_000,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
  });
  const { dataUpdatedAt, isFetching, refetch } = query;
  useEffect(() => {
    if (dataUpdatedAt > 0 && dataUpdatedAt < pageStartedAt && !isFetching) void refetch();
  }, [dataUpdatedAt, isFetching, refetch]);
  return query;
}

/** One choice of the folder picker: the folder's path of names and its depth. */
export interface FolderChoice {
  id: number;
  path: string;
  depth: number;
}

/** Every folder of the tree depth-first, named by its path ("A / B"). */
export function folderChoices(tree: FolderTree | null | undefined): FolderChoice[] {
  const out: FolderChoice[] = [];
  const visit = (folder: Folder, trail: string[], depth: number) => {
    const names = [...trail, folder.name];
    out.push({ id: folder.id, path: names.join(" / "), depth });
    for (const child of folder.children) visit(child, names, depth + 1);
  };
  for (const folder of tree?.folders ?? []) visit(folder, [], 0);
  return out;
}

/** The ids (as text) of the user's favourite environments in the tree. */
export function favoriteIdsOf(tree: FolderTree | null | undefined): Set<string> {
  return new Set((tree?.favorite_environments ?? []).map((e) => String(e.id)));
}

export function invalidateFolderTrees(client: QueryClient, companyId?: number | string): Promise<void> {
  return client.invalidateQueries({ queryKey: companyId === undefined ? ["folders"] : ["folders", String(companyId)] });
}
