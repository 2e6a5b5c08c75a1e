import { apiErrorData, apiErrorStatus } from "../core/api";

export const GENERIC_FAILURE = "Não foi possível concluir a ação.";
export const CANCELED_BY_CHAIN = "Cancelada porque a ação anterior da mesma entidade falhou";
export const CANCELED_BY_DEPENDENCY = "Cancelada porque a ação da qual dependia não foi concluída";

function objectWord(entity: string): string {
  if (entity === "cards") return "o card";
  if (entity === "pipelines") return "a coluna";
  return "isso";
}

const capital = (s: string) => s.charAt(0).toUpperCase() + s.slice(1);

export function statusText(status: number, entity: string): string | undefined {
  if (status === 403) return "Você não tem permissão para fazer isso.";
  if (status === 404) return `${capital(objectWord(entity))} não existe mais.`;
  if (status === 409) return `Alguém alterou ${objectWord(entity)} ao mesmo tempo.`;
  if (status === 422) return "Alguns dados não são válidos.";
  if (status === 429) return "Muitas tentativas seguidas — espera um pouco e tenta de novo.";
  if (status >= 500) return "O servidor teve um problema. Tenta de novo em instantes.";
  return undefined;
}

function firstFieldMessage(errors: unknown): string | undefined {
  if (typeof errors !== "object" || errors === null || Array.isArray(errors)) return undefined;
  const first = Object.values(errors)[0];
  const message = Array.isArray(first) ? first[0] : first;
  return typeof message === "string" && message !== "" ? message : undefined;
}

/** The user-facing text of a refusal. */
export function outboxFailureText(error: unknown, entity: string): string {
  const body = apiErrorData(error) as { errors?: unknown; message?: unknown } | undefined;
  const field = firstFieldMessage(body?.errors);
  if (field) return field;
  if (typeof body?.message === "string" && body.message !== "") return body.message;
  const status = apiErrorStatus(error);
  return (status !== undefined ? statusText(status, entity) : undefined) ?? GENERIC_FAILURE;
}

const STATUS_CODE = /status code (\d{3})/i;

/** A stored failure text made fit for display: technical texts become the plain ones. */
export function displayFailureText(stored: string | undefined | null, entity: string): string {
  if (!stored) return GENERIC_FAILURE;
  const technical = /error:/i.test(stored) || STATUS_CODE.test(stored) || /^\s*at /i.test(stored);
  if (!technical) return stored;
  const code = STATUS_CODE.exec(stored);
  return (code ? statusText(Number(code[1]), entity) : undefined) ?? GENERIC_FAILURE;
}
