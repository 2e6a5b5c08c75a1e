import { ApiError, apiErrorData, apiErrorStatus, isCallFailure } from "../../core/api";
import { i18n } from "../../core/translations/translations";
import { toast } from "../../core/ui/toast";

export interface Failure {
  status: number | undefined;
  /** The answer's body: a record, a text, or undefined when none came. */
  answer: unknown;
  /** The error's own message. */
  message: string | undefined;
}

const isRecord = (value: unknown): value is Record<string, unknown> => value !== null && typeof value === "object" && !Array.isArray(value);
const text = (value: unknown): string | undefined => (typeof value === "string" && value.trim() !== "" ? value : undefined);

/** The status and answer of a failed call, whichever shape the error arrived in. */
export function failureOf(error: unknown): Failure {
  if (isCallFailure(error)) return { status: apiErrorStatus(error), answer: apiErrorData(error), message: text((error as Error).message) };
  if (error instanceof ApiError) return { status: error.status, answer: { message: error.message, errors: error.errors, error: error.error }, message: error.message };
  if (error instanceof Error) return { status: undefined, answer: undefined, message: text(error.message) };
  return { status: undefined, answer: undefined, message: text(error) };
}

/** The answer's `message`, else undefined. */
export function answerMessage(error: unknown): string | undefined {
  const { answer } = failureOf(error);
  return isRecord(answer) ? text(answer.message) : undefined;
}

/** The first text of the first field of the answer's `errors`. */
function firstFieldError(answer: unknown): string | undefined {
  if (!isRecord(answer) || !isRecord(answer.errors)) return undefined;
  const first = Object.values(answer.errors)[0];
  return Array.isArray(first) ? text(first[0]) : text(first);
}

function forbiddenText(status: 403 | 422, answer: unknown, fallback?: string): string {
  return (
    firstFieldError(answer) ??
    (isRecord(answer) ? text(answer.message) : undefined) ??
    fallback ??
    (status === 403
      ? i18n.t("forbidden_action", "Você não tem permissão para esta ação.")
      : i18n.t("invalid_data_not_saved", "Não foi possível salvar: dado inválido."))
  );
}

/**
 * The shared handling of refused writes: a 403 or 422 shows the service's
 * reason (or the fallback) and counts as handled; a write cancelled because an
 * earlier one failed is handled silently; anything else is left to the caller.
 */
export function showForbiddenToast(error: unknown, fallback?: string): boolean {
  if (isRecord(error) && error.cascadeCancelled === true) return true;
  const { status, answer } = failureOf(error);
  if (status !== 403 && status !== 422) return false;
  toast.error(forbiddenText(status, answer, fallback));
  return true;
}

/** As `showForbiddenToast`, for 403 answers only. */
export function showForbiddenToastFor403(error: unknown, fallback?: string): boolean {
  if (isRecord(error) && error.cascadeCancelled === true) return true;
  const { status, answer } = failureOf(error);
  if (status !== 403) return false;
  toast.error(forbiddenText(403, answer, fallback));
  return true;
}
