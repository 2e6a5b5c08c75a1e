// Vorn Connect: companies linked to share members and chats. The chat pages
// read the sent invitations and a connection's shared members through the
// hooks below and open the invitation dialog by its id.
import { provideConnectionInviteActions } from "../companies";
import type { Feature } from "../core/boot/feature";
import { lazyNamed } from "../core/boot/lazy-named";
import { connectionRoutes } from "./routes";

export { enterpriseConnectionKeys } from "./model/connection-keys";
export { enterpriseConnectionsApi } from "./model/connections-api";
export {
  useAcceptConnectionInvite,
  useCancelConnection,
  useCancelConnectionInvite,
  useConnectionInviteInfo,
  useConnectionSharedUsers,
  useEnterpriseConnectionsList,
  useRejectConnectionInvite,
  useRemoveConnectionSharedUser,
  useSendConnectionInvite,
  useSentConnectionInvites,
  useShareConnectionUsers,
} from "./model/connection-queries";
export { pendingInvites } from "./model/connection-records";
export type {
  ConnectionInviteInfo,
  ConnectionSharedUser,
  EnterpriseConnection,
  EnterpriseConnectionInvite,
  ReceivedConnectionInvite,
  ShareUsersResult,
} from "./model/connection-records";
export const CONNECTION_INVITE_DIALOG = "enterprise-connection-invite";

export const connectionsFeature: Feature = {
  name: "connections",
  routes: connectionRoutes,
  // Company management accepts and rejects received invitations through these
  // calls, which load with its page.
  bind: () =>
    provideConnectionInviteActions({
      accept: (uuid, enterpriseId) => import("./model/invite-actions").then((m) => m.connectionInviteActions.accept(uuid, enterpriseId)),
      reject: (uuid) => import("./model/invite-actions").then((m) => m.connectionInviteActions.reject(uuid)),
    }),
  frameDialogs: {
    [CONNECTION_INVITE_DIALOG]: lazyNamed(() => import("./settings/SendEnterpriseConnectionInviteDialog"), "SendEnterpriseConnectionInviteDialog"),
  },
};
