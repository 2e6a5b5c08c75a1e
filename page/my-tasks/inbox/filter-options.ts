// Choices the personal views' filter bars offer: the company's environments
// from the folder tree and the labels of the chosen environments.
import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { apiClient } from "../../core/api";
import type { FolderTree } from "../../environments";
import type { EnvironmentOption } from "../../grid";

/** The environments outside folders first (no folder name), then each folder's. */
export function useEnvironmentOptions(folders: FolderTree | null | undefined): EnvironmentOption[] {
  return useMemo(() => {
    if (!folders) return [];
    const outside = folders.environments.map((e) => ({ value: String(e.id), name: e.name, photo: e.photo, color: e.color, folderName: "" }));
    const inside = folders.folders.flatMap((folder) => folder.environments.map((e) => ({ value: String(e.id), name: e.name, photo: e.photo, color: e.color, folderName: folder.name })));
    return [...outside, ...inside];
  }, [folders]);
}

/** Each label of the chosen environments once (the first seen); a failing environment is logged and skipped. */
export function useTagOptions(scope: "mytasks" | "mytasks-calendar", environmentIds: string[]) {
  const answer = useQuery({
    queryKey: ["tags", scope, environmentIds],
    queryFn: async () => {
      const seen = new Map<string, { id: string; name: string }>();
      for (const id of environmentIds) {
        try {
          const { data } = await apiClient.get<{ tags?: { id: number; name: string }[] }>(`/environment/${id}/tags`);
          for (const tag of data.tags ?? []) if (!seen.has(String(tag.id))) seen.set(String(tag.id), { id: String(tag.id), name: tag.name });
        } catch (error) {
          console.error(`Error fetching tags for environment ${id}:`, error);
        }
      }
      return [...seen.values()];
    },
    enabled: environmentIds.length > 0,
  });
  return environmentIds.length > 0 ? (answer.data ?? []) : [];
}
