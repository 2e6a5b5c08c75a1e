import { apiClient } from "../../core/api";
import { queryClient } from "../../core/query";
import { findEnvironmentById } from "../environment-lookup";

/**
 * Renames the environment of a chat with its name alone, so nothing else of
 * the environment (its picture, its lead flag) is rewritten on the way.
 */
export async function renameEnvironmentOfChat(environmentId: number, name: string): Promise<void> {
  const environment = findEnvironmentById(queryClient, environmentId);
  if (!environment) throw new Error("environment not in the cached tree");
  await apiClient.put(`/environment/${environment.id}`, { name });
  void queryClient.invalidateQueries({ queryKey: ["folders"] });
  void queryClient.invalidateQueries({ queryKey: ["environments"] });
}
