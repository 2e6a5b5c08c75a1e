import { useEffect, useRef, useState } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { motion } from "motion/react";
import { useTranslation } from "react-i18next";
import { i18n } from "../../core/translations/translations";
import { useAuth } from "../../auth";
import { getEnterpriseByUuid, getLastEnterprise, listUserEnterprises } from "../../companies";
import { clearSelectedEnterprise, keptEnterprise, readSelectedEnterprise, storeSelectedEnterprise } from "../../companies";
import { takePendingDeepLink } from "../../desktop-bridge";
import { toast } from "../../core/ui/toast";
import { PulsingAppIcon } from "../../core/boot/SplashScreen";
import { decideHomeLanding, minimumStayMs } from "./home-landing";

/** The landing of "/" and "/c": picks the company to open and moves there. */
export default function HomeLoadScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const { isAuthenticated, user, logoutContext } = useAuth();
  const [announcing, setAnnouncing] = useState(false);
  // The signed-in state and parameters of the moment the screen opened.
  const opening = useRef({ signedIn: isAuthenticated, userId: user?.id ?? null, minimum: minimumStayMs(params.get("debugLoadingMs")) });

  useEffect(() => {
    let left = false;
    const { signedIn, userId, minimum } = opening.current;
    const shownAt = Date.now();
    void decideHomeLanding({
      takePendingDeepLink,
      signedIn,
      userId,
      storedCompanyUuid: () => readSelectedEnterprise()?.uuid ?? null,
      forgetStoredCompany: clearSelectedEnterprise,
      storeCompany: storeSelectedEnterprise,
      keptCompany: keptEnterprise,
      getEnterpriseByUuid: (uuid) => getEnterpriseByUuid(uuid),
      getLastEnterprise,
      listUserEnterprises,
      waitMinimum: () => new Promise((resolve) => setTimeout(resolve, Math.max(0, shownAt + minimum - Date.now()))),
      left: () => left,
    }).then((landing) => {
      if (left || landing.kind === "left") return;
      if (landing.kind === "logout") {
        logoutContext();
        return;
      }
      if (landing.toast === "invite-accepted") toast.success(i18n.t("invite_accepted_success", "Convite aceito com sucesso!"));
      if (landing.announce) setAnnouncing(true);
      navigate(landing.to, { replace: true });
    });
    return () => {
      left = true;
    };
  }, [navigate, logoutContext]);

  return (
    <motion.div
      data-slot="home-load-screen"
      className="fixed inset-0 flex items-center justify-center"
      style={{ backgroundColor: "#5A1980" }}
      initial={{ opacity: 0.5 }}
      animate={{ opacity: 1 }}
      transition={{ duration: 0.5 }}
    >
      {announcing ? <p className="text-lg font-medium text-white">{t("redirecting", "Redirecionando...")}</p> : <PulsingAppIcon />}
    </motion.div>
  );
}
