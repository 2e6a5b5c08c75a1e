// The hooks every Vorn Connect screen reads and changes connections through.
// A change patches nothing before its answer; after a success it marks the
// keys of its refresh set stale, which refetches those a screen shows.
import { useMutation, useQuery, useQueryClient, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { enterpriseConnectionsApi as api } from "./connections-api";
import { enterpriseConnectionKeys as keys } from "./connection-keys";

/** The companies' user lists, which carry the partner members a company receives. */
const ENTERPRISE_USERS: QueryKey = ["enterprise-users"];
/** The chat directories, whose connections directory lists those members. */
const DIRECTORIES: QueryKey = ["directories"];

/** What each change marks stale after it succeeds. */
export const refreshSets = {
  sendInvite: () => [keys.sent()],
  acceptInvite: () => [keys.all],
  rejectInvite: () => [keys.received()],
  cancelInvite: () => [keys.sent()],
  shareUsers: (connectionUuid: string) => [keys.sharedUsers(connectionUuid), keys.list(), ENTERPRISE_USERS],
  removeSharedUser: (connectionUuid: string) => [keys.sharedUsers(connectionUuid), keys.list(), ENTERPRISE_USERS, DIRECTORIES],
  cancelConnection: () => [keys.list(), ENTERPRISE_USERS, DIRECTORIES],
} satisfies Record<string, (connectionUuid: string) => QueryKey[]>;

function refresh(client: QueryClient, set: readonly QueryKey[]): Promise<void> {
  return Promise.all(set.map((queryKey) => client.invalidateQueries({ queryKey }))).then(() => undefined);
}

export function useEnterpriseConnectionsList(enabled = true) {
  return useQuery({ queryKey: keys.list(), queryFn: api.listConnections, enabled });
}

export function useSentConnectionInvites(enabled = true) {
  return useQuery({ queryKey: keys.sent(), queryFn: api.getSentInvites, enabled });
}

/** An invitation that fails to load is invalid or lapsed: asked once, not again. */
export function useConnectionInviteInfo(uuid: string | undefined) {
  return useQuery({ queryKey: keys.invite(uuid ?? ""), queryFn: () => api.getInviteInfo(uuid ?? ""), enabled: Boolean(uuid), retry: 0 });
}

export function useConnectionSharedUsers(connectionUuid: string | undefined) {
  return useQuery({
    queryKey: keys.sharedUsers(connectionUuid ?? ""),
    queryFn: () => api.getSharedUsers(connectionUuid ?? ""),
    enabled: Boolean(connectionUuid),
  });
}

function useChange<A, R>(call: (argument: A) => Promise<R>, set: readonly QueryKey[]) {
  const client = useQueryClient();
  return useMutation({ mutationFn: call, onSuccess: () => refresh(client, set) });
}

export const useSendConnectionInvite = () => useChange((email: string) => api.sendInvite(email), refreshSets.sendInvite());
export const useAcceptConnectionInvite = () =>
  useChange(({ uuid, enterpriseId }: { uuid: string; enterpriseId: string | number }) => api.acceptInvite(uuid, enterpriseId), refreshSets.acceptInvite());
export const useRejectConnectionInvite = () => useChange((uuid: string) => api.rejectInvite(uuid), refreshSets.rejectInvite());
export const useCancelConnectionInvite = () => useChange((uuid: string) => api.cancelInvite(uuid), refreshSets.cancelInvite());
export const useShareConnectionUsers = (connectionUuid: string) =>
  useChange((userIds: number[]) => api.shareUsers(connectionUuid, userIds), refreshSets.shareUsers(connectionUuid));
export const useRemoveConnectionSharedUser = (connectionUuid: string) =>
  useChange((sharedId: number) => api.removeSharedUser(connectionUuid, sharedId), refreshSets.removeSharedUser(connectionUuid));
export const useCancelConnection = () => useChange((connectionUuid: string) => api.cancelConnection(connectionUuid), refreshSets.cancelConnection());
