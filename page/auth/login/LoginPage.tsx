import { lazy, Suspense, useEffect, useRef, useState } from "react";
import { Link, useNavigate, useParams, useSearchParams } from "react-router";
import { useTranslation } from "react-i18next";
import { getLocalItem, removeLocalItem } from "../../core/api";
import { sanitizeInternalPath } from "../../core/links";
import { loadDefaultLanguageFile } from "../../core/translations";
import { lazyPart } from "../../core/boot/lazy-named";
import { VornLogoAnimated } from "../../core/ui/brand";
import { DesktopUpdateDialog, isDesktop } from "../../desktop-bridge";
import { getInviteDetails, postInviteAcceptance } from "../api/invite-calls";
import { useAuth } from "../auth-context";
import { GoogleSignInButton } from "../google/GoogleSignInButton";
import { AuthFooter } from "../public-frame/AuthFooter";
import { invitationOfRedirect } from "./invitation-redirect";
import { LoginForm, type LoginFields, type LoginNotice } from "./LoginForm";
import type { RecoveryRecord } from "../recovery/AccountRecoveryFlow";

// The form paints first; the language menu and the animated showcase follow it.
const LanguageSwitcher = lazyPart(() => import("../../core/translations/LanguageSwitcher"), "LanguageSwitcher");
const ShowcasePanel = lazyPart(() => import("./ShowcasePanel"), "ShowcasePanel");

// The recovery dialog and its code input load the first time a deleted account signs in.
const AccountRecoveryDialog = lazy(() => import("../recovery/AccountRecoveryFlow").then((m) => ({ default: m.AccountRecoveryDialog })));

const LOGOUT_NOTICE_MS = 2000;

function signUpLink(inviteConnection: string | null, invite: string | null): string {
  if (inviteConnection) return `/sign-up?invite_connection=${encodeURIComponent(inviteConnection)}`;
  if (invite) return `/sign-up?invite=${encodeURIComponent(invite)}`;
  return "/sign-up";
}

