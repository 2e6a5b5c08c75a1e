import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui";
import { useOnboardingContext, useOnboardingNav } from "../onboarding-context";
import { useInviteOnboardingMembers } from "../onboarding-api";
import { withInvite, type InviteRole } from "../wizard-state";
import { isInviteEmail } from "./invite-email";
import { StepFrame } from "./StepFrame";

const ROLES: { value: InviteRole; key: string; text: string }[] = [
  { value: "member", key: "onboarding.role.member", text: "Membro" },
  { value: "manager", key: "onboarding.role.manager", text: "Gerente" },
  { value: "owner", key: "onboarding.role.owner", text: "Dono" },
];

export default function InviteStep() {
  const { t } = useTranslation();
  const { invites, addInvite, removeInvite } = useOnboardingContext();
  const { goNext } = useOnboardingNav();
  const send = useInviteOnboardingMembers();
  const [typed, setTyped] = useState("");
  const [role, setRole] = useState<InviteRole>("member");
  const [message, setMessage] = useState<string | null>(null);
  const rowRef = useRef<HTMLDivElement>(null);
  const roleName = (value: InviteRole) => {
    const row = ROLES.find((r) => r.value === value);
    return row ? t(row.key, row.text) : value;
  };

  const add = () => {
    const email = typed.trim();
    if (!email) return;
    if (!isInviteEmail(email)) {
      setMessage(t("onboarding.invite.email_invalid", "E-mail inválido"));
      return;
    }
    if (invites.some((i) => i.email === email)) {
      setMessage(t("onboarding.invite.email_already_added", "E-mail já adicionado"));
      return;
    }
    addInvite(email, role);
    setTyped("");
    setMessage(null);
  };

  const forward = () => {
    const email = typed.trim();
    let list = invites;
    if (email) {
      if (!isInviteEmail(email)) {
        setMessage(t("onboarding.invite.email_invalid", "E-mail inválido"));
        return;
      }
      list = withInvite(invites, email, role);
      addInvite(email, role);
      setTyped("");
    }
    void goNext(list.length ? () => send.mutateAsync(list) : undefined);
  };

  return (
    <StepFrame
      title={t("onboarding.invite.title", "Convide sua equipe")}
      text={t("onboarding.invite.description", "Adicione membros para colaborar com você no seu espaço de trabalho.")}
      onForward={forward}
    >
      <div
        ref={rowRef}
        className="flex flex-col gap-2 sm:flex-row"
        onBlur={(event) => {
          if (rowRef.current?.contains(event.relatedTarget as Node | null)) return;
          const email = typed.trim();
          if (email && isInviteEmail(email) && !invites.some((i) => i.email === email)) {
            addInvite(email, role);
            setTyped("");
          }
        }}
      >
        <input
          type="email"
          aria-label={t("e_mail", "E-mail")}
          value={typed}
          placeholder={t("onboarding.invite.email_placeholder", "nome@empresa.com")}
          onChange={(event) => {
            setTyped(event.target.value);
            setMessage(null);
          }}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              add();
            }
          }}
          className="h-10 flex-1 rounded-xl border border-gray-300 px-3.5 text-sm outline-none focus:border-vorn focus:ring-3 focus:ring-vorn/15"
        />
        <Select value={role} onValueChange={(value) => setRole(value as InviteRole)}>
          <SelectTrigger className="h-10 w-36" aria-label={t("onboarding.invite.role", "Papel")}>
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            {ROLES.map((r) => (
              <SelectItem key={r.value} value={r.value}>
                {t(r.key, r.text)}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <button type="button" onClick={add} className="h-10 rounded-xl bg-gray-900 px-4 text-sm font-medium text-white hover:bg-gray-800">
          {t("onboarding.invite.add", "Adicionar")}
        </button>
      </div>
      {message && (
        <p role="alert" className="text-xs font-medium text-red-600">
          {message}
        </p>
      )}
      {invites.length > 0 && (
        <ul aria-label={t("onboarding.invite.list", "Convites")} className="flex max-h-[265px] flex-col divide-y overflow-y-auto rounded-xl border border-gray-200">
          {invites.map((invite) => (
            <li key={invite.email} className="flex items-center justify-between gap-2 px-3 py-2 text-sm">
              <span className="truncate text-gray-900">{invite.email}</span>
              <span className="flex items-center gap-2 text-gray-500">
                {roleName(invite.role)}
                <button type="button" aria-label={`${t("remove", "Remover")} ${invite.email}`} onClick={() => removeInvite(invite.email)} className="rounded px-1 hover:bg-gray-100">
                  ✕
                </button>
              </span>
            </li>
          ))}
        </ul>
      )}
    </StepFrame>
  );
}
