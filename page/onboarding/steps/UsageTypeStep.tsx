import { Building2, User } from "lucide-react";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui";
import { useOnboardingContext, useOnboardingNav } from "../onboarding-context";
import type { UsageType } from "../wizard-state";
import { StepFrame } from "./StepFrame";

export default function UsageTypeStep() {
  const { t } = useTranslation();
  const { usageType, setUsageType } = useOnboardingContext();
  const { goNext } = useOnboardingNav();
  const cards: { value: UsageType; title: string; text: string; icon: typeof User }[] = [
    { value: "individual", title: t("onboarding.usage_type.individual", "Uso individual"), text: t("onboarding.usage_type.individual_desc", "Uso pessoal ou freelancer"), icon: User },
    { value: "business", title: t("onboarding.usage_type.business", "Empresarial"), text: t("onboarding.usage_type.business_desc", "Equipes e empresas"), icon: Building2 },
  ];
  return (
    <StepFrame
      title={t("onboarding.usage_type.title", "Para que você vai usar o Vorn?")}
      text={t("onboarding.usage_type.description", "Assim ajustamos o Vorn para o seu jeito de trabalhar.")}
      forwardDisabled={!usageType}
      onForward={() => void goNext()}
    >
      <div className="grid gap-3 sm:grid-cols-2">
        {cards.map(({ value, title, text, icon: Icon }) => (
          <button
            key={value}
            type="button"
            aria-pressed={usageType === value}
            onClick={() => {
              setUsageType(value);
              void goNext();
            }}
            className={cn(
              "flex flex-col items-start gap-2 rounded-2xl border p-5 text-left transition hover:border-vorn",
              usageType === value ? "border-vorn bg-vorn/5" : "border-gray-200",
            )}
          >
            <Icon className="size-6 text-vorn" aria-hidden="true" />
            <span className="font-semibold text-gray-900">{title}</span>
            <span className="text-sm text-gray-600">{text}</span>
          </button>
        ))}
      </div>
    </StepFrame>
  );
}
