import { apiErrorData, apiErrorStatus as errorStatus, isCallFailure, isUnanswered } from "../core/api";

/** Network kind: wait and send later. Anything else is a refusal. */
export function isNetworkKind(error: unknown): boolean {
  if (isCallFailure(error)) return isUnanswered(error);
  const status = errorStatus(error);
  return status !== undefined && (status === 408 || status === 429 || status >= 500);
}

// a conflict or a lock depends on someone else's change and may pass later; the session and the network are waited for
const PASSING_REFUSALS = new Set([401, 408, 409, 423, 425, 429]);

/** A refusal the same request gets again (a 4xx answer for the request itself: invalid, forbidden, gone). */
export function isPermanentRefusal(error: unknown): boolean {
  const status = errorStatus(error);
  return status !== undefined && status >= 400 && status < 500 && !PASSING_REFUSALS.has(status);
}

export function isRetryable(error: unknown): boolean {
  const status = errorStatus(error);
  return status !== undefined && status >= 500;
}

/** An error carrying a response status, for handlers that raise one themselves. */
export class StatusError extends Error {
  readonly response: { status: number; data?: unknown };

  constructor(message: string, status: number, data?: unknown) {
    super(message);
    this.name = "StatusError";
    this.response = { status, data };
  }
}

/**
 * A refusal that is a question to the user (pull later subtasks along, finish
 * the open items first): the action ends without failing its chain, and the
 * caller gets the service's answer unchanged to ask and send the answer as a
 * new action.
 */
export class NeedsConfirmation extends Error {
  readonly response: { status?: number; data?: unknown };

  constructor(question: unknown) {
    const e = question as { message?: unknown };
    super(typeof e?.message === "string" ? e.message : "needs confirmation");
    this.name = NEEDS_CONFIRMATION;
    this.response = { status: errorStatus(question), data: apiErrorData(question) };
  }
}

export const NEEDS_CONFIRMATION = "NeedsConfirmation";

/** By name, so the error revived from another tab's outcome is recognised too. */
export function needsConfirmation(error: unknown): boolean {
  return (error as { name?: unknown } | null)?.name === NEEDS_CONFIRMATION;
}

export function errorText(error: unknown): string {
  return String(error);
}
