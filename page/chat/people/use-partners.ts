import { useQueries } from "@tanstack/react-query";
import { enterpriseConnectionKeys, enterpriseConnectionsApi, useEnterpriseConnectionsList, useSentConnectionInvites } from "../../connections";
import type { PartnerInput } from "./partner-input";
import { partnerPeople } from "./partner-people";

const NONE: readonly never[] = [];

/**
 * The company connections' part of a chat screen: the people shared with the
 * company through each connection and, when asked for, the sent invitations.
 * Nothing is fetched while disabled.
 */
export function usePartners({ enabled = true, invites = false }: { enabled?: boolean; invites?: boolean } = {}): PartnerInput {
  const connections = useEnterpriseConnectionsList(enabled).data ?? NONE;
  const sent = useSentConnectionInvites(enabled && invites).data ?? NONE;
  const shared = useQueries({
    queries: connections.map((connection) => ({
      queryKey: enterpriseConnectionKeys.sharedUsers(connection.uuid),
      queryFn: () => enterpriseConnectionsApi.getSharedUsers(connection.uuid),
      enabled,
    })),
  });
  return { sentInvites: sent, sharedPeople: partnerPeople(connections, shared.map((query) => query.data)) };
}
