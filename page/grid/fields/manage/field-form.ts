// The field dialog's form: what it sends, and the first complaint that stops it.
import { colorOptions } from "../../../core/components";

export interface OptionDraft {
  key: string;
  content: string;
  color: string;
}

export interface FieldForm {
  name: string;
  type: string;
  relationEnvironmentId: number | null;
  options: OptionDraft[];
}

let drafted = 0;
/** A colour of the palette, drawn at random. */
export const randomOptionColor = () => colorOptions[Math.floor(Math.random() * colorOptions.length)]!.hex;
export const newOption = (): OptionDraft => ({ key: `option-${++drafted}`, content: "", color: randomOptionColor() });

/** The first complaint of a form in the order the dialog checks them, or null when it may be sent. */
export function fieldFormComplaint(form: FieldForm): { key: string; text: string } | null {
  if (!form.type) return { key: "select_a_type_for_the_field", text: "Selecione um tipo para o campo!" };
  if (form.type === "relation" && !form.relationEnvironmentId) return { key: "select_an_environment", text: "Selecione um ambiente" };
  if (form.type === "select" && form.options.some((o) => o.content.trim() === "")) return { key: "all_options_must_have_values", text: "Todas as opções precisam ter valores!" };
  return null;
}
