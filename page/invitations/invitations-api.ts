import { apiClient } from "../core/api";
import { parseUser, postInviteAcceptance, type User } from "../auth";
import { parseEnterprise, pick, type Enterprise } from "../companies";

export interface InviteAcceptance {
  success: boolean;
  invite_accepted: boolean;
  user?: User;
  invited_enterprise?: Enterprise;
}

/** POST /users/accept-invite/{uuid}: the invitation named by `?invite=` on a signed-in address. */
export async function acceptUserInvite(uuid: string): Promise<InviteAcceptance> {
  const answer = await apiClient.post(`/users/accept-invite/${encodeURIComponent(uuid)}`, {});
  const data: unknown = answer.data;
  const result: InviteAcceptance = {
    success: pick(data, ["success"]) === true,
    invite_accepted: pick(data, ["invite_accepted"]) === true,
  };
  const user = parseUser(pick(data, ["user"]));
  if (user) result.user = user;
  const company = parseEnterprise(pick(data, ["invited_enterprise"]));
  if (company) result.invited_enterprise = company;
  return result;
}

/** Accepts an invitation by its uuid and reads the company it leads into. */
export async function acceptInviteByUuid(uuid: string): Promise<Enterprise | null> {
  const answer = await postInviteAcceptance(uuid);
  const data: unknown = pick(answer, ["data"]) ?? answer;
  return parseEnterprise(pick(data, ["invited_enterprise"]) ?? pick(data, ["enterprise"]));
}
