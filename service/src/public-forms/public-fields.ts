import type { Db } from "../db/database.js";
import { inputById, optionsOf } from "../models/custom-fields.js";
import type { FormRow } from "../models/forms.js";
import { fieldsOf } from "../routes/forms-wire.js";

export type FieldKind = "text" | "textarea" | "email" | "tel" | "number" | "date" | "datetime-local" | "select";

/** One field of the public page, as shown and as read back from a submission. */
export interface PublicField {
  /** The submission's field name: a built-in key, or "custom_" and the field's id. */
  name: string;
  label: string;
  kind: FieldKind;
  required: boolean;
  hidden: boolean;
  defaultValue: string;
  maxLength: number;
  inputId?: number;
  options?: { id: number; content: string }[];
}

const BUILT_IN: Record<string, { label: string; kind: FieldKind; maxLength: number }> = {
  name: { label: "Nome", kind: "text", maxLength: 160 },
  email: { label: "E-mail", kind: "email", maxLength: 254 },
  phone: { label: "Telefone", kind: "tel", maxLength: 32 },
  information: { label: "Informação", kind: "text", maxLength: 5000 },
};

const CUSTOM_KINDS: Record<string, FieldKind> = { text: "text", number: "number", date: "date", "datetime-local": "datetime-local", select: "select" };
export const CUSTOM_VALUE_LIMIT = 2000;

/** The form's fields in their stored order, the rest after it; custom fields of another environment or type are left out. */
export function publicFields(db: Db, form: FormRow): PublicField[] {
  const { campos, order } = fieldsOf(form);
  const keys = [...new Set([...order.filter((key) => key in campos), "name", ...Object.keys(campos)])];
  const fields: PublicField[] = [];
  for (const key of keys) {
    const settings = campos[key];
    if (!settings || settings.in_form === false) continue;
    const hidden = settings.is_hidden === true;
    const defaultValue = settings.default_value ?? "";
    const builtIn = BUILT_IN[key];
    if (builtIn) {
      const kind = key === "information" || settings.is_text_area ? (builtIn.kind === "text" ? "textarea" : builtIn.kind) : builtIn.kind;
      fields.push({ name: key, label: builtIn.label, kind, required: key === "name" && !hidden, hidden, defaultValue, maxLength: builtIn.maxLength });
      continue;
    }
    const input = inputById(db, Number(key));
    const kind = input ? CUSTOM_KINDS[input.type] : undefined;
    if (!input || !kind || input.environment_id !== form.environment_id) continue;
    fields.push({
      name: `custom_${input.id}`,
      label: input.name,
      kind: kind === "text" && settings.is_text_area ? "textarea" : kind,
      required: false,
      hidden,
      defaultValue,
      maxLength: CUSTOM_VALUE_LIMIT,
      inputId: input.id,
      ...(kind === "select" ? { options: optionsOf(db, input.id).map((o) => ({ id: o.id, content: o.content })) } : {}),
    });
  }
  return fields;
}
