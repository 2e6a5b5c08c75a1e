// The rules of the connection screens that are not drawing: the invitation
// address, the wording of results and failures, totals and company choices.
import { formatDistance } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";
import { z } from "zod";
import { parseWireTime } from "../../core/time";
import type { EnterpriseConnection, ShareUsersResult } from "./connection-records";
import { failureReason } from "./connection-records";

/**
 * An owner's address: a local part of letters, digits and _ ' + - . (no dot
 * first, no two dots in a row, not ending with a dot), the at sign, labels
 * each followed by a dot, and a last label of two letters or more.
 */
export const INVITE_EMAIL = /^(?!\.)(?!.*\.\.)[A-Za-z0-9_'+\-.]*[A-Za-z0-9_+-]@(?:[A-Za-z0-9][A-Za-z0-9-]*\.)+[A-Za-z]{2,}$/;

export const inviteFormSchema = z.object({
  email: z.string().trim().min(1, "Informe um email").regex(INVITE_EMAIL, "Email inválido"),
});
export type InviteForm = z.infer<typeof inviteFormSchema>;

/** The service's own text for a second invitation to an address with one pending. */
export const PENDING_INVITE_REASON = "Já existe um convite pendente para este email";

type Translate = (key: string, fallback: string) => string;

/** The toast of a failed invitation: the pending case translated, any other reason as the service gave it. */
export function inviteFailureText(failure: unknown, t: Translate): string {
  const reason = failureReason(failure, ["error", "message"]);
  if (reason === PENDING_INVITE_REASON) return t("connection_invite_already_pending", PENDING_INVITE_REASON);
  return reason ?? t("connection_invite_send_error", "Erro ao enviar convite");
}

export interface ShareToast {
  kind: "success" | "info" | "warning";
  text: string;
}

/** The toasts after sharing: newly shared, already shared, refused; each only when its count is above zero. */
export function shareToasts(result: ShareUsersResult): ShareToast[] {
  const n = result.shared_user_ids.length;
  const r = result.already_shared.length;
  const k = result.invalid_user_ids.length;
  const toasts: ShareToast[] = [];
  if (n > 0) toasts.push({ kind: "success", text: `${n} ${n === 1 ? "membro compartilhado" : "membros compartilhados"} com sucesso.` });
  if (r > 0) toasts.push({ kind: "info", text: `${r} ${r === 1 ? "membro já estava" : "membros já estavam"} compartilhado(s).` });
  if (k > 0) toasts.push({ kind: "warning", text: `${k} membro(s) inválido(s) ignorado(s).` });
  return toasts;
}

export function connectionTotals(connections: readonly EnterpriseConnection[]) {
  return connections.reduce(
    (sum, c) => ({ connections: sum.connections + 1, shared: sum.shared + c.shared_users_count.by_us, received: sum.received + c.shared_users_count.by_them }),
    { connections: 0, shared: 0, received: 0 },
  );
}

/** A moment told relative to now ("há 2 dias", "em 5 dias"); Brazilian Portuguese only for exactly "pt-BR". */
export function relativeDate(stamp: string, language: string, now: Date = new Date()): string {
  const moment = parseWireTime(stamp);
  if (!moment) return "";
  return formatDistance(moment, now, { addSuffix: true, locale: language === "pt-BR" ? ptBR : enUS });
}

export const initialOf = (name: string) => (name.trim()[0] ?? "?").toUpperCase();

/** Companies whose lower-cased name holds the trimmed, lower-cased search; a blank search keeps all. */
export function matchingCompanies<T extends { name: string }>(companies: readonly T[], search: string): T[] {
  const want = search.trim().toLowerCase();
  return want ? companies.filter((c) => c.name.toLowerCase().includes(want)) : [...companies];
}

/** Members whose lower-cased name or e-mail holds the trimmed, lower-cased search. */
export function matchingPeople<T extends { name?: string | null; email?: string | null }>(people: readonly T[], search: string): T[] {
  const want = search.trim().toLowerCase();
  if (!want) return [...people];
  return people.filter((p) => (p.name ?? "").toLowerCase().includes(want) || (p.email ?? "").toLowerCase().includes(want));
}
