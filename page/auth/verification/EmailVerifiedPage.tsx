import { CheckCircle2, LoaderCircle, TriangleAlert } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, useSearchParams } from "react-router";
import { useAuth } from "../auth-context";
import { AuthPageFrame, PageHeading } from "../public-frame/AuthPageFrame";
import { primaryButtonClass } from "../public-frame/fields";

const START_DELAY_MS = 2000;
const ERROR_SECONDS = 8;

type State = "loading" | "success" | "error";

/** /email-verified: the verification e-mail's link, exchanged for a session. */
export default function EmailVerifiedPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const { loginUserWithToken } = useAuth();
  const [state, setState] = useState<State>("loading");
  const [countdown, setCountdown] = useState(ERROR_SECONDS);
  const started = useRef(false);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    const token = params.get("token");
    if (!token) {
      navigate("/login", { replace: true });
      return;
    }
    const timer = setTimeout(() => {
      loginUserWithToken(token).then(
        () => {
          setState("success");
          navigate("/", { replace: true });
        },
        () => setState("error"),
      );
    }, START_DELAY_MS);
    return () => clearTimeout(timer);
    // Once, when the page opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    if (state !== "error") return;
    if (countdown <= 0) {
      navigate("/login", { replace: true });
      return;
    }
    const timer = setTimeout(() => setCountdown((n) => n - 1), 1000);
    return () => clearTimeout(timer);
  }, [state, countdown, navigate]);

  const eyebrow =
    state === "loading"
      ? t("verifying_eyebrow", "Verificando")
      : state === "success"
        ? t("account_verified_eyebrow", "Conta verificada")
        : t("verification_failed_eyebrow", "Falha na verificação");

  return (
    <AuthPageFrame slot="email-verified-page">
      {state === "loading" && (
        <>
          <PageHeading eyebrow={eyebrow} title={t("verifying_account", "Verificando sua conta...")}>
            {t("verifying_account_desc", "Aguenta firme — estamos confirmando seu e-mail e preparando seu acesso.")}
          </PageHeading>
          <ol className="flex flex-col gap-2 text-sm text-gray-700">
            <li className="flex items-center gap-2">
              <CheckCircle2 className="size-4 text-emerald-600" aria-hidden="true" />
              {t("token_received", "Token recebido")}
            </li>
            <li className="flex items-center gap-2">
              <LoaderCircle className="size-4 animate-spin text-vorn" aria-hidden="true" />
              {t("confirming_identity", "Confirmando sua identidade...")}
            </li>
            <li className="flex items-center gap-2 text-gray-400">
              <span className="size-4 rounded-full border border-gray-300" aria-hidden="true" />
              {t("release_access", "Liberar acesso")}
            </li>
          </ol>
        </>
      )}
      {state === "success" && (
        <PageHeading eyebrow={eyebrow} title={t("email_verified_title", "E-mail verificado!")}>
          {t("email_verified_desc", "Tudo certo por aqui. Estamos preparando sua área de trabalho — em instantes você será redirecionado.")}
          <p className="mt-2 font-medium">{t("redirecting", "Redirecionando...")}</p>
          <p>{t("account_ready_to_collaborate", "Sua conta está ativa e pronta pra colaborar.")}</p>
        </PageHeading>
      )}
      {state === "error" && (
        <>
          <PageHeading eyebrow={eyebrow} title={t("something_went_wrong", "Algo deu errado. Tente novamente mais tarde.")}>
            <span className="flex gap-2">
              <TriangleAlert className="mt-0.5 size-4 shrink-0 text-amber-600" aria-hidden="true" />
              {t(
                "verification_failed_message",
                "Não conseguimos confirmar seu e-mail. O link pode ter expirado ou já ter sido usado. Vamos te levar de volta ao login em {{countdown}}s.",
                { countdown },
              )}
            </span>
          </PageHeading>
          <button type="button" className={primaryButtonClass} onClick={() => navigate("/login", { replace: true })}>
            {t("go_to_login", "Ir para o login")}
          </button>
        </>
      )}
    </AuthPageFrame>
  );
}
