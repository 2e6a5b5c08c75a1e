// The four places a custom field may show, as the settings name them.
import type { InputCard, InputViewOption } from "../input-records";

export type FieldState = "hidden" | "card" | "details" | "both";

export const FIELD_STATES: ReadonlyArray<{ state: FieldState; hide: 0 | 1; viewOption: InputViewOption; key: string; label: string; single?: true }> = [
  { state: "hidden", hide: 1, viewOption: "BOTH", key: "hide_field", label: "Ocultar campo" },
  { state: "card", hide: 0, viewOption: "ONLY_CARD", key: "show_only_on_card", label: "Exibir apenas no card", single: true },
  { state: "details", hide: 0, viewOption: "ONLY_DETAIL", key: "show_only_details", label: "Exibir apenas detalhes", single: true },
  { state: "both", hide: 0, viewOption: "BOTH", key: "show_both_fields", label: "Exibir ambos os campos" },
];

export function fieldStateOf(field: Pick<InputCard, "hide" | "view_option">): FieldState {
  if (field.hide === 1) return "hidden";
  if (field.view_option === "ONLY_CARD") return "card";
  if (field.view_option === "ONLY_DETAIL") return "details";
  return "both";
}
