// The builder's state: one record per open wizard, changed only through its
// actions, and the choices kept beside it (people, captcha, styling).
import { settings } from "../../core/config";
import type { InputCard } from "../../grid";
import type { DefaultFieldKey } from "./form-records";

export type DistributionKey = "not-selected" | "rodizio" | "rodizio-peoples" | "peoples";
export type CaptchaProvider = "cloudflare" | "google";
export type CaptchaTheme = "dark" | "light";
export type Stylization = "yes" | "not";

/** The distribution options in the order the builder shows them. */
export const distributionOptions: readonly { key: DistributionKey; labelKey: string; label: string; descKey: string; desc: string }[] = [
  {
    key: "not-selected",
    labelKey: "dont_select_anyone",
    label: "Não selecionar ninguém",
    descKey: "dont_select_anyone_text",
    desc: "Todos os membros da empresa visualizam e acessam as mesmas tarefas, sem distinção.",
  },
  {
    key: "rodizio",
    labelKey: "rotation_word",
    label: "Rodízio",
    descKey: "round_robin_desc",
    desc: "As tarefas são atribuídas automaticamente a cada membro da equipe, um de cada vez, em sequência.",
  },
  {
    key: "rodizio-peoples",
    labelKey: "rotation_with_peoples",
    label: "Rodízio entre pessoas selecionadas",
    descKey: "round_robin_peoples_desc",
    desc: "As tarefas são distribuídas em sequência apenas entre os membros que você escolher.",
  },
  {
    key: "peoples",
    labelKey: "choose_people",
    label: "Escolher pessoas",
    descKey: "choose_people_text",
    desc: "Defina manualmente quais membros terão acesso a cada tarefa.",
  },
];

export const needsPeople = (key: DistributionKey | null) => key === "rodizio-peoples" || key === "peoples";

/** A field of the form: a built-in one (negative id) or a custom field of the environment. */
export interface FieldEntry {
  id: number;
  name: string;
  /** The translation key of a built-in field's name. */
  nameKey?: string;
  type: string;
  /** A select field's option labels. */
  options: string[];
  showAsTextarea: boolean;
  isHidden: boolean;
  defaultValue: string;
}

export const defaultFormFields: readonly { id: number; code: string; key: DefaultFieldKey; nameKey: string; name: string }[] = [
  { id: -1, code: "NAME", key: "name", nameKey: "user_name", name: "Nome" },
  { id: -2, code: "EMAIL", key: "email", nameKey: "e_mail", name: "E-mail" },
  { id: -3, code: "PHONE", key: "phone", nameKey: "phone_number", name: "Telefone" },
  { id: -4, code: "INFORMATION", key: "information", nameKey: "information_text", name: "Informação" },
];

export const NAME_FIELD_ID = -1;
export const PHONE_FIELD_ID = -3;

/** The types a custom field may have to be offered on a form. */
export const FORM_FIELD_TYPES = new Set(["text", "number", "date", "datetime-local", "file", "select"]);

export function builtInEntry(id: number): FieldEntry | null {
  const field = defaultFormFields.find((f) => f.id === id);
  return field ? { id, name: field.name, nameKey: field.nameKey, type: "text", options: [], showAsTextarea: false, isHidden: false, defaultValue: "" } : null;
}

export function customEntry(input: InputCard): FieldEntry {
  return { id: input.id, name: input.name, type: input.type, options: input.option_selects.map((o) => o.content), showAsTextarea: false, isHidden: false, defaultValue: "" };
}

/** The key a field travels under in `fields_order`. */
export const fieldKeyOf = (id: number): string => defaultFormFields.find((f) => f.id === id)?.key ?? String(id);

export interface ChosenPerson {
  id: number;
  name: string;
  email: string;
  color: string | null;
  photo: string | null;
}

export const samePerson = (a: { id: number }, b: { id: number }) => Number(a.id) === Number(b.id);

export interface FormWizardState {
  uuid: string;
  currentStepIndex: number;
  loadingButton: boolean;
  selectedEnvironmentId: number | null;
  selectedPipelineId: number | null;
  selectedRadio: DistributionKey | null;
  formHeader: string;
  selectedFields: FieldEntry[];
  isVornDomain: boolean;
  domainForm: string;
  hasCustomSuccessPage: boolean;
  urlForm: string;
  embed_urls: string[];
  currentEmbed_urls: string;
}

