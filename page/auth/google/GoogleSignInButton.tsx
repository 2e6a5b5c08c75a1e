import { useState } from "react";
import { useTranslation } from "react-i18next";
import { i18n } from "../../core/translations/translations";
import { toast } from "../../core/ui/toast";
import { isDesktop, shellOpen } from "../../desktop-bridge";
import { rememberAuthReturn, startGoogleSignIn } from "./google-auth";
import { GoogleMark } from "./GoogleMark";

async function openInSystemBrowser(address: string): Promise<void> {
  try {
    await shellOpen(address);
  } catch {
    toast.error(i18n.t("open_external_failed", "Não foi possível abrir este link"), { description: address });
  }
}

/** Starts a Google sign-in: the system browser inside the shell, this tab elsewhere. */
export function GoogleSignInButton() {
  const { t } = useTranslation();
  const [busy, setBusy] = useState(false);

  const start = async () => {
    setBusy(true);
    try {
      rememberAuthReturn("login");
      const desktop = isDesktop();
      const address = await startGoogleSignIn(desktop ? "desktop" : "web");
      // Google's page is never part of this page, even where its host looks like ours: straight to the system browser.
      if (desktop) await openInSystemBrowser(address);
      else window.location.assign(address);
    } catch (failure) {
      const message = failure instanceof Error && failure.message ? failure.message : null;
      toast.error(message ?? t("google_login_unavailable", "Login com Google indisponível no momento."));
    } finally {
      setBusy(false);
    }
  };

  return (
    <button
      type="button"
      data-slot="google-sign-in-button"
      disabled={busy}
      onClick={() => void start()}
      className="inline-flex h-11 w-full items-center justify-center gap-2 rounded-xl border border-border bg-white px-4 text-sm font-medium text-gray-800 shadow-xs transition hover:bg-gray-50 disabled:pointer-events-none disabled:opacity-60"
    >
      <GoogleMark className="size-5" />
      Google
    </button>
  );
}
