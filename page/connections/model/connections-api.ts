// Vorn Connect's twelve service calls. Path segments are encoded, so an id
// taken from the address can never leave its place in the path.
import { apiClient } from "../../core/api";
import {
  parseChangeAnswer,
  parseConnections,
  parseInviteInfo,
  parseSentInvites,
  parseShareResult,
  parseSharedUsers,
  type ChangeAnswer,
} from "./connection-records";

const seg = (value: string | number) => encodeURIComponent(String(value));

export const enterpriseConnectionsApi = {
  listConnections: async () => parseConnections((await apiClient.get("enterprise-connections")).data),
  sendInvite: async (email: string): Promise<ChangeAnswer> => parseChangeAnswer((await apiClient.post("enterprise-connections/invite", { email })).data),
  getInviteInfo: async (uuid: string) => {
    const info = parseInviteInfo((await apiClient.get(`enterprise-connections/invite/${seg(uuid)}`)).data);
    // An answer that describes no invitation is an invalid one.
    if (!info) throw new Error("Convite inválido ou expirado");
    return info;
  },
  getReceivedInvites: async (): Promise<unknown> => (await apiClient.get("enterprise-connections/invites/received")).data,
  getSentInvites: async () => parseSentInvites((await apiClient.get("enterprise-connections/invites/sent")).data),
  acceptInvite: async (uuid: string, enterpriseId: string | number): Promise<ChangeAnswer> =>
    parseChangeAnswer((await apiClient.post(`enterprise-connections/invites/${seg(uuid)}/accept`, { enterprise_id: enterpriseId })).data),
  rejectInvite: async (uuid: string): Promise<ChangeAnswer> => parseChangeAnswer((await apiClient.post(`enterprise-connections/invites/${seg(uuid)}/reject`)).data),
  cancelInvite: async (uuid: string): Promise<ChangeAnswer> => parseChangeAnswer((await apiClient.delete(`enterprise-connections/invites/${seg(uuid)}`)).data),
  getSharedUsers: async (connectionUuid: string) => parseSharedUsers((await apiClient.get(`enterprise-connections/${seg(connectionUuid)}/users`)).data),
  shareUsers: async (connectionUuid: string, userIds: number[]) =>
    parseShareResult((await apiClient.post(`enterprise-connections/${seg(connectionUuid)}/share-users`, { user_ids: userIds })).data),
  removeSharedUser: async (connectionUuid: string, sharedId: number): Promise<ChangeAnswer> =>
    parseChangeAnswer((await apiClient.delete(`enterprise-connections/${seg(connectionUuid)}/users/${seg(sharedId)}`)).data),
  cancelConnection: async (connectionUuid: string): Promise<ChangeAnswer> =>
    parseChangeAnswer((await apiClient.delete(`enterprise-connections/${seg(connectionUuid)}`)).data),
};
