import { Monitor } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { settings } from "../../core/config";
import { safeLinkHref } from "../../core/links";
import { bannerAllowed, desktopAppRunning, dismissBanner } from "./desktop-banner";

/** The web's suggestion to install the desktop application, unless it already runs on this computer. */
export function DesktopAppBanner() {
  const { t } = useTranslation();
  const [shown, setShown] = useState(false);
  const href = safeLinkHref(settings.desktopDownloadUrl);

  useEffect(() => {
    if (!href || !bannerAllowed(Date.now(), navigator.userAgent)) return;
    let active = true;
    void desktopAppRunning().then((running) => {
      if (active && !running) setShown(true);
    });
    return () => {
      active = false;
    };
  }, [href]);

  if (!shown || !href) return null;
  return (
    <div data-slot="desktop-app-banner" role="region" aria-label={t("desktop_banner.label", "Vorn Desktop")} className="flex items-center justify-center gap-2 bg-violet-100 px-3 py-1.5 text-sm text-violet-900 dark:bg-violet-950 dark:text-violet-100">
      <Monitor className="size-4" aria-hidden="true" />
      <span>{t("desktop_banner.question", "Não tem o Vorn Desktop?")}</span>
      <a href={href} target="_blank" rel="noopener noreferrer" className="font-semibold underline underline-offset-2">
        {t("desktop_banner.download", "Baixar aqui")}
      </a>
      <button
        type="button"
        aria-label={t("close", "Fechar")}
        onClick={() => {
          dismissBanner(Date.now());
          setShown(false);
        }}
        className="ml-2 rounded-full px-1.5 hover:bg-violet-200 dark:hover:bg-violet-900"
      >
        ✕
      </button>
    </div>
  );
}
