import { isAxiosError } from "axios";

/** The response status an error carries (HTTP client errors, normalised API errors, handler errors). */
export function errorStatus(error: unknown): number | undefined {
  if (typeof error !== "object" || error === null) return undefined;
  const e = error as { response?: { status?: unknown }; status?: unknown };
  const status = e.response?.status ?? e.status;
  return typeof status === "number" && Number.isFinite(status) ? status : undefined;
}

/** The answer body an error carries, when the service answered. */
export function errorBody(error: unknown): unknown {
  if (typeof error !== "object" || error === null) return undefined;
  return (error as { response?: { data?: unknown } }).response?.data;
}

export function isHttpClientError(error: unknown): boolean {
  return isAxiosError(error);
}

/** Network kind: wait and send later. Anything else is a refusal. */
export function isNetworkKind(error: unknown): boolean {
  const status = errorStatus(error);
  if (isHttpClientError(error)) return status === undefined;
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
    const e = question as { message?: unknown; response?: { status?: number; data?: unknown } };
    super(typeof e?.message === "string" ? e.message : "needs confirmation");
    this.name = NEEDS_CONFIRMATION;
    this.response = { status: e?.response?.status, data: e?.response?.data };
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
