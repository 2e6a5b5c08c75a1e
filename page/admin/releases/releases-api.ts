import { keepPreviousData, useIsFetching, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { adminApiClient } from "../session";
import { parseLatestRelease, parseReleaseList, type LatestRelease, type Release } from "./release-records";

const RELEASES_KEY = ["admin", "releases"] as const;
const LIST_PARAMS = { per_page: 500 } as const;
/** The list is fresh this long and asked again this often while the tab is shown. */
export const RELEASES_POLL_MS = 10_000;

/** The last answer of the list and what it read as: a poll that brings the same text reads nothing again. */
let lastList: { text: string; releases: Release[] } | null = null;

export const adminReleasesApi = {
  async list(params: Record<string, unknown>): Promise<Release[]> {
    const answer = await adminApiClient.get<string>("/admin/releases", { params, responseType: "text", transformResponse: (text: unknown) => text });
    const text = typeof answer.data === "string" ? answer.data : "";
    if (lastList?.text !== text) lastList = { text, releases: parseReleaseList(text === "" ? null : JSON.parse(text)) };
    return lastList.releases;
  },
  async latest(): Promise<LatestRelease> {
    return parseLatestRelease((await adminApiClient.get("/releases/latest")).data);
  },
  async update(id: number, changes: Record<string, unknown>): Promise<void> {
    await adminApiClient.patch(`/admin/releases/${id}`, changes);
  },
};

const LIST_KEY = [...RELEASES_KEY, LIST_PARAMS] as const;

/**
 * The list, re-rendering its reader only when the releases or the outcome
 * change: a poll that brings the same list costs the page no render (the
 * footer follows the fetching on its own, `useReleasesFetching`).
 */
export const useAdminReleasesQuery = () =>
  useQuery({
    queryKey: LIST_KEY,
    notifyOnChangeProps: ["data", "error", "status"],
    queryFn: () => adminReleasesApi.list(LIST_PARAMS),
    staleTime: RELEASES_POLL_MS,
    // a hidden tab stops asking
    refetchInterval: RELEASES_POLL_MS,
    refetchIntervalInBackground: false,
    refetchOnWindowFocus: true,
    placeholderData: keepPreviousData,
  });

/** Whether the list is being fetched (first load, poll, focus, invalidation). */
export const useReleasesFetching = () => useIsFetching({ queryKey: LIST_KEY, exact: true }) > 0;

export const useLatestReleasesQuery = () =>
  useQuery({ queryKey: [...RELEASES_KEY, "latest"], queryFn: () => adminReleasesApi.latest(), staleTime: 30_000, refetchOnWindowFocus: false });

function useReleaseChange(changesOf: (critical: boolean) => Record<string, unknown>) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ id, critical }: { id: number; critical: boolean }) => adminReleasesApi.update(id, changesOf(critical)),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: RELEASES_KEY }),
  });
}

/** Publishing sends `is_critical` only when publishing as critical. */
export const usePublishReleaseMutation = () => useReleaseChange((critical) => (critical ? { status: "published", is_critical: true } : { status: "published" }));

export const useReleaseCriticalMutation = () => useReleaseChange((critical) => ({ is_critical: critical }));
