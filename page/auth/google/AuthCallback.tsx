import { useEffect, useRef, useState } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { useTranslation } from "react-i18next";
import { CircleAlert, LoaderCircle } from "lucide-react";
import { toast } from "../../core/ui/toast";
import { isDesktop } from "../../desktop-bridge";
import { authService } from "../api/auth-api";
import { useAuth } from "../auth-context";
import { buildGoogleExchange, takeAuthIntent, type AuthIntent } from "./google-auth";
import { ApiError } from "../../core/api";
import { AccountRecoveryFlow, type RecoveryRecord } from "../recovery/AccountRecoveryFlow";

type CallbackState =
  | { kind: "loading" }
  | { kind: "error"; message: string | null; intent: AuthIntent }
  | { kind: "recovery"; record: RecoveryRecord };

function messageOf(failure: unknown): string | null {
  return failure instanceof Error && failure.message ? failure.message : null;
}

/** /auth/callback: finishes a Google sign-in, or links Google to the signed-in account. */
export default function AuthCallback() {
  const [params] = useSearchParams();
  const navigate = useNavigate();
  const { t } = useTranslation();
  const { loginUserWithGoogle, refreshCurrentUser } = useAuth();
  const code = params.get("code");
  const returnedState = params.get("state");
  const refused = Boolean(params.get("error")) || !code || !returnedState;
  // Google's refusal is shown without reading the intent, so a later callback still finds it.
  const [state, setState] = useState<CallbackState>(() =>
    refused ? { kind: "error", message: null, intent: "login" } : { kind: "loading" },
  );
  const handled = useRef(false);

  useEffect(() => {
    if (handled.current || refused || !code || !returnedState) return;
    handled.current = true;
    const intent = takeAuthIntent();
    void (async () => {
      try {
        const payload = buildGoogleExchange(isDesktop() ? "desktop" : "web", code, returnedState);
        if (intent === "link") {
          await authService.linkSocialProvider("google", payload);
          await refreshCurrentUser();
          toast.success(t("google_connected_success", "Conta Google conectada."));
        } else {
          await loginUserWithGoogle(payload);
        }
        navigate("/", { replace: true });
      } catch (failure) {
        // An account in its deletion period is offered recovery in place.
        if (failure instanceof ApiError && failure.details.can_recover === true) {
          const { email, deleted_at: deletedAt } = failure.details;
          setState({
            kind: "recovery",
            record: { email: typeof email === "string" ? email : "", message: failure.message, deleted_at: typeof deletedAt === "string" ? deletedAt : null },
          });
          return;
        }
        setState({ kind: "error", message: messageOf(failure), intent });
      }
    })();
  }, [refused, code, returnedState, navigate, t, loginUserWithGoogle, refreshCurrentUser]);

  return (
    <main data-slot="auth-callback" className="flex min-h-dvh items-center justify-center bg-gray-50 p-6">
      <div className="flex w-full max-w-sm flex-col items-center gap-4 rounded-2xl bg-white p-8 text-center shadow-sm">
        {state.kind === "recovery" ? (
          <div className="w-full text-left">
            <AccountRecoveryFlow record={state.record} inDialog={false} onCancel={() => navigate("/login", { replace: true })} />
          </div>
        ) : state.kind === "loading" ? (
          <>
            <LoaderCircle className="size-8 animate-spin text-vorn" aria-hidden="true" />
            <p className="text-sm text-gray-600" role="status">
              {t("confirming_identity", "Confirmando sua identidade...")}
            </p>
          </>
        ) : (
          <>
            <CircleAlert className="size-10 text-red-500" aria-hidden="true" />
            <p className="text-sm text-gray-800" role="alert">
              {state.message ?? t("google_login_error", "Não foi possível entrar com o Google.")}
            </p>
            <button
              type="button"
              className="rounded-lg bg-vorn px-4 py-2 text-sm font-medium text-white hover:bg-vorn/90"
              onClick={() => navigate(state.intent === "link" ? "/" : "/login", { replace: true })}
            >
              {state.intent === "link" ? t("go_back", "Voltar") : t("go_to_login", "Ir para o login")}
            </button>
          </>
        )}
      </div>
    </main>
  );
}
