import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "../ui/toast";
import { useServiceWorkerUpdate } from "./useServiceWorkerUpdate";

/** Offers a waiting new version once per page life; renders nothing itself. */
export function ServiceWorkerUpdatePrompt() {
  const { t } = useTranslation();
  const { temVersaoNova, atualizarAgora } = useServiceWorkerUpdate();
  const shown = useRef(false);
  useEffect(() => {
    if (!temVersaoNova || shown.current) return;
    shown.current = true;
    toast(t("update_available", "Nova versão disponível"), {
      description: t("update_available_description", "Atualize quando terminar o que está fazendo."),
      duration: Infinity,
      action: { label: t("update_now", "Atualizar"), onClick: () => void atualizarAgora() },
    });
  }, [temVersaoNova, atualizarAgora, t]);
  return null;
}
