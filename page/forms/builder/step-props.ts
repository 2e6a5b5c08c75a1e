import type { Dispatch, SetStateAction } from "react";
import type { FormWizardState, WizardAction, WizardChoices } from "../model/wizard-state";
import type { WizardKind } from "../model/wizard-steps";

/** What every step view receives: the record, its actions and the choices beside it. */
export interface StepProps {
  state: FormWizardState;
  dispatch: Dispatch<WizardAction>;
  choices: WizardChoices;
  setChoices: Dispatch<SetStateAction<WizardChoices>>;
  kind: WizardKind;
}