/** /login and /login/:enterprise_uuid: e-mail and Google sign-in. */
export default function LoginPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const { enterprise_uuid: enterpriseUuid } = useParams();
  const { isAuthenticated, loginUser } = useAuth();
  const invite = params.get("invite");
  const inviteConnection = params.get("invite_connection");
  const [prefilledEmail, setPrefilledEmail] = useState("");
  const [notice, setNotice] = useState<LoginNotice>(null);
  const [, setLogoutNoticeGone] = useState(false);
  const [recovery, setRecovery] = useState<RecoveryRecord | null>(null);
  // Stays mounted once opened, so closing still animates.
  const [recoveryMounted, setRecoveryMounted] = useState(false);

  // A visitor who is already signed in is moved on at once.
  const signedInAtOpen = useRef(isAuthenticated);
  useEffect(() => {
    if (!signedInAtOpen.current) return;
    if (enterpriseUuid && invite) {
      void postInviteAcceptance(enterpriseUuid)
        .catch(() => null)
        .finally(() => navigate("/manage-enterprises?tab=convites"));
    } else if (enterpriseUuid) {
      navigate(`/c/${enterpriseUuid}/`);
    } else if (inviteConnection) {
      navigate(`/connection-invite/${inviteConnection}`, { replace: true });
    } else {
      navigate(`/${window.location.search}`, { replace: true });
    }
    // Only the state at opening counts.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    if (!invite) return;
    let open = true;
    getInviteDetails(invite)
      .then((details) => {
        if (open && details.email) setPrefilledEmail(details.email);
      })
      .catch(() => undefined);
    return () => {
      open = false;
    };
  }, [invite]);

  useEffect(() => {
    // Only a page opened with the notice has one to take down: the others do not render again for it.
    if (getLocalItem("messageLogout") === null) return;
    const timer = setTimeout(() => {
      removeLocalItem("messageLogout");
      setLogoutNoticeGone(true);
    }, LOGOUT_NOTICE_MS);
    return () => clearTimeout(timer);
  }, []);

  const submit = async ({ email, password }: LoginFields) => {
    setNotice(null);
    // The application's first screen reads the whole language file, which the sign-in page itself never needs:
    // it loads while the service checks the password, not for as long as the page stays open.
    void loadDefaultLanguageFile().catch(() => undefined);
    try {
      const signedIn = await loginUser(email, password, invite ?? undefined);
      if (!signedIn) {
        setNotice("incorrect");
        return;
      }
      if (inviteConnection) navigate(`/connection-invite/${inviteConnection}`);
      else navigate(sanitizeInternalPath(params.get("redirect")) ?? "/");
    } catch (thrown) {
      const body = thrown as {
        code?: unknown;
        can_recover?: unknown;
        rate_limited?: unknown;
        email?: unknown;
        message?: unknown;
        deleted_at?: unknown;
      } | null;
      if (body?.can_recover === true) {
        setRecoveryMounted(true);
        setRecovery({
          email: typeof body.email === "string" ? body.email : email,
          message: typeof body.message === "string" ? body.message : "",
          deleted_at: typeof body.deleted_at === "string" ? body.deleted_at : null,
        });
        return;
      }
      if (body?.rate_limited === true) {
        const text = typeof body.message === "string" && body.message ? body.message : "";
        setNotice({ limited: text || t("too_many_login_attempts", "Muitas tentativas de login. Aguarde alguns minutos e tente novamente.") });
        return;
      }
      setNotice(body?.code === "social_login_required" ? "social" : "incorrect");
    }
  };

  const loggedOut = getLocalItem("messageLogout") === "true";

  return (
    <div data-slot="login-page" className="force-light flex min-h-dvh bg-white">
      {isDesktop() && (
        <Suspense fallback={null}>
          <DesktopUpdateDialog />
        </Suspense>
      )}
      <main className="relative flex flex-1 flex-col items-center justify-center px-6 py-12">
        <div className="absolute right-6 top-6">
          <LanguageSwitcher />
        </div>
        <div className="flex w-full max-w-sm flex-col gap-6">
          <Link to="/" aria-label="Vorn" className="self-start">
            <VornLogoAnimated />
          </Link>
          <div className="flex flex-col gap-1">
            <p className="text-sm font-medium text-vorn">{t("welcome_back_eyebrow", "Bem-vindo de volta")}</p>
            <h1 className="text-2xl font-bold text-gray-900">{t("login_subtitle", "Faça login na sua conta")}</h1>
            <p className="text-sm text-gray-600">
              {t("no_account", "Não tem uma conta?")}{" "}
              <Link to={signUpLink(inviteConnection ?? invitationOfRedirect(params.get("redirect")), invite)} className="font-medium text-vorn hover:underline">
                {t("register_user", "Registrar-se")}
              </Link>
            </p>
          </div>
          {loggedOut && (
            <p role="status" className="rounded-lg bg-gray-100 px-3 py-2 text-sm text-gray-700">
              {t("logged_out", "Você foi deslogado!")}
            </p>
          )}
          <LoginForm initialEmail={prefilledEmail} notice={notice} onSubmit={submit} />
          <div className="flex items-center gap-3 text-xs uppercase text-gray-400">
            <span className="h-px flex-1 bg-gray-200" />
            {t("or_text", "ou")}
            <span className="h-px flex-1 bg-gray-200" />
          </div>
          <div className="grid grid-cols-2 gap-3">
            <GoogleSignInButton />
            <button
              type="button"
              disabled
              className="inline-flex h-11 items-center justify-center gap-2 rounded-xl border border-gray-200 bg-gray-50 text-sm font-medium text-gray-400"
            >
              Microsoft
              <span className="rounded-full bg-gray-200 px-2 py-0.5 text-[10px] font-semibold uppercase">{t("coming_soon", "Em breve")}</span>
            </button>
          </div>
          <AuthFooter />
        </div>
      </main>
      <ShowcasePanel />
      {recoveryMounted && (
        <Suspense fallback={null}>
          <AccountRecoveryDialog record={recovery} onClose={() => setRecovery(null)} />
        </Suspense>
      )}
    </div>
  );
}
