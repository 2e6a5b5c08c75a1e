import { useEffect, useRef, useState } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { useTranslation } from "react-i18next";
import { isDesktop } from "../../desktop-bridge";
import { VornLogoAnimated } from "../../core/ui";
import { launchDeepLink, watchDesktopOpen, type OpenState } from "./open-attempt";
import { deepLinkFor, sanitizeInternalPath } from "../../core/links";

/** /open: hands a shared in-app path to the desktop program, with the browser as the way out. */
export default function OpenPage() {
  const [params] = useSearchParams();
  const path = sanitizeInternalPath(params.get("to")) ?? "/";
  const navigate = useNavigate();
  const { t } = useTranslation();
  const desktop = isDesktop();
  const [state, setState] = useState<OpenState>("loading");
  const retry = useRef<() => void>(() => undefined);

  useEffect(() => {
    if (desktop) {
      navigate(path, { replace: true });
      return;
    }
    const watch = watchDesktopOpen(() => launchDeepLink(deepLinkFor(path)), setState);
    retry.current = watch.retry;
    return watch.stop;
  }, [desktop, path, navigate]);

  if (desktop) return null;

  const continueLink = (
    <a href={path} className="text-sm font-medium text-white/85 underline-offset-4 hover:text-white hover:underline">
      {t("open_continue_in_browser", "Continuar no navegador →")}
    </a>
  );

  return (
    <main
      data-slot="open-page"
      className="fixed inset-0 flex flex-col items-center justify-center gap-6 p-6 text-center text-white"
      style={{ background: "linear-gradient(145deg, #5a1980 0%, #3a0f57 100%)" }}
    >
      <VornLogoAnimated />
      {state === "loading" && (
        <div className="flex flex-col items-center gap-4" role="status">
          <div className="flex gap-2" aria-hidden="true">
            {[0, 1, 2].map((dot) => (
              <span
                key={dot}
                className="size-2.5 animate-bounce rounded-full bg-white"
                style={{ animationDelay: `${dot * 0.18}s` }}
              />
            ))}
          </div>
          <p className="text-lg font-medium">{t("open_opening_desktop", "Abrindo no Vorn Desktop...")}</p>
        </div>
      )}
      {state === "opened" && (
        <div className="flex flex-col items-center gap-3">
          <p className="text-xl font-semibold">{t("open_desktop_already_open", "O Vorn Desktop já está aberto!")}</p>
          <p className="text-white/80">{t("open_safe_to_close", "Pode fechar esta aba com segurança.")}</p>
          {continueLink}
        </div>
      )}
      {state === "choice" && (
        <div className="flex flex-col items-center gap-4">
          <button
            type="button"
            onClick={() => retry.current()}
            className="rounded-lg bg-white px-5 py-2.5 font-semibold text-vorn shadow-md transition hover:bg-white/90"
          >
            {t("open_in_desktop", "Abrir no Vorn Desktop")}
          </button>
          {continueLink}
        </div>
      )}
    </main>
  );
}
