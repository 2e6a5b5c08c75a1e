// Rebuilding the builder from a stored stage: the record, the choices beside
// it and the step the stage stands at.
import type { InputCard } from "../../grid";
import type { FormPerson, FormStage, SelectedFieldSettings } from "./form-records";
import {
  builtInEntry,
  customEntry,
  defaultFormFields,
  fieldKeyOf,
  formsHost,
  NAME_FIELD_ID,
  type ChosenPerson,
  type DistributionKey,
  type FieldEntry,
  type FormWizardState,
  type WizardChoices,
} from "./wizard-state";

export interface AppliedStage {
  state: FormWizardState;
  choices: WizardChoices;
}

function distributionOf(stage: FormStage): DistributionKey {
  const { form } = stage;
  switch (form.distribution_type) {
    case "selected_round_robin":
      return "rodizio-peoples";
    case "round_robin":
      return form.responsible_users.length > 0 ? "rodizio-peoples" : "rodizio";
    case "manual":
      return "peoples";
    default:
      return "not-selected";
  }
}

const personOf = (user: FormPerson): ChosenPerson => ({ id: user.id, name: user.name, email: user.email, color: user.color ?? null, photo: user.photo ?? null });

const withFlags = (entry: FieldEntry, settings: SelectedFieldSettings | undefined): FieldEntry =>
  settings ? { ...entry, showAsTextarea: settings.is_text_area, isHidden: settings.is_hidden, defaultValue: settings.default_value } : entry;

/** The selected fields: the name first, the other built-in ones on the form, the custom ones found among the environment's, then in the stored order. */
export function restoreFields(stage: FormStage, inputs: readonly InputCard[]): FieldEntry[] {
  const stored = stage.form.selected_fields;
  const fields: FieldEntry[] = [];
  for (const field of defaultFormFields) {
    const settings = stored.default[field.key];
    if (field.id !== NAME_FIELD_ID && !settings?.in_form) continue;
    fields.push(withFlags(builtInEntry(field.id)!, settings));
  }
  for (const [id, settings] of Object.entries(stored.custom)) {
    const input = inputs.find((candidate) => String(candidate.id) === id);
    if (input && settings.in_form) fields.push(withFlags(customEntry(input), settings));
  }
  const order = stored.fields_order;
  if (order.length === 0) return fields;
  const place = (entry: FieldEntry) => {
    const at = order.indexOf(fieldKeyOf(entry.id));
    return at === -1 ? order.length : at;
  };
  return fields.map((entry, index) => ({ entry, index })).sort((a, b) => place(a.entry) - place(b.entry) || a.index - b.index).map(({ entry }) => entry);
}

/** The builder as the stage stores it; `inputs` are the environment's custom fields, else the stage's own list. */
export function applyFormStage(stage: FormStage, base: FormWizardState, inputs: readonly InputCard[] = []): AppliedStage {
  const { form } = stage;
  const known = inputs.length > 0 ? inputs : stage.environment_inputs;
  const captchaProvider = form.captcha && form.captcha_type_known ? form.captcha_type : null;
  const state: FormWizardState = {
    ...base,
    formHeader: form.name,
    isVornDomain: form.use_vorn_domain,
    // a form served on the service's host stores no domain of its own
    domainForm: form.domain || (form.use_vorn_domain ? formsHost() : ""),
    urlForm: form.link,
    hasCustomSuccessPage: form.link !== "",
    selectedEnvironmentId: form.environment_id ?? stage.environment?.id ?? stage.pipeline?.environment_id ?? form.pipeline?.environment_id ?? null,
    selectedPipelineId: form.pipeline_id ?? stage.pipeline?.id ?? form.pipeline?.id ?? null,
    selectedRadio: distributionOf(stage),
    embed_urls: [...form.embed_urls],
    selectedFields: restoreFields(stage, known),
    currentStepIndex: Math.min(Math.max(stage.stage_order - 1, 0), 5),
  };
  const choices: WizardChoices = {
    people: form.responsible_users.map(personOf),
    captchaProvider,
    privateToken: "",
    publicToken: captchaProvider ? form.public_token : "",
    storedPrivateToken: captchaProvider !== null && form.has_private_token,
    captchaTheme: form.theme,
    stylization: form.style ? "yes" : "not",
  };
  return { state, choices };
}

/** Custom fields of the stage that arrived after it was applied, appended with their stored flags. */
export function appendLateCustomFields(stage: FormStage, fields: readonly FieldEntry[], inputs: readonly InputCard[]): FieldEntry[] {
  const next = [...fields];
  for (const [id, settings] of Object.entries(stage.form.selected_fields.custom)) {
    if (!settings.in_form || next.some((entry) => String(entry.id) === id)) continue;
    const input = inputs.find((candidate) => String(candidate.id) === id);
    if (input) next.push(withFlags(customEntry(input), settings));
  }
  return next.length === fields.length ? (fields as FieldEntry[]) : next;
}
