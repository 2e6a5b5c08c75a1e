import type { TFunction } from "i18next";

type Translate = TFunction;

export type CodeErrorKind = "invalid" | "expired" | "generic";

/** The remaining recovery time read from the service's message. */
export function remainingTimeText(message: string, t: Translate): string {
  const match = /(\d+)(?:[.,]\d+)?/.exec(message);
  if (!match) return message;
  const days = Number(match[1]);
  if (days > 1) return t("recovery_days", "Sua conta está em processo de exclusão, você tem {{days}} dias para recuperá-la.", { days });
  return t("recovery_day", "Sua conta está em processo de exclusão, você tem 1 dia para recuperá-la.");
}

/** A code failure by status: 410 expired, the call's own "invalid" status, anything else generic. */
export function codeErrorKind(status: number | undefined, invalidStatus: number | null): CodeErrorKind {
  if (status === 410) return "expired";
  if (invalidStatus === null || status === invalidStatus) return "invalid";
  return "generic";
}

export function codeErrorText(kind: CodeErrorKind, generic: "reset" | "recovery", t: Translate): string {
  if (kind === "invalid") return t("invalid_code_error", "Código inválido.");
  if (kind === "expired") return t("expired_code_error", "Código expirado. Solicite um novo.");
  return generic === "reset"
    ? t("error_reset_message", "Erro ao alterar senha. Verifique se o link/token é válido.")
    : t("recover_account_error_generic", "Não foi possível restaurar sua conta.");
}
