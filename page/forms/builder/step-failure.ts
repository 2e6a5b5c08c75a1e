// Which text a refused write shows: the invalid-domain text, the distribution
// note only when the service says the environment has no members, else the
// service's own message, else the generic one.
import type { TFunction } from "i18next";
import { ApiError } from "../../core/api";

const INVALID_DOMAIN = "Domínio inválido ou inacessível";
const NO_MEMBERS = "no_members_in_environment";

/** The message the service wrote for people, never the transport's text. */
const serviceMessage = (failure: unknown): string => {
  if (!(failure instanceof ApiError)) return "";
  const text = failure.details?.serviceMessage;
  return typeof text === "string" ? text.trim() : "";
};

const saysNoMembers = (failure: unknown) => failure instanceof ApiError && failure.error === NO_MEMBERS;

export function builderFailureText(failure: unknown, t: TFunction): string {
  if (failure instanceof ApiError && failure.error === INVALID_DOMAIN)
    return t("error_invalid_domain_message", "O domínio informado não está acessível ou é inválido. Verifique se digitou corretamente e se o site está online.");
  if (saysNoMembers(failure)) return t("no_members_in_environment", "Este ambiente não possui membro, portanto os registros serão distribuídos entre os Proprietários ou Gerentes.");
  return serviceMessage(failure) || t("error_saving_step", "Erro ao salvar etapa");
}

export function settingsFailureText(failure: unknown, t: TFunction): string {
  if (saysNoMembers(failure)) return t("distribution_note", "Este ambiente não possui membro, então os registros serão distribuídos entre Proprietários ou Gerentes.");
  return serviceMessage(failure) || t("error_saving_step", "Erro ao salvar etapa");
}
