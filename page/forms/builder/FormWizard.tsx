import { useQuery, useQueryClient } from "@tanstack/react-query";
import { motion } from "motion/react";
import { useEffect, useReducer, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Spinner, toast } from "../../core/ui";
import { fetchInputsQuery } from "../../grid";
import { appendLateCustomFields, applyFormStage } from "../model/apply-form-stage";
import { FORM_FAMILIES } from "../model/form-keys";
import type { FormStage } from "../model/form-records";
import { formsApi } from "../model/forms-api";
import { buildStepPayload, formStepService } from "../model/form-step-service";
import { builtInEntry, initialChoices, initialWizardState, NAME_FIELD_ID, wizardReducer, type WizardChoices } from "../model/wizard-state";
import { canGoNext, canNavigateToStep, isStepComplete, STEP_COUNT, wizardSteps, type WizardKind } from "../model/wizard-steps";
import { FormDomainStep } from "./FormDomainStep";
import { FormFieldsStep } from "./FormFieldsStep";
import { FormPermissionsStep } from "./FormPermissionsStep";
import { FormPipelineStep } from "./FormPipelineStep";
import { FormReviewStep } from "./FormReviewStep";
import { FormStepHeader } from "./FormStepHeader";
import { FormStylingStep } from "./FormStylingStep";
import { builderFailureText } from "./step-failure";
import type { StepProps } from "./step-props";

export interface FormWizardProps {
  initialFormUuid: string;
  onClose: () => void;
}

function FormWizard({ kind, initialFormUuid, onClose, restored }: FormWizardProps & { kind: WizardKind; restored?: FormStage | null }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const [state, dispatch] = useReducer(wizardReducer, initialFormUuid, (uuid) => {
    const start = initialWizardState(uuid);
    return restored ? applyFormStage(restored, start).state : { ...start, selectedFields: kind === "new" ? [builtInEntry(NAME_FIELD_ID)!] : [] };
  });
  const [choices, setChoices] = useState<WizardChoices>(() => (restored ? applyFormStage(restored, initialWizardState(initialFormUuid)).choices : initialChoices()));
  const [shake, setShake] = useState(0);
  const applied = useRef<FormStage | null>(restored ?? null);
  const inputs = useQuery(fetchInputsQuery(state.selectedEnvironmentId ?? 0)).data;

  // custom fields of a restored stage whose environment list came in later
  const mergedInputs = useRef<unknown>(null);
  useEffect(() => {
    // once per list, so a field the user removes afterwards stays removed
    if (!applied.current || !inputs?.length || mergedInputs.current === inputs) return;
    mergedInputs.current = inputs;
    const next = appendLateCustomFields(applied.current, state.selectedFields, inputs);
    if (next !== state.selectedFields) dispatch({ type: "SET_SELECTED_FIELDS", value: next });
  }, [inputs, state.selectedFields]);

  const steps = wizardSteps(kind);
  const index = state.currentStepIndex;
  const restore = (stage: FormStage) => {
    applied.current = stage;
    const next = applyFormStage(stage, state, inputs ?? []);
    dispatch({ type: "RESTORE", value: { ...next.state, loadingButton: false } });
    setChoices(next.choices);
  };

  const handleNext = async () => {
    if (index === 2 && state.formHeader.trim() === "") {
      setShake((count) => count + 1);
      return;
    }
    if (index === 2 && state.selectedFields.length === 0) {
      toast.error(t("at_least_one_field_required", "Selecione pelo menos um campo"));
      return;
    }
    if (index === 3 && !state.isVornDomain && state.embed_urls.length === 0) {
      toast.error(t("add_at_least_one_url", "Adicione pelo menos uma URL do formulário"));
      return;
    }
    dispatch({ type: "SET_LOADING_BUTTON", value: true });
    try {
      await formStepService.saveStep(index, buildStepPayload(state, choices));
      if (index === STEP_COUNT - 1) {
        toast.success(t("form_published_successfully", "Formulário publicado com sucesso!"));
        await client.invalidateQueries({ queryKey: FORM_FAMILIES.list });
        onClose();
        return;
      }
      dispatch({ type: "SET_CURRENT_STEP_INDEX", value: index + 1 });
    } catch (failure) {
      toast.error(builderFailureText(failure, t));
    } finally {
      dispatch({ type: "SET_LOADING_BUTTON", value: false });
    }
  };

  const handleBack = async () => {
    if (index === 0) return;
    if (kind === "new") {
      try {
        await formStepService.back(state.uuid);
      } catch (error) {
        console.error("Failed to step the form back:", error instanceof Error ? error.message : error);
      }
      dispatch({ type: "SET_CURRENT_STEP_INDEX", value: index - 1 });
      return;
    }
    dispatch({ type: "SET_LOADING_BUTTON", value: true });
    try {
      const stage = await formStepService.back(state.uuid);
      if (stage) restore(stage);
      else dispatch({ type: "SET_CURRENT_STEP_INDEX", value: index - 1 });
    } catch {
      dispatch({ type: "SET_CURRENT_STEP_INDEX", value: index - 1 });
    } finally {
      dispatch({ type: "SET_LOADING_BUTTON", value: false });
    }
  };

  const props: StepProps = { state, dispatch, choices, setChoices, kind };
  const views: ReactNode[] = [
    <FormPipelineStep key="pipeline" {...props} />,
    <FormPermissionsStep key="permissions" {...props} />,
    <FormFieldsStep key="fields" {...props} shake={shake} />,
    <FormDomainStep key="domain" {...props} />,
    <FormStylingStep key="styling" {...props} />,
    <FormReviewStep key="review" {...props} />,
  ];

  return (
    <div data-slot="form-wizard" data-kind={kind} className="flex flex-col gap-6">
      <FormStepHeader
        steps={steps}
        currentStepIndex={index}
        isStepCompleted={(at) => isStepComplete(at, state, choices)}
        canNavigateToStep={(at) => canNavigateToStep(at, index, state, choices)}
        onStepClick={(at) => dispatch({ type: "SET_CURRENT_STEP_INDEX", value: at })}
        handleNext={() => void handleNext()}
        handleBack={() => void handleBack()}
        isCurrentStepComplete={canGoNext(index, state, choices)}
        loading={state.loadingButton}
      />
      <motion.div key={index} initial={{ opacity: 0, y: 6 }} animate={{ opacity: 1, y: 0 }} transition={{ duration: 0.3 }}>
        {views[index]}
      </motion.div>
    </div>
  );
}

export function NewFormWizard(props: FormWizardProps) {
  return <FormWizard kind="new" {...props} />;
}

/** Reads the stored stage once, then builds the wizard from it; a failed read starts empty on step 1. */
export function EditFormWizard(props: FormWizardProps) {
  const { t } = useTranslation();
  const [stage, setStage] = useState<FormStage | null | undefined>(props.initialFormUuid ? undefined : null);
  useEffect(() => {
    if (!props.initialFormUuid) return;
    let live = true;
    formsApi.getFormStage(props.initialFormUuid).then(
      (read) => live && setStage(read),
      (error: unknown) => {
        console.error("Failed to read the form stage:", error instanceof Error ? error.message : error);
        if (live) setStage(null);
      },
    );
    return () => {
      live = false;
    };
  }, [props.initialFormUuid]);
  if (stage === undefined)
    return (
      <div data-slot="form-wizard-restoring" className="flex h-80 flex-col items-center justify-center gap-3 text-muted-foreground">
        <Spinner className="size-8" />
        {t("restoring_progress", "Restaurando progresso...")}
      </div>
    );
  return <FormWizard kind="edit" restored={stage} {...props} />;
}
