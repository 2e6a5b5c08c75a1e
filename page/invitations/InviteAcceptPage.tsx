import { useQueryClient } from "@tanstack/react-query";
import { LoaderCircle } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, useParams } from "react-router";
import { getStoredToken, removeSessionItem } from "../core/api";
import { toast, VornLogoAnimated } from "../core/ui";
import { getLastEnterprise, storeSelectedEnterprise, useEnterpriseContext, type Enterprise } from "../companies";
import { getInviteDetails, useAuth } from "../auth";
import { acceptInviteByUuid } from "./invitations-api";
import { acceptInvitation, isWrongAccount, pollAcceptedCompany } from "./invite-accept-flow";

type View = { state: "processing" } | { state: "error"; message: string; invitedEmail: string | null };

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** /invite/:uuid: a signed-in user accepts a company invitation. */
export default function InviteAcceptPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const { uuid } = useParams();
  const { token, user, logoutContext } = useAuth();
  const { applyEnterpriseState } = useEnterpriseContext();
  const [view, setView] = useState<View>({ state: "processing" });
  const [attempt, setAttempt] = useState(0);
  const run = useRef(0);

  const arrive = useCallback(
    (company: Enterprise) => {
      storeSelectedEnterprise(company);
      if (company.id && company.name) applyEnterpriseState(company);
      navigate("/manage-enterprises?tab=convites", { replace: true });
    },
    [applyEnterpriseState, navigate],
  );

  useEffect(() => {
    const mine = ++run.current;
    const current = () => run.current === mine;
    const sessionToken = token ?? getStoredToken();
    if (!sessionToken) {
      navigate(`/login?invite=${uuid ?? ""}`, { replace: true });
      return;
    }
    if (!uuid) return;
    if (uuid.length !== 36) {
      toast.info(t("already_have_account", "Você já tem uma conta no Vorn."));
      navigate("/", { replace: true });
      return;
    }
    removeSessionItem("selectedEnterprise");
    removeSessionItem("selectedEnvironment");

    const confirmByPoll = async () => {
      const company = await pollAcceptedCompany(getLastEnterprise, wait, current);
      if (!current()) return;
      if (company) {
        toast.success(t("invite_accepted_success", "Convite aceito com sucesso!"));
        arrive(company);
      } else {
        toast.error(t("invite_not_completed", "Não foi possível concluir o convite. Tente novamente."));
        navigate("/", { replace: true });
      }
    };

    void (async () => {
      const outcome = await acceptInvitation(uuid, acceptInviteByUuid);
      if (!current()) return;
      if (outcome.kind === "accepted") {
        void queryClient.invalidateQueries({ queryKey: ["enterprises"] });
        void queryClient.invalidateQueries({ queryKey: ["role"] });
        if (outcome.company?.uuid) {
          toast.success(t("invite_accepted_success", "Convite aceito com sucesso!"));
          arrive(outcome.company);
        } else {
          await confirmByPoll();
        }
        return;
      }
      if (outcome.kind === "unconfirmed") {
        // The answer was lost: success is shown only once the service confirms it.
        await confirmByPoll();
        return;
      }
      setView({ state: "error", message: outcome.message, invitedEmail: null });
      try {
        const details = await getInviteDetails(uuid);
        if (current() && details.email) setView({ state: "error", message: outcome.message, invitedEmail: details.email });
      } catch {
        // The invited address stays unknown.
      }
    })();
    return () => {
      run.current = mine + 1;
    };
    // A new uuid, session or retry starts a new run.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [uuid, token, attempt]);

  const shown: View = uuid ? view : { state: "error", message: t("invalid_invite_link", "Link de convite inválido."), invitedEmail: null };
  if (shown.state === "processing") {
    return (
      <div data-slot="invite-accept-page" className="force-light flex min-h-dvh flex-col items-center justify-center gap-4 bg-white px-6 text-center">
        <VornLogoAnimated />
        <LoaderCircle className="size-8 animate-spin text-vorn" aria-hidden="true" />
        <h1 className="text-lg font-semibold text-gray-900">{t("processing_invite", "Processando seu convite...")}</h1>
        <p className="max-w-sm text-sm text-gray-600">{t("processing_invite_desc", "Aguarde um momento enquanto validamos seu acesso à plataforma.")}</p>
      </div>
    );
  }

  const wrongAccount = isWrongAccount(shown.invitedEmail, user?.email);
  return (
    <div data-slot="invite-accept-page" className="force-light flex min-h-dvh flex-col items-center justify-center bg-white px-6">
      <div className="flex w-full max-w-md flex-col gap-5 rounded-2xl border border-gray-200 p-8 text-center shadow-sm">
        <VornLogoAnimated className="self-center" />
        {wrongAccount ? (
          <>
            <h1 className="text-xl font-bold text-gray-900">{t("invite_wrong_account_title", "Você está em outra conta")}</h1>
            <p className="text-sm text-gray-600">
              {t("invite_wrong_account_desc", "Este convite foi enviado para outro e-mail. Para aceitar, saia e entre com a conta do convite.")}
            </p>
            <dl className="flex flex-col gap-2 rounded-xl bg-gray-50 p-4 text-left text-sm">
              <dt className="text-gray-500">{t("invite_sent_to", "Convite enviado para")}</dt>
              <dd className="font-medium text-gray-900">{shown.invitedEmail}</dd>
              <dt className="text-gray-500">{t("you_are_logged_as", "Você está conectado como")}</dt>
              <dd className="font-medium text-gray-900">{user?.email}</dd>
            </dl>
            <button
              type="button"
              className="h-11 rounded-xl bg-vorn text-sm font-semibold text-white hover:bg-vorn/90"
              onClick={() => logoutContext(`/login?invite=${uuid ?? ""}`)}
            >
              {t("invite_switch_account", "Sair e entrar com a conta do convite")}
            </button>
          </>
        ) : (
          <>
            <h1 className="text-xl font-bold text-gray-900">{t("invite_unavailable_title", "Convite indisponível")}</h1>
            <p className="text-sm text-gray-600">
              {t("invite_unavailable_desc", "Este convite pode ter expirado, já ter sido aceito, ou não ser para esta conta.")}
            </p>
            {shown.message && <p className="rounded-xl bg-gray-50 p-3 text-sm text-gray-700">{shown.message}</p>}
            <div className="flex flex-col gap-2 sm:flex-row">
              <button
                type="button"
                className="h-11 flex-1 rounded-xl bg-vorn text-sm font-semibold text-white hover:bg-vorn/90"
                onClick={() => {
                  setView({ state: "processing" });
                  setAttempt((n) => n + 1);
                }}
              >
                {t("try_again", "Tentar Novamente")}
              </button>
              <button
                type="button"
                className="h-11 flex-1 rounded-xl border border-gray-300 text-sm font-semibold text-gray-700 hover:bg-gray-50"
                onClick={() => navigate("/", { replace: true })}
              >
                {t("go_to_home", "Ir para o início")}
              </button>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
