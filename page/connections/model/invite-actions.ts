// The accept and reject calls company management uses for received invitations,
// with the same refreshes as the hooks.
import type { ConnectionInviteActions } from "../../companies";
import { queryClient } from "../../core/query";
import { acceptedConnectionUuid } from "./connection-records";
import { enterpriseConnectionsApi as api } from "./connections-api";
import { refreshSets } from "./connection-queries";

const refresh = (set: readonly (readonly unknown[])[]) => Promise.all(set.map((queryKey) => queryClient.invalidateQueries({ queryKey }))).then(() => undefined);

export const connectionInviteActions: ConnectionInviteActions = {
  accept: async (uuid, enterpriseId) => {
    const answer = await api.acceptInvite(uuid, enterpriseId);
    void refresh(refreshSets.acceptInvite());
    return { connectionUuid: acceptedConnectionUuid(answer) };
  },
  reject: async (uuid) => {
    await api.rejectInvite(uuid);
    void refresh(refreshSets.rejectInvite());
  },
};
