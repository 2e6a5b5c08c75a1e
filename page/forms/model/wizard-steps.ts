// The six steps of the builder and when each counts as done.
import { needsPeople, type FormWizardState, type WizardChoices } from "./wizard-state";

export type WizardKind = "new" | "edit";

export interface WizardStep {
  id: string;
  nameKey: string;
  name: string;
}

export function wizardSteps(kind: WizardKind): WizardStep[] {
  return [
    { id: "01", nameKey: "pipeline_and_column", name: "Pipeline e coluna" },
    { id: "02", nameKey: "permissios_text", name: "Permissões" },
    { id: "03", nameKey: "form_fields_text", name: "Campos do formulário" },
    kind === "new" ? { id: "04", nameKey: "domain_text", name: "Domínio" } : { id: "04", nameKey: "safety_text", name: "Segurança" },
    { id: "05", nameKey: "styling_text", name: "Estilização" },
    kind === "new" ? { id: "06", nameKey: "review_text", name: "Revisar" } : { id: "06", nameKey: "view_text", name: "Visualizar" },
  ];
}

export const STEP_COUNT = 6;

const filled = (text: string) => text.trim() !== "";

/** The private key counts as given when typed, or when the service keeps one for the chosen provider. */
export const hasPrivateKey = (choices: WizardChoices) => filled(choices.privateToken) || choices.storedPrivateToken;

/** Whether the step at `index` holds everything it needs. */
export function isStepComplete(index: number, state: FormWizardState, choices: WizardChoices): boolean {
  switch (index) {
    case 0:
      return state.selectedEnvironmentId !== null && state.selectedPipelineId !== null;
    case 1:
      return state.selectedRadio !== null && (!needsPeople(state.selectedRadio) || choices.people.length > 0);
    case 2:
      return filled(state.formHeader) && state.selectedFields.length > 0;
    case 3:
      return (
        filled(state.domainForm) &&
        (!state.hasCustomSuccessPage || filled(state.urlForm)) &&
        (choices.captchaProvider === null || (hasPrivateKey(choices) && filled(choices.publicToken)))
      );
    case 4:
      // a captcha theme only matters when there is a captcha, in both wizards
      return choices.stylization !== null && (choices.captchaProvider === null || choices.captchaTheme !== null);
    default:
      return false;
  }
}

/** Next's enabled state: the step's own rule, but step 3 checks the name only when pressed and the last step always may publish. */
export function canGoNext(index: number, state: FormWizardState, choices: WizardChoices): boolean {
  if (index === 2) return state.selectedFields.length > 0;
  if (index === STEP_COUNT - 1) return true;
  return isStepComplete(index, state, choices);
}

export function canNavigateToStep(target: number, current: number, state: FormWizardState, choices: WizardChoices): boolean {
  if (target <= current) return true;
  for (let i = 0; i < target; i += 1) if (!isStepComplete(i, state, choices)) return false;
  return true;
}
