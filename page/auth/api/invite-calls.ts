import { apiClient } from "../../core/api";

function field(record: unknown, key: string): unknown {
  return typeof record === "object" && record !== null ? (record as Record<string, unknown>)[key] : undefined;
}

/** GET /enterprise/enjoy-by-mail/{uuid}: the e-mail an invitation was sent to, which the sign-up forms lock. */
export async function getInviteDetails(uuid: string): Promise<{ email?: string }> {
  const answer = await apiClient.get(`/enterprise/enjoy-by-mail/${encodeURIComponent(uuid)}`);
  const email = field(answer.data, "email") ?? field(field(answer.data, "data"), "email");
  return typeof email === "string" ? { email } : {};
}

/**
 * POST enterprise/accept-invite-by-uuid/{uuid}: accepts the invitation into a company for the signed-in user.
 * The answer is left unread here; the invitations feature reads the company out of it.
 */
export async function postInviteAcceptance(uuid: string): Promise<unknown> {
  const answer = await apiClient.post(
    `enterprise/accept-invite-by-uuid/${encodeURIComponent(uuid)}`,
    { uuid },
    { headers: { "X-Enterprise-Id": "", "X-Environment-Id": "" } },
  );
  return answer.data;
}
