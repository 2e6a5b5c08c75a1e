import { apiErrorData, isCallFailure, isUnanswered } from "../core/api";
import type { Enterprise, LastEnterprise } from "../companies";

export const POLL_ATTEMPTS = 3;
export const POLL_INTERVAL_MS = 1500;

export type AcceptOutcome =
  | { kind: "accepted"; company: Enterprise | null }
  | { kind: "unconfirmed" }
  | { kind: "refused"; message: string };

/** Runs the acceptance call and sorts its outcome: confirmed, lost on the network, or refused. */
export async function acceptInvitation(uuid: string, accept: (uuid: string) => Promise<Enterprise | null>): Promise<AcceptOutcome> {
  try {
    return { kind: "accepted", company: await accept(uuid) };
  } catch (failure) {
    if (isUnanswered(failure)) return { kind: "unconfirmed" };
    const body = isCallFailure(failure) ? apiErrorData(failure) : undefined;
    const record = body !== null && typeof body === "object" ? (body as Record<string, unknown>) : {};
    const text = typeof record.message === "string" && record.message ? record.message : typeof record.error === "string" ? record.error : "";
    return { kind: "refused", message: text.trim() };
  }
}

/**
 * Asks the service, a few times, whether the invitation went through after
 * the answer was lost; only the service's word counts as success.
 */
export async function pollAcceptedCompany(
  lastEnterprise: () => Promise<LastEnterprise>,
  wait: (ms: number) => Promise<void>,
  stillWanted: () => boolean,
): Promise<Enterprise | null> {
  for (let attempt = 1; attempt <= POLL_ATTEMPTS; attempt++) {
    if (!stillWanted()) return null;
    try {
      const answer = await lastEnterprise();
      if (answer.invite_accepted && answer.invited_enterprise?.uuid) return answer.invited_enterprise;
    } catch (failure) {
      console.error("Erro ao buscar lastEnterpriseReference:", failure);
    }
    if (attempt < POLL_ATTEMPTS) await wait(POLL_INTERVAL_MS);
  }
  return null;
}

/** The invited and signed-in addresses differ (trimmed, case ignored). */
export function isWrongAccount(invitedEmail: string | null, userEmail: string | null | undefined): boolean {
  if (!invitedEmail || !userEmail) return false;
  return invitedEmail.trim().toLowerCase() !== userEmail.trim().toLowerCase();
}
