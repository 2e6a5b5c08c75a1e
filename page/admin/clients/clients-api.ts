import { keepPreviousData, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { adminApiClient } from "../session";
import type { ClientParams } from "./client-params";
import { parseClientsPage, type AdminClientsPage, type SacStatus } from "./client-records";

export const adminClientsApi = {
  async list(params: ClientParams): Promise<AdminClientsPage> {
    return parseClientsPage((await adminApiClient.get("/admin/clients", { params })).data);
  },
  async updateStatus(id: number, status: SacStatus): Promise<void> {
    await adminApiClient.patch(`/admin/clients/${id}/sac`, { status });
  },
};

export const useAdminClients = (params: ClientParams) =>
  useQuery({
    queryKey: ["admin", "clients", params],
    queryFn: () => adminClientsApi.list(params),
    staleTime: 30_000,
    placeholderData: keepPreviousData,
    refetchOnWindowFocus: true,
  });

/** A follow-up change; the list reads again when it settles, whichever way. */
export function useClientStatusMutation() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ id, status }: { id: number; status: SacStatus }) => adminClientsApi.updateStatus(id, status),
    onSettled: () => queryClient.invalidateQueries({ queryKey: ["admin", "clients"] }),
  });
}
