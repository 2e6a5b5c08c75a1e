import { motion, useAnimationControls } from "motion/react";
import { useCallback, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { avatarPalette } from "../../core/components";
import { generateUuid } from "../../core/db";
import { cn } from "../../core/ui";
import { environmentBody } from "../environment-body";
import { useOnboardingContext, useOnboardingNav } from "../onboarding-context";
import { useUpdateOnboardingEnvironment } from "../onboarding-api";
import { ColorEmojiButton } from "./ColorEmojiButton";
import { StageList, type StageRow } from "./StageList";
import { StepFrame } from "./StepFrame";

const randomColor = () => avatarPalette[Math.floor(Math.random() * avatarPalette.length)]?.name ?? "azul";

export default function EnvironmentStep() {
  const { t } = useTranslation();
  const wizard = useOnboardingContext();
  const { goNext } = useOnboardingNav();
  const save = useUpdateOnboardingEnvironment();
  const [invalid, setInvalid] = useState(false);
  const nameRef = useRef<HTMLInputElement>(null);
  const shake = useAnimationControls();
  const environment = wizard.firstEnvironment;

  const rows: StageRow[] = useMemo(() => {
    if (environment.pipelines.length === 0) {
      return [
        { id: "0", name: t("onboarding.environment.pipeline_pending", "Pendente"), color: "azul", emoji: "" },
        { id: "1", name: t("onboarding.environment.pipeline_in_progress", "Em progresso"), color: "lima", emoji: "" },
        { id: "2", name: t("onboarding.environment.pipeline_done", "Concluído"), color: "coral", emoji: "" },
      ];
    }
    return environment.pipelines.map((p, index) => ({ id: String(index), name: p.name, color: p.color || randomColor(), emoji: p.emoji || "" }));
  }, [environment.pipelines, t]);

  const { setFirstEnvironmentPipelines } = wizard;
  const writeRows = useCallback(
    (next: StageRow[]) => setFirstEnvironmentPipelines(next.map(({ name, color, emoji }) => ({ name, color, emoji }))),
    [setFirstEnvironmentPipelines],
  );

  const forward = () => {
    if (!environment.name.trim()) {
      setInvalid(true);
      void shake.start({ x: [0, -8, 8, -6, 6, 0], transition: { duration: 0.4 } });
      nameRef.current?.focus();
      return;
    }
    void goNext(() => save.mutateAsync(environmentBody(environment)));
  };

  return (
    <StepFrame
      title={t("onboarding.environment.title", "Crie seu primeiro ambiente")}
      text={t("onboarding.environment.description", "Um ambiente reúne as tarefas de um projeto, time ou processo.")}
      onForward={forward}
    >
      <motion.div animate={shake} className="flex items-center gap-3">
        <ColorEmojiButton
          name={environment.name}
          color={environment.color}
          emoji={environment.emoji}
          size="lg"
          closeOnPick
          onColor={wizard.setFirstEnvironmentColor}
          onEmoji={wizard.setFirstEnvironmentEmoji}
        />
        <input
          ref={nameRef}
          aria-label={t("onboarding.environment.name_placeholder", "Nome do ambiente")}
          aria-invalid={invalid}
          placeholder={t("onboarding.environment.name_placeholder", "Nome do ambiente")}
          value={environment.name}
          onChange={(event) => {
            wizard.setFirstEnvironmentName(event.target.value);
            setInvalid(false);
          }}
          className={cn(
            "h-11 flex-1 rounded-xl border px-3.5 text-sm outline-none focus:ring-3 focus:ring-vorn/15",
            invalid ? "border-red-500" : "border-gray-300 focus:border-vorn",
          )}
        />
      </motion.div>
      {invalid && (
        <p role="alert" className="text-xs font-medium text-red-600">
          {t("onboarding.environment.name_required", "Digite o nome do seu ambiente de trabalho para continuar.")}
        </p>
      )}
      <StageList rows={rows} onRowsChange={writeRows} onAdd={() => writeRows([...rows, { id: generateUuid(), name: "", color: randomColor(), emoji: "" }])} />
    </StepFrame>
  );
}
