import { ArrowLeft, ArrowRight, Check, Send } from "lucide-react";
import { Fragment } from "react";
import { useTranslation } from "react-i18next";
import { Button, cn, Spinner } from "../../core/ui";
import type { WizardStep } from "../model/wizard-steps";

export interface FormStepHeaderProps {
  steps: readonly WizardStep[];
  currentStepIndex: number;
  isStepCompleted: (index: number) => boolean;
  canNavigateToStep: (index: number) => boolean;
  onStepClick: (index: number) => void;
  handleNext: () => void;
  handleBack: () => void;
  isCurrentStepComplete: boolean;
  loading: boolean;
}

/** Back, the step circles and Next, over the step's position and name. */
export function FormStepHeader({ steps, currentStepIndex, isStepCompleted, canNavigateToStep, onStepClick, handleNext, handleBack, isCurrentStepComplete, loading }: FormStepHeaderProps) {
  const { t } = useTranslation();
  const last = currentStepIndex === steps.length - 1;
  const current = steps[currentStepIndex]!;
  return (
    <div data-slot="form-step-header" className="flex flex-col gap-3 border-b pb-4">
      <div className="flex items-center justify-between gap-4">
        <Button variant="ghost" size="sm" onClick={handleBack} disabled={currentStepIndex === 0 || loading}>
          <ArrowLeft />
          {t("go_back", "Voltar")}
        </Button>
        <ol className="flex items-center gap-1">
          {steps.map((step, index) => {
            const done = index !== currentStepIndex && isStepCompleted(index);
            const reachable = canNavigateToStep(index);
            return (
              <Fragment key={step.id}>
                {index > 0 && <li aria-hidden className={cn("h-px w-4 sm:w-8", isStepCompleted(index - 1) ? "bg-primary/60" : "bg-border")} />}
                <li>
                  <button
                    type="button"
                    data-slot="form-step-circle"
                    title={t(step.nameKey, step.name)}
                    aria-label={t(step.nameKey, step.name)}
                    aria-current={index === currentStepIndex ? "step" : undefined}
                    disabled={!reachable}
                    onClick={() => onStepClick(index)}
                    className={cn(
                      "flex size-8 items-center justify-center rounded-full text-xs font-semibold transition-colors disabled:cursor-not-allowed disabled:opacity-50",
                      index === currentStepIndex ? "bg-primary text-primary-foreground" : done ? "bg-primary/15 text-primary" : "bg-muted text-muted-foreground",
                    )}
                  >
                    {done ? <Check className="size-4" /> : step.id}
                  </button>
                </li>
              </Fragment>
            );
          })}
        </ol>
        <Button size="sm" onClick={handleNext} disabled={!isCurrentStepComplete || loading} data-slot="form-step-next">
          {last ? t("publish_text", "Publicar") : t("next_text", "Avançar")}
          {loading ? <Spinner /> : last ? <Send /> : <ArrowRight />}
        </Button>
      </div>
      <p className="text-center text-sm text-muted-foreground" data-slot="form-step-progress">
        {t("step_progress", "Etapa {{current}} de {{total}}", { current: current.id, total: String(steps.length).padStart(2, "0") })}
        <span aria-hidden> · </span>
        {t(current.nameKey, current.name)}
      </p>
    </div>
  );
}
