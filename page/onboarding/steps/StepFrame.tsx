import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../core/ui";
import { useOnboardingNav } from "../onboarding-context";

export interface StepFrameProps {
  title: string;
  text?: ReactNode;
  children?: ReactNode;
  forwardLabel?: string;
  forwardDisabled?: boolean;
  onForward?: () => void;
  aside?: ReactNode;
}

/** The frame every step shares: heading, text, content and the back/forward buttons. */
export function StepFrame({ title, text, children, forwardLabel, forwardDisabled, onForward, aside }: StepFrameProps) {
  const { t } = useTranslation();
  const { canGoBack, goBack, isNavigating } = useOnboardingNav();
  return (
    <div className="flex min-h-full">
      <section className="flex flex-1 flex-col px-6 py-10 md:px-16">
        <div className="mx-auto flex w-full max-w-xl flex-1 flex-col gap-6">
          <div className="flex flex-col gap-2">
            <h1 className="font-adventure text-3xl text-gray-900 md:text-4xl">{title}</h1>
            {text && <p className="text-sm text-gray-600">{text}</p>}
          </div>
          <div className="flex flex-col gap-4">{children}</div>
          <div className="sticky bottom-0 mt-auto flex items-center justify-between gap-3 border-t bg-white py-4 md:static md:mt-4 md:border-0">
            {canGoBack ? (
              <Button variant="outline" type="button" onClick={goBack} disabled={isNavigating}>
                {t("onboarding.back", "Voltar")}
              </Button>
            ) : (
              <span />
            )}
            {onForward && (
              <Button type="button" onClick={onForward} disabled={forwardDisabled || isNavigating} className="bg-vorn text-white hover:bg-vorn/90">
                {isNavigating ? t("onboarding.wait", "Aguarde...") : (forwardLabel ?? t("onboarding.continue", "Continuar"))}
              </Button>
            )}
          </div>
        </div>
      </section>
      {aside}
    </div>
  );
}
