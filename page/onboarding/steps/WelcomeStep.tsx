import { motion } from "motion/react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui";
import { useOnboardingNav } from "../onboarding-context";
import { StepFrame } from "./StepFrame";

const FEATURES = [
  ["feature_environments_title", "Ambientes para tudo"],
  ["feature_pipelines_title", "Organize no estilo Kanban"],
  ["feature_team_title", "Trabalhe junto com seu time"],
] as const;

function Showcase() {
  const { t } = useTranslation();
  const [shown, setShown] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setShown((n) => (n + 1) % FEATURES.length), 3200);
    return () => clearInterval(timer);
  }, []);
  const [key, text] = FEATURES[shown] ?? FEATURES[0];
  return (
    <aside className="hidden w-[40%] flex-col items-center justify-center gap-6 bg-gray-50 p-10 lg:flex">
      <motion.div key={key} initial={{ opacity: 0, y: 12 }} animate={{ opacity: 1, y: 0 }} className="flex w-full max-w-sm flex-col gap-4 rounded-2xl bg-white p-6 shadow-sm">
        <p className="text-lg font-semibold text-gray-900">{t(`onboarding.welcome.${key}`, text)}</p>
        <div className="grid grid-cols-3 gap-2">
          {[0, 1, 2].map((column) => (
            <div key={column} className="h-24 rounded-xl bg-vorn/10" />
          ))}
        </div>
      </motion.div>
      <div className="flex gap-2">
        {FEATURES.map(([id], index) => (
          <button
            key={id}
            type="button"
            aria-label={String(index + 1)}
            onClick={() => setShown(index)}
            className={cn("size-2 rounded-full", index === shown ? "bg-vorn" : "bg-gray-300")}
          />
        ))}
      </div>
    </aside>
  );
}

export default function WelcomeStep() {
  const { t } = useTranslation();
  const { goNext } = useOnboardingNav();
  return (
    <StepFrame
      title={t("onboarding.welcome.title", "Bem-vindo ao Vorn")}
      text={t("onboarding.welcome.subtitle", "Falta pouco! Vamos deixar o Vorn do seu jeito — é rápido, simples e você pode mudar tudo depois.")}
      forwardLabel={t("onboarding.welcome.cta", "Começar agora")}
      onForward={() => void goNext()}
      aside={<Showcase />}
    >
      <span className="w-fit rounded-full bg-amber-100 px-3 py-1 text-xs font-medium text-amber-800">
        {t("onboarding.welcome.time_badge", "Menos de 2 minutos")}
      </span>
      <ol className="flex flex-col gap-3">
        {[
          t("onboarding.welcome.quick_step_1", "Conte como você vai usar o Vorn"),
          t("onboarding.welcome.quick_step_2", "Dê um nome e um estilo ao seu espaço"),
          t("onboarding.welcome.quick_step_3", "Crie seu primeiro ambiente e comece"),
        ].map((line, index) => (
          <li key={line} className="flex items-center gap-3 text-sm text-gray-700">
            <span className="flex size-7 items-center justify-center rounded-full bg-vorn/10 text-xs font-semibold text-vorn">{index + 1}</span>
            {line}
          </li>
        ))}
      </ol>
      <p className="text-xs text-gray-500">{t("onboarding.welcome.reassurance", "Nada aqui é definitivo — você pode ajustar tudo depois.")}</p>
    </StepFrame>
  );
}
