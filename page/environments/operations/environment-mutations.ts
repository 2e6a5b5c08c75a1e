import { cancelRefetches } from "../../core/query";
import { dispatchWindowEvent } from "../../core/events";
import { useCallback, useEffect, useRef, useState } from "react";
import { useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { i18n } from "../../core/translations/translations";
import { toast } from "../../core/ui/toast";
import { failureStatus, useAuth } from "../../auth";
import type { Environment } from "../environment";
import { useEnvironmentContext } from "../environment-context";
import {
  DEFAULT_DELETE_OPTIONS,
  deleteEnvironment,
  toggleFavorite,
  updateEnvironment,
  type DeleteEnvironmentOptions,
  type EnvironmentChange,
} from "./environment-api";
import { mergeIntoRows, removeFromTree, restore, rewriteEnvironmentCaches, snapshot, type CacheSnapshot } from "./environment-caches";
import { environmentsKey } from "./environment-queries";
import { foldersKey, type FolderTree } from "./folder-tree";

/** The current record after a change of it: the folder kept unless one is given, the breadcrumb dropped when it moves. */
export function currentAfterChange(current: Environment, change: EnvironmentChange): Environment {
  const next: Environment = { ...current };
  if (change.name !== undefined) next.name = change.name;
  if (change.photo !== undefined) next.photo = change.photo ?? "";
  if (change.color !== undefined) next.color = change.color ?? "";
  if (change.folder_id !== undefined) {
    const folder = change.folder_id === null ? null : Number(change.folder_id);
    if (folder !== (current.folder_id ?? null)) delete next.breadcrumb;
    next.folder_id = folder;
  }
  return next;
}

/** The row fields a change touches (only those it carries). */
function rowChange(change: EnvironmentChange): Partial<Environment> {
  const out: Record<string, unknown> = {};
  for (const field of ["name", "photo", "color", "folder_id", "lead"] as const) if (change[field] !== undefined) out[field] = change[field];
  return out as Partial<Environment>;
}

export function useUpdateEnvironmentMutation() {
  const client = useQueryClient();
  const { user } = useAuth();
  const { environment: current, setEnvironment, refreshEnvironment } = useEnvironmentContext();
  // The callbacks run after renders and must see the environment of that moment.
  const currentRef = useRef(current);
  useEffect(() => {
    currentRef.current = current;
  }, [current]);
  return useMutation({
    mutationFn: (change: EnvironmentChange) => updateEnvironment(change),
    onMutate: async (change) => {
      await Promise.all([
        cancelRefetches(client, ["folders"]),
        cancelRefetches(client, ["pipelines-cards", change.id]),
      ]);
      const saved = snapshot(client, foldersKey(change.enterprise_id, user?.id ?? ""), environmentsKey(change.enterprise_id));
      rewriteEnvironmentCaches(client, { trees: foldersKey(change.enterprise_id, user?.id ?? ""), lists: environmentsKey(change.enterprise_id) }, (rows) =>
        mergeIntoRows(rows, change.id, rowChange(change)),
      );
      const previous = currentRef.current;
      const wasCurrent = previous?.id === change.id;
      if (wasCurrent && previous) setEnvironment(currentAfterChange(previous, change));
      return { saved, previous: wasCurrent ? previous : null };
    },
    onSuccess: (_answer, change) => {
      if (currentRef.current?.id === change.id) void refreshEnvironment();
    },
    onError: (_error, _change, context) => {
      if (context) restore(client, context.saved);
      if (context?.previous) {
        const previous = context.previous;
        setEnvironment((now) => (now && now.id === previous.id ? previous : now));
      }
      toast.error(i18n.t("something_went_wrong", "Algo deu errado. Tente novamente mais tarde."));
    },
    onSettled: (_answer, _error, change) => {
      void client.invalidateQueries({ queryKey: ["folders"] });
      void client.invalidateQueries({ queryKey: ["environments"] });
      void client.invalidateQueries({ queryKey: ["pipelines-cards", change.id] });
    },
  });
}

export type DeleteFailure = "replace" | "error";

/** What a refused delete leads to: the service refuses the company's last environment with 403, which asks for its replacement. */
export function deleteFailureOutcome(error: unknown): DeleteFailure {
  return failureStatus(error) === 403 ? "replace" : "error";
}

export interface DeleteRequest {
  environmentId: number;
  options?: DeleteEnvironmentOptions;
}

/** Deletes an environment, taking it out of the user's tree at once and putting it back when refused. */
export function useDeleteEnvironmentMutation(companyId: number | undefined) {
  const client = useQueryClient();
  const { user } = useAuth();
  return useMutation({
    mutationFn: (request: number | DeleteRequest) => {
      const { environmentId, options } = typeof request === "number" ? { environmentId: request, options: undefined } : request;
      return deleteEnvironment(environmentId, options ?? DEFAULT_DELETE_OPTIONS);
    },
    onMutate: async (request) => {
      const environmentId = typeof request === "number" ? request : request.environmentId;
      await cancelRefetches(client, ["folders", String(companyId)]);
      const key = foldersKey(String(companyId), String(user?.id));
      const saved: CacheSnapshot = snapshot(client, key);
      const tree = client.getQueryData<FolderTree | null>(key);
      if (tree) client.setQueryData(key, removeFromTree(tree, environmentId));
      return { saved };
    },
    onError: (_error, _request, context) => {
      if (context) restore(client, context.saved);
    },
    onSettled: () => {
      void client.invalidateQueries({ queryKey: ["folders", String(companyId)] });
      void client.invalidateQueries({ queryKey: environmentsKey(companyId) });
    },
  });
}

/** The favourite toggle: the call, then every folder tree refetched and the change announced. */
export async function sendFavoriteToggle(client: QueryClient, environmentId: number): Promise<boolean | undefined> {
  const answer = await toggleFavorite(environmentId);
  void client.invalidateQueries({ queryKey: ["folders"] });
  dispatchWindowEvent("vorn:favorite-changed");
  return answer;
}

/**
 * Flips a favourite at once and settles it from the answer: the shown state
 * comes back when the service refuses. `onSettled` hears the final state.
 */
export async function flipFavorite(
  shown: boolean,
  show: (value: boolean) => void,
  send: () => Promise<boolean | undefined>,
  onSettled: (value: boolean) => void,
): Promise<void> {
  const flipped = !shown;
  show(flipped);
  try {
    const answer = await send();
    const final = answer ?? flipped;
    show(final);
    onSettled(final);
  } catch {
    show(shown);
    toast.error(i18n.t("favorite_update_error", "Erro ao atualizar favorito"));
  }
}

/** The header's star for the current environment: optimistic, with a short pop on each flip. */
export function useFavoriteToggle(environment: Environment | null) {
  const client = useQueryClient();
  const { setEnvironment } = useEnvironmentContext();
  const [override, setOverride] = useState<{ id: number; value: boolean } | null>(null);
  const [popping, setPopping] = useState(false);
  const recorded = environment?.is_favorite === true || environment?.is_favorite === 1;
  const isFavorite = override && override.id === environment?.id ? override.value : recorded;
  const toggle = useCallback(async () => {
    if (!environment) return;
    const id = environment.id;
    setPopping(true);
    window.setTimeout(() => setPopping(false), 400);
    await flipFavorite(
      isFavorite,
      (value) => setOverride({ id, value }),
      () => sendFavoriteToggle(client, id),
      (value) => setEnvironment((now) => (now && now.id === id ? { ...now, is_favorite: value } : now)),
    );
  }, [client, environment, isFavorite, setEnvironment]);
  return { isFavorite, toggle, popping };
}
