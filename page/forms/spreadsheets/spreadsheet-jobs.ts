// The two job lists with their push handling, and the removal of a job.
import { useMutation, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useCompanyChannel } from "../../core/push";
import { spreadsheetApi } from "./spreadsheet-api";
import { exportJobKeys, spreadsheetJobKeys } from "./spreadsheet-keys";
import { parseJob, type SpreadsheetJob, type SpreadsheetJobList } from "./spreadsheet-records";

type CompanyId = number | null | undefined;
const usable = (companyId: CompanyId): companyId is number => typeof companyId === "number" && companyId !== 0 && Number.isFinite(companyId);
const selectData = (list: SpreadsheetJobList) => list.data;

/** A pushed job replaces the cached jobs with its uuid, whole; an unknown job, or a list never read, stays as it is. */
export function replaceJob(list: SpreadsheetJobList | undefined, job: SpreadsheetJob): SpreadsheetJobList | undefined {
  if (!list || !list.data.some((cached) => cached.uuid === job.uuid)) return list;
  return { ...list, data: list.data.map((cached) => (cached.uuid === job.uuid ? job : cached)) };
}

export function applyJobUpdate(client: QueryClient, companyId: number, payload: unknown): void {
  const job = parseJob(payload);
  if (!job) return;
  const key = spreadsheetJobKeys.list(companyId);
  const next = replaceJob(client.getQueryData<SpreadsheetJobList>(key), job);
  if (next !== client.getQueryData(key)) client.setQueryData(key, next);
}

export function useSpreadsheetJobs(companyId: CompanyId) {
  const client = useQueryClient();
  const query = useQuery({
    queryKey: spreadsheetJobKeys.list(companyId as number),
    queryFn: () => spreadsheetApi.getJobs(companyId as number),
    enabled: usable(companyId),
    select: selectData,
  });
  useCompanyChannel(usable(companyId) ? companyId : null, {
    SpreadsheetJobUpdated: (payload: unknown) => usable(companyId) && applyJobUpdate(client, companyId, payload),
  });
  return query;
}

export function useExportJobs(companyId: CompanyId) {
  const client = useQueryClient();
  const query = useQuery({
    queryKey: exportJobKeys.list(companyId as number),
    queryFn: () => spreadsheetApi.getExportJobs(companyId as number),
    enabled: usable(companyId),
    select: selectData,
  });
  useCompanyChannel(usable(companyId) ? companyId : null, {
    "spreadsheet.export.updated": () => usable(companyId) && void client.invalidateQueries({ queryKey: exportJobKeys.list(companyId) }),
  });
  return query;
}

/** The removal of a job from the imports' or the exports' list, which is then read again. */
export function useDeleteJob(companyId: CompanyId, list: "imports" | "exports") {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (uuid: string) => spreadsheetApi.deleteJob(uuid),
    onSuccess: () => (usable(companyId) ? client.invalidateQueries({ queryKey: (list === "exports" ? exportJobKeys : spreadsheetJobKeys).list(companyId) }) : undefined),
  });
}

export { usable as isCompanyId };
