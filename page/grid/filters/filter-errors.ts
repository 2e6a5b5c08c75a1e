import { apiErrorData, apiErrorStatus, isUnanswered } from "../../core/api";

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

function firstFieldError(errors: unknown): string | undefined {
  if (!isObject(errors)) return undefined;
  const first = Object.values(errors)[0];
  const message = Array.isArray(first) ? first[0] : first;
  return typeof message === "string" && message !== "" ? message : undefined;
}

/** The text a failed filter write shows: the service's message, else one per status, else the caller's default. */
export function filterErrorMessage(failure: unknown, fallback: string): string {
  const status = apiErrorStatus(failure);
  if (status !== undefined) {
    const body = apiErrorData(failure);
    const message = isObject(body) && typeof body.message === "string" && body.message !== "" ? body.message : undefined;
    if (message) return message;
    if (status === 401 || status === 403) return "Você não tem permissão para fazer isso.";
    if (status === 404) return "Recurso não encontrado.";
    if (status === 422) return firstFieldError(isObject(body) ? body.errors : undefined) ?? "Dados inválidos.";
    if (status >= 500) return "Erro no servidor. Tente novamente em alguns instantes.";
    return fallback;
  }
  if (isUnanswered(failure)) return "Sem conexão com o servidor.";
  return fallback;
}
