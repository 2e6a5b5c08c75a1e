import { useQueryClient } from "@tanstack/react-query";
import { useMemo } from "react";

export interface InviteEnvironment {
  id: number;
  name: string;
  color: string | null;
  photo: string | null;
  /** Folder names joined by " / " (with the folder's emoji), "" outside any folder. */
  folderPath: string;
}

type Node = Record<string, unknown>;
const isNode = (value: unknown): value is Node => value !== null && typeof value === "object" && !Array.isArray(value);
const text = (value: unknown) => (typeof value === "string" ? value : null);

function environmentOf(value: unknown, folderPath: string): InviteEnvironment | null {
  if (!isNode(value)) return null;
  const id = Number(value.id);
  const name = text(value.name);
  if (!Number.isFinite(id) || name === null) return null;
  return { id, name, color: text(value.color), photo: text(value.photo), folderPath };
}

function folderLabel(folder: Node): string {
  const emoji = text(folder.emoji) ?? text(folder.photo) ?? "";
  const name = text(folder.name) ?? "";
  return emoji && emoji.length <= 4 ? `${emoji} ${name}` : name;
}

/** Every environment of a folder tree (root, favourites, then folders at any depth), with its folder path. */
export function environmentsOfTree(tree: unknown, found: Map<number, InviteEnvironment>, path: string[] = []): void {
  if (Array.isArray(tree)) {
    for (const entry of tree) {
      const environment = environmentOf(entry, path.join(" / "));
      if (environment && !found.has(environment.id)) found.set(environment.id, environment);
    }
    return;
  }
  if (!isNode(tree)) return;
  environmentsOfTree(tree.environments, found, path);
  environmentsOfTree(tree.favorite_environments, found, path);
  for (const key of ["folders", "children", "sub_folders"]) {
    const folders = tree[key];
    if (!Array.isArray(folders)) continue;
    for (const folder of folders) if (isNode(folder)) environmentsOfTree(folder, found, [...path, folderLabel(folder)]);
  }
}

/**
 * The company's environments as the folder tree and the environment lists
 * already hold them in the query cache (filled by the sidebar and the
 * environment pages, which this folder may not import).
 */
export function useInviteEnvironments(companyId: number | undefined, open: boolean): InviteEnvironment[] {
  const queryClient = useQueryClient();
  return useMemo(() => {
    if (!open || companyId === undefined) return [];
    const found = new Map<number, InviteEnvironment>();
    for (const family of ["folders", "environments"]) {
      for (const [key, data] of queryClient.getQueriesData({ queryKey: [family] })) {
        if (key.length > 1 && String(key[1]) !== String(companyId)) continue;
        environmentsOfTree(isNode(data) && "data" in data ? data.data : data, found);
      }
    }
    return [...found.values()];
  }, [queryClient, companyId, open]);
}
