import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { isCanonicalUuid } from "../../core/api";
import { adminApiClient } from "../session";
import { parseWorkspaceDetail, parseWorkspacesPage, type WorkspaceDetail, type WorkspacesPage } from "./workspace-records";

export const WORKSPACES_PER_PAGE = 50;

export interface WorkspaceListParams {
  search?: string;
  page: number;
  per_page: number;
}

/** The list's parameters: the settled search only when there is one. */
export function workspaceParams(search: string, page: number): WorkspaceListParams {
  return { ...(search ? { search } : {}), page, per_page: WORKSPACES_PER_PAGE };
}

/** The address names no company: nothing is asked of the service. */
class NotACompanyAddress extends Error {}

export const adminWorkspacesApi = {
  async list(params: WorkspaceListParams): Promise<WorkspacesPage> {
    return parseWorkspacesPage((await adminApiClient.get("/admin/workspaces", { params })).data);
  },
  async get(uuid: string): Promise<WorkspaceDetail> {
    // only a company uuid reaches the service, as one path segment
    if (!isCanonicalUuid(uuid)) throw new NotACompanyAddress(uuid);
    return parseWorkspaceDetail((await adminApiClient.get(`/admin/workspaces/${encodeURIComponent(uuid)}`)).data);
  },
};

export const useAdminWorkspacesQuery = (params: WorkspaceListParams) =>
  useQuery({
    queryKey: ["admin", "workspaces", params],
    queryFn: () => adminWorkspacesApi.list(params),
    staleTime: 30_000,
    placeholderData: keepPreviousData,
    refetchOnWindowFocus: true,
  });

export const useAdminWorkspaceQuery = (uuid: string | undefined) =>
  useQuery({
    queryKey: ["admin", "workspace", uuid],
    queryFn: () => adminWorkspacesApi.get(uuid!),
    enabled: Boolean(uuid),
    staleTime: 30_000,
    // a malformed address is not asked again
    retry: (failures, failure) => failures < 1 && !(failure instanceof NotACompanyAddress),
  });
