import { LoaderCircle } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, useParams } from "react-router";
import { ApiError } from "../../core/api";
import { toast, VornLogoAnimated } from "../../core/ui";
import { useAuth } from "../auth-context";
import { recoverAccountService } from "./recovery-api";

/** /recover-account/:uuid/:token: the recovery link restores the account and signs in. */
export default function RecoverAccountPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { uuid, token } = useParams();
  const { applyAuthSession } = useAuth();
  const [message, setMessage] = useState<string | null>(null);
  const started = useRef(false);

  useEffect(() => {
    if (started.current || !uuid || !token) return;
    started.current = true;
    recoverAccountService.recoverAccount({ uuid, token }).then(
      (session) => {
        applyAuthSession(session);
        toast.success(t("account_restored", "Conta restaurada com sucesso"));
        navigate("/", { replace: true });
      },
      (failure: unknown) => {
        const status = failure instanceof ApiError ? failure.status : 500;
        setMessage(
          status === 400
            ? t("recover_account_already_active", "Esta conta já está ativa. Você pode entrar normalmente.")
            : status === 403
              ? t("recover_account_invalid_token", "Este link de recuperação é inválido ou expirou.")
              : status === 410
                ? t("recover_account_expired", "O prazo de 30 dias para recuperação já passou. Esta conta não pode mais ser restaurada.")
                : t("recover_account_error_generic", "Não foi possível restaurar sua conta."),
        );
      },
    );
  }, [uuid, token, applyAuthSession, navigate, t]);

  const shown = !uuid || !token ? t("recover_account_invalid_token", "Este link de recuperação é inválido ou expirou.") : message;
  return (
    <div data-slot="recover-account-page" className="flex min-h-dvh flex-col items-center justify-center gap-5 bg-vorn px-6 text-center text-white">
      <VornLogoAnimated autoBlink />
      {shown ? (
        <>
          <p className="max-w-sm text-base">{shown}</p>
          <button type="button" onClick={() => navigate("/login", { replace: true })} className="h-11 rounded-xl bg-white px-6 text-sm font-semibold text-vorn">
            {t("go_to_login", "Ir para o login")}
          </button>
        </>
      ) : (
        <p className="flex items-center gap-2">
          <LoaderCircle className="size-5 animate-spin" aria-hidden="true" />
          {t("restoring_account", "Restaurando sua conta...")}
        </p>
      )}
    </div>
  );
}
