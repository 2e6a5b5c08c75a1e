import { isAxiosError, isCancel } from "axios";

export type FieldErrors = Record<string, string[]>;

/** The error every service wrapper of the page throws. */
export class ApiError extends Error {
  readonly status: number;
  readonly errors?: unknown;
  readonly error?: unknown;
  /** Extra body fields some forms carry (social sign-in: can_recover, deleted_at, email). */
  readonly details: Readonly<Record<string, unknown>>;

  constructor(
    status: number,
    message: string,
    fields: { errors?: unknown; error?: unknown; details?: Record<string, unknown> } = {},
  ) {
    super(message);
    this.name = "ApiError";
    this.status = status;
    if (fields.errors !== undefined) this.errors = fields.errors;
    if (fields.error !== undefined) this.error = fields.error;
    this.details = Object.freeze({ ...(fields.details ?? {}) });
  }
}

/**
 * Which body fields a service's errors carry:
 * - "errors": `errors` (most services)
 * - "error": `error` (sign-up, sign-in code exchange, company creation)
 * - "errors-or-error": `errors`, else the body's `error` (templates, chat upload)
 * - "plain": status and message only (company and onboarding updates)
 * - "social": Google sign-in and social linking
 */
export type ApiErrorForm = "errors" | "error" | "errors-or-error" | "plain" | "social";

export interface ToApiErrorOptions {
  form?: ApiErrorForm;
  /** The service's own last default message. */
  fallbackMessage?: string;
}

export const UNKNOWN_ERROR_MESSAGE = "Erro desconhecido";

function nonEmptyText(value: unknown): string | undefined {
  return typeof value === "string" && value !== "" ? value : undefined;
}

function asRecord(value: unknown): Record<string, unknown> | undefined {
  return value !== null && typeof value === "object" && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : undefined;
}

function firstProviderError(body: Record<string, unknown> | undefined): string | undefined {
  const errors = asRecord(body?.errors);
  const provider = errors?.provider;
  return Array.isArray(provider) ? nonEmptyText(provider[0]) : nonEmptyText(provider);
}

// Readers of a failed call, whichever shape it reached the feature in: the
// client's own error, an `ApiError`, or an error raised with the client's
// `response` shape (the outbox's, and those relayed from other tabs).

/** A failure of a call made through the page's client, answered or not. */
export function isCallFailure(failure: unknown): boolean {
  return isAxiosError(failure);
}

/** A call that went out and got no answer back (offline, timed out, cancelled). */
export function isUnanswered(failure: unknown): boolean {
  return isAxiosError(failure) && !failure.response;
}

/** A call its caller cancelled. */
export function isCancelledCall(failure: unknown): boolean {
  return isCancel(failure);
}

/** The status the service answered with; undefined when no answer came. */
export function apiErrorStatus(failure: unknown): number | undefined {
  if (typeof failure !== "object" || failure === null) return undefined;
  const e = failure as { response?: { status?: unknown }; status?: unknown };
  const status = e.response?.status ?? e.status;
  return typeof status === "number" && Number.isFinite(status) ? status : undefined;
}

/** The body the service answered with; undefined when no answer came. */
export function apiErrorData(failure: unknown): unknown {
  if (typeof failure !== "object" || failure === null) return undefined;
  return (failure as { response?: { data?: unknown } }).response?.data;
}

/** The method and path of a failed call, never its headers (they carry the token). */
export function apiErrorRequest(failure: unknown): { method?: string; path?: string } | undefined {
  if (!isAxiosError(failure)) return undefined;
  return { method: failure.config?.method?.toUpperCase(), path: failure.config?.url };
}

/** Turns any failure of a call into an `ApiError`. */
export function toApiError(failure: unknown, options: ToApiErrorOptions = {}): ApiError {
  // Already normalised: keep its status rather than flattening it to 500.
  if (failure instanceof ApiError) return failure;
  const form = options.form ?? "errors";
  const fallback = options.fallbackMessage ?? UNKNOWN_ERROR_MESSAGE;

  let status = 500;
  let body: Record<string, unknown> | undefined;
  let transportText: string | undefined;
  if (isAxiosError(failure)) {
    if (failure.response) {
      status = failure.response.status;
      body = asRecord(failure.response.data);
    }
    transportText = nonEmptyText(failure.message);
  } else if (failure instanceof Error) {
    transportText = nonEmptyText(failure.message);
  } else {
    transportText = nonEmptyText(failure);
  }

  const bodyMessage = nonEmptyText(body?.message);
  let message = bodyMessage ?? transportText ?? fallback;
  const fields: { errors?: unknown; error?: unknown; details?: Record<string, unknown> } = {};
  switch (form) {
    case "errors":
      fields.errors = body?.errors;
      break;
    case "error":
      fields.error = body?.error;
      break;
    case "errors-or-error":
      fields.errors = body?.errors ?? body?.error;
      break;
    case "plain":
      break;
    case "social": {
      message = firstProviderError(body) ?? message;
      fields.error = body?.error;
      const details: Record<string, unknown> = {};
      for (const key of ["can_recover", "deleted_at", "email"]) {
        if (body && key in body) details[key] = body[key];
      }
      fields.details = details;
      break;
    }
  }
  return new ApiError(status, message, fields);
}

/**
 * Wraps every function of a feature's API object so that failures are
 * rethrown as `ApiError`; results pass unchanged.
 */
export function withApiErrors<T extends Record<string, (...args: never[]) => Promise<unknown>>>(
  api: T,
  options: ToApiErrorOptions = {},
): T {
  const wrapped: Record<string, unknown> = {};
  for (const [name, call] of Object.entries(api)) {
    wrapped[name] = async (...args: never[]) => {
      try {
        return await call(...args);
      } catch (failure) {
        throw toApiError(failure, options);
      }
    };
  }
  return wrapped as T;
}