/** The choices kept beside the record. */
export interface WizardChoices {
  people: ChosenPerson[];
  captchaProvider: CaptchaProvider | null;
  privateToken: string;
  publicToken: string;
  /** The service keeps a secret for this form; it counts as typed until the provider is chosen again. */
  storedPrivateToken: boolean;
  captchaTheme: CaptchaTheme | null;
  stylization: Stylization | null;
}

/** The host of the service's forms origin: where a form without an own domain is served. */
export const formsHost = (): string => {
  try {
    return new URL(settings.formsOrigin).host;
  } catch {
    return "";
  }
};

export function initialWizardState(uuid: string): FormWizardState {
  return {
    uuid,
    currentStepIndex: 0,
    loadingButton: false,
    selectedEnvironmentId: null,
    selectedPipelineId: null,
    selectedRadio: null,
    formHeader: "",
    selectedFields: [],
    isVornDomain: true,
    domainForm: formsHost(),
    hasCustomSuccessPage: false,
    urlForm: "",
    embed_urls: [],
    currentEmbed_urls: "",
  };
}

export const initialChoices = (): WizardChoices => ({
  people: [],
  captchaProvider: null,
  privateToken: "",
  publicToken: "",
  storedPrivateToken: false,
  captchaTheme: null,
  stylization: null,
});

type FieldAction<T extends string, K extends keyof FormWizardState> = { type: T; value: FormWizardState[K] };

export type WizardAction =
  | FieldAction<"SET_FORM_HEADER", "formHeader">
  | FieldAction<"SET_DOMAIN_FORM", "domainForm">
  | FieldAction<"SET_URL_FORM", "urlForm">
  | FieldAction<"SET_SELECTED_FIELDS", "selectedFields">
  | FieldAction<"SET_SELECTED_ENVIRONMENT_ID", "selectedEnvironmentId">
  | FieldAction<"SET_SELECTED_PIPELINE_ID", "selectedPipelineId">
  | FieldAction<"SET_CURRENT_STEP_INDEX", "currentStepIndex">
  | FieldAction<"SET_LOADING_BUTTON", "loadingButton">
  | FieldAction<"SET_FORM_EMBED_URLS", "embed_urls">
  | FieldAction<"SET_CURRENT_FORM_EMBED_URLS", "currentEmbed_urls">
  | FieldAction<"SET_HAS_CUSTOM_SUCCESS_PAGE", "hasCustomSuccessPage">
  | FieldAction<"SET_IS_VORN_DOMAIN", "isVornDomain">
  | FieldAction<"SET_SELECTED_RADIO", "selectedRadio">
  | { type: "RESTORE"; value: FormWizardState };

const FIELD_OF: Record<Exclude<WizardAction["type"], "RESTORE">, keyof FormWizardState> = {
  SET_FORM_HEADER: "formHeader",
  SET_DOMAIN_FORM: "domainForm",
  SET_URL_FORM: "urlForm",
  SET_SELECTED_FIELDS: "selectedFields",
  SET_SELECTED_ENVIRONMENT_ID: "selectedEnvironmentId",
  SET_SELECTED_PIPELINE_ID: "selectedPipelineId",
  SET_CURRENT_STEP_INDEX: "currentStepIndex",
  SET_LOADING_BUTTON: "loadingButton",
  SET_FORM_EMBED_URLS: "embed_urls",
  SET_CURRENT_FORM_EMBED_URLS: "currentEmbed_urls",
  SET_HAS_CUSTOM_SUCCESS_PAGE: "hasCustomSuccessPage",
  SET_IS_VORN_DOMAIN: "isVornDomain",
  SET_SELECTED_RADIO: "selectedRadio",
};

export function wizardReducer(state: FormWizardState, action: WizardAction): FormWizardState {
  if (action.type === "RESTORE") return action.value;
  return { ...state, [FIELD_OF[action.type]]: action.value };
}

/** Moves the entry at `index` one place up (-1) or down (+1); a move past either end changes nothing. */
export function moveField(fields: readonly FieldEntry[], index: number, direction: -1 | 1): FieldEntry[] {
  const target = index + direction;
  if (index < 0 || index >= fields.length || target < 0 || target >= fields.length) return [...fields];
  const next = [...fields];
  const [entry] = next.splice(index, 1);
  next.splice(target, 0, entry!);
  return next;
}

/**
 * A select field's options text, written as ['A', 'B']: the brackets go, the
 * pieces split at "', '", leftover quotes go and each piece is trimmed.
 */
export function parseSelectOptions(text: string): string[] {
  return text
    .slice(1, -1)
    .split("', '")
    .map((piece) => piece.replaceAll("'", "").trim());
}
