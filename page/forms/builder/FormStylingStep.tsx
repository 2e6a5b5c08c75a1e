import { Moon, Sun } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Label } from "../../core/ui";
import type { CaptchaTheme, Stylization } from "../model/wizard-state";
import { ChoiceCard, StepHeading } from "./builder-parts";
import type { StepProps } from "./step-props";

const captchaThemeOptions: readonly { id: number; key: string; title: string; type: CaptchaTheme; icon: typeof Moon }[] = [
  { id: 1, key: "dark_theme", title: "Tema escuro", type: "dark", icon: Moon },
  { id: 2, key: "light_theme", title: "Tema claro", type: "light", icon: Sun },
];
const formStyleOptions: readonly { id: number; key: string; title: string; type: Stylization }[] = [
  { id: 1, key: "yes_text", title: "Sim", type: "yes" },
  { id: 2, key: "no_text", title: "Não", type: "not" },
];

/** Step 5: the captcha's theme (only with a captcha) and whether the form is shown styled. */
export function FormStylingStep({ choices, setChoices }: StepProps) {
  const { t } = useTranslation();
  return (
    <section data-slot="form-styling-step" className="flex max-w-2xl flex-col gap-6">
      <StepHeading title={t("styling_text", "Estilização")} description={t("step5_styling_description", "Personalize a aparência visual do formulário e do captcha.")} />
      {choices.captchaProvider !== null && (
        <div className="flex flex-col gap-2">
          <Label>{t("captcha_theme", "Tema do Captcha")}</Label>
          <div role="radiogroup" className="grid grid-cols-2 gap-3">
            {captchaThemeOptions.map(({ id, key, title, type, icon: Icon }) => (
              <ChoiceCard key={id} selected={choices.captchaTheme === type} label={t(key, title)} onSelect={() => setChoices((current) => ({ ...current, captchaTheme: type }))}>
                <span className="mb-2 flex size-9 items-center justify-center rounded-full bg-muted">
                  <Icon className="size-4" />
                </span>
                <p className="font-medium">{t(key, title)}</p>
              </ChoiceCard>
            ))}
          </div>
        </div>
      )}
      <div className="flex flex-col gap-2">
        <Label>{t("stylization_in_the_form", "Estilização no formulário")}</Label>
        <div role="radiogroup" className="grid grid-cols-2 gap-3">
          {formStyleOptions.map(({ id, key, title, type }) => (
            <ChoiceCard key={id} selected={choices.stylization === type} label={t(key, title)} onSelect={() => setChoices((current) => ({ ...current, stylization: type }))}>
              <p className="font-medium">{t(key, title)}</p>
            </ChoiceCard>
          ))}
        </div>
      </div>
    </section>
  );
}
