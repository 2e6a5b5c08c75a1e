import { LoaderCircle } from "lucide-react";
import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, useParams } from "react-router";
import { getStoredToken } from "../core/api";
import { toast, VornLogoAnimated } from "../core/ui";
import { useAuth } from "../auth";

/** /invite-ref/:code: a referral link sends newcomers to sign-up with its code. */
export default function AffiliateInvitePage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { code = "" } = useParams();
  const { token } = useAuth();
  const decided = useRef(false);

  useEffect(() => {
    if (decided.current) return;
    decided.current = true;
    if (token ?? getStoredToken()) {
      toast.info(t("already_have_account", "Você já tem uma conta no Vorn."));
      navigate("/", { replace: true });
    } else {
      navigate(`/sign-up?invite=${encodeURIComponent(code)}`, { replace: true });
    }
  }, [code, navigate, t, token]);

  return (
    <div className="force-light flex min-h-dvh flex-col items-center justify-center gap-4 bg-white">
      <VornLogoAnimated />
      <LoaderCircle className="size-6 animate-spin text-vorn" aria-hidden="true" />
      <p className="text-sm text-gray-600">{t("redirecting", "Redirecionando...")}</p>
    </div>
  );
}
