// "Ocultar campos vazios": the environment's flag that cards, tiles and list
// rows leave out the fields without a value. Read once per environment by the
// views' toolbar; everything else follows the cached answer.
import { cancelRefetches } from "../../core/query";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { z } from "zod";
import { apiClient } from "../../core/api";

export interface EmptyFieldsFlag {
  hidden: boolean;
  /** The service's record of the flag; null until someone set it. */
  recordId: number | null;
}

const answerSchema = z.object({
  ishidden: z.boolean().optional(),
  id: z.object({ id: z.number().nullable().optional() }).nullable().optional(),
});

const flagOf = (body: unknown): EmptyFieldsFlag => {
  const answer = answerSchema.parse(body ?? {});
  return { hidden: answer.ishidden === true, recordId: answer.id?.id ?? null };
};

export const emptyFieldsKey = (environmentId: number | undefined) => ["hidden-input-null", environmentId] as const;

export async function fetchEmptyFieldsFlag(environmentId: number): Promise<EmptyFieldsFlag> {
  return flagOf((await apiClient.get("/hiddeninputnull", { params: { environment_id: environmentId } })).data);
}

export async function saveEmptyFieldsFlag(environmentId: number, hidden: boolean): Promise<EmptyFieldsFlag> {
  return flagOf((await apiClient.put("/hiddeninputnull", { environment_id: environmentId, ishidden: hidden })).data);
}

const FRESH_MS = 5 * 60_000;
// A reload restores the persisted snapshot, which is written throttled and may
// trail a change made just before it: an answer older than this page is read again.
const pageLoadedAt = Date.now();

/** The flag from the service; with `fetch` false only what was read already (tiles and rows follow the toolbar's read). */
export function useEmptyFieldsFlag(environmentId: number | undefined, { fetch = true }: { fetch?: boolean } = {}) {
  return useQuery({
    queryKey: emptyFieldsKey(environmentId),
    queryFn: () => fetchEmptyFieldsFlag(environmentId!),
    enabled: fetch && environmentId !== undefined,
    staleTime: FRESH_MS,
    refetchOnMount: (query) => (query.state.dataUpdatedAt < pageLoadedAt ? "always" : true),
    refetchOnWindowFocus: false,
  });
}

export const useEmptyFieldsHidden = (environmentId: number | undefined): boolean => useEmptyFieldsFlag(environmentId, { fetch: false }).data?.hidden === true;

/** Sets the flag at once and on the service; a refusal puts the cached answer back and answers false. */
export function useSetEmptyFieldsHidden(environmentId: number | undefined) {
  const client = useQueryClient();
  const [pending, setPending] = useState(false);
  const set = async (hidden: boolean): Promise<boolean> => {
    if (environmentId === undefined) return false;
    const key = emptyFieldsKey(environmentId);
    await cancelRefetches(client, key);
    const before = client.getQueryData<EmptyFieldsFlag>(key);
    client.setQueryData<EmptyFieldsFlag>(key, { hidden, recordId: before?.recordId ?? null });
    setPending(true);
    try {
      client.setQueryData(key, await saveEmptyFieldsFlag(environmentId, hidden));
      return true;
    } catch {
      client.setQueryData(key, before);
      return false;
    } finally {
      setPending(false);
    }
  };
  return { set, pending };
}
