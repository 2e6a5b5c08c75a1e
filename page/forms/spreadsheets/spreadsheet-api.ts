// The one place the spreadsheet endpoints are called. Each call answers the
// parsed body; a failed request rejects with the client's error.
import { apiClient } from "../../core/api";
import { parseJobList, parsePreview, type SpreadsheetPreview } from "./spreadsheet-records";
import type { ExportRequest } from "./export-request";
import type { SpreadsheetImportRequest } from "./import-request";

const seg = (value: string) => encodeURIComponent(value);

/** Opens an address in a new window that knows nothing of this page. */
export function openDetached(url: string): void {
  window.open(url, "_blank", "noopener,noreferrer");
}

export const spreadsheetApi = {
  async preview(file: File, environmentUuid?: string | null, skipRows?: number | null): Promise<{ data: SpreadsheetPreview }> {
    const form = new FormData();
    if (environmentUuid) form.append("environment_uuid", environmentUuid);
    if (skipRows) form.append("skip_rows", String(skipRows));
    form.append("file", file);
    const answer = await apiClient.post("spreadsheet/preview", form);
    return { data: parsePreview(answer.data) };
  },
  async import(request: SpreadsheetImportRequest): Promise<{ message?: string }> {
    const answer = await apiClient.post<{ message?: unknown }>("spreadsheet/import", request);
    return { message: typeof answer.data?.message === "string" ? answer.data.message : undefined };
  },
  async export(request: ExportRequest): Promise<unknown> {
    return (await apiClient.post("spreadsheet/export", request)).data;
  },
  async getJobs(companyId: number) {
    return parseJobList((await apiClient.get("spreadsheet/jobs", { params: { enterprise_id: companyId } })).data);
  },
  async getExportJobs(companyId: number) {
    return parseJobList((await apiClient.get("spreadsheet/jobs", { params: { enterprise_id: companyId, type: "export" } })).data);
  },
  async downloadJob(uuid: string): Promise<void> {
    const answer = await apiClient.get<{ url?: unknown }>(`spreadsheet/download-signed/${seg(uuid)}`);
    if (typeof answer.data?.url === "string") openDetached(answer.data.url);
  },
  async deleteJob(uuid: string): Promise<unknown> {
    return (await apiClient.delete(`spreadsheet/jobs/${seg(uuid)}`)).data;
  },
};
