import { useQueryClient } from "@tanstack/react-query";
import confetti from "canvas-confetti";
import { CircleCheck, LoaderCircle } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { getSessionItem, removeSessionItem } from "../core/api";
import { Dialog, DialogContent, DialogDescription, DialogTitle } from "../core/ui";
import { useEnterpriseContext } from "../companies";
import { startVolleys } from "./confetti-volley";
import { useCompleteOnboarding } from "./onboarding-api";
import { ONBOARDING_STATUS_KEY, type OnboardingStatus } from "./onboarding-status";

const CELEBRATE_KEY = "onboarding_celebrate";

/** The celebration at the end of the onboarding; only its button closes it. */
export function CompletionDialog() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const complete = useCompleteOnboarding();
  const [open, setOpen] = useState(() => getSessionItem(CELEBRATE_KEY) === "true");
  const [running, setRunning] = useState(false);

  useEffect(() => {
    if (!open) return;
    return startVolleys((options) => void confetti(options));
  }, [open]);

  const finish = async () => {
    if (running) return;
    setRunning(true);
    try {
      await complete.mutateAsync().catch(() => undefined);
      // Done on the page either way; a status that still says otherwise sends the user back later.
      queryClient.setQueriesData<OnboardingStatus>({ queryKey: [ONBOARDING_STATUS_KEY] }, (old) => (old ? { ...old, is_completed: true } : old));
      await queryClient.invalidateQueries({ queryKey: [ONBOARDING_STATUS_KEY] });
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: ["environments"] }),
        queryClient.invalidateQueries({ queryKey: ["folders"] }),
      ]);
      removeSessionItem(CELEBRATE_KEY);
      setOpen(false);
      if (enterprise) navigate(`/c/${enterprise.uuid}`);
    } finally {
      setRunning(false);
    }
  };

  return (
    <Dialog open={open}>
      <DialogContent
        showCloseButton={false}
        onEscapeKeyDown={(event) => event.preventDefault()}
        onPointerDownOutside={(event) => event.preventDefault()}
        onInteractOutside={(event) => event.preventDefault()}
        className="force-light flex flex-col items-center gap-4 text-center"
      >
        <CircleCheck className="size-14 text-emerald-500" aria-hidden="true" />
        <DialogTitle className="font-adventure text-2xl">{t("success_text", "Parabéns! Sua nova jornada começa agora.")}</DialogTitle>
        <DialogDescription>
          {t("onboarding_complete_welcome_message", "Sua conta está pronta! Explore tudo que o Vorn tem a oferecer e leve sua produtividade a outro nível.")}
        </DialogDescription>
        <button
          type="button"
          disabled={running}
          onClick={() => void finish()}
          className="inline-flex h-11 items-center justify-center gap-2 rounded-xl bg-vorn px-6 text-sm font-semibold text-white hover:bg-vorn/90 disabled:opacity-70"
        >
          {running && <LoaderCircle className="size-4 animate-spin" aria-hidden="true" />}
          {t("start_using", "Começar a usar")}
        </button>
      </DialogContent>
    </Dialog>
  );
}
