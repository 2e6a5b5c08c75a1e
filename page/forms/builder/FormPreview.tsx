import { ArrowDown, ArrowUp, Eye, EyeOff } from "lucide-react";
import type { Dispatch } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { PhoneInput } from "../../core/components/PhoneInput";
import { Badge, Button, Checkbox, cn, Input, Label, Textarea } from "../../core/ui";
import { countryOfDialCode, dialPrefix } from "../design/company-country";
import { moveField, PHONE_FIELD_ID, type FieldEntry, type FormWizardState, type WizardAction } from "../model/wizard-state";

const NO_HIDING = new Set(["date", "datetime-local"]);

/** The form as it is being built: one card per selected field, in order, with its display settings. */
export function FormPreview({ state, dispatch }: { state: FormWizardState; dispatch: Dispatch<WizardAction> }) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const fields = state.selectedFields;
  const change = (index: number, patch: Partial<FieldEntry>) => dispatch({ type: "SET_SELECTED_FIELDS", value: fields.map((entry, at) => (at === index ? { ...entry, ...patch } : entry)) });
  const labelOf = (entry: FieldEntry) => (entry.nameKey ? t(entry.nameKey, entry.name) : entry.name);

  return (
    <div data-slot="form-preview">
      <div className="mb-6">
        <h2 className="flex items-center gap-2 font-display text-2xl font-semibold">
          <Eye className="size-5" />
          {t("form_preview", "Preview do formulário")}
        </h2>
        <p className="text-sm text-muted-foreground">{t("preview_description", "Pré-visualização de como o formulário será apresentado.")}</p>
      </div>
      <div className="flex flex-col gap-3 rounded-2xl border bg-muted/30 p-5">
        {state.formHeader !== "" && <h3 className="font-display text-xl font-semibold">{state.formHeader}</h3>}
        {fields.length === 0 && <p className="text-sm text-muted-foreground">{t("preview_empty_state", "Selecione campos ao lado para ver o preview aqui.")}</p>}
        {fields.map((entry, index) => {
          const label = labelOf(entry);
          const phone = entry.id === PHONE_FIELD_ID;
          const canHide = !phone && !NO_HIDING.has(entry.type);
          const sample = cn(entry.isHidden && "opacity-50");
          return (
            <div key={entry.id} data-slot="preview-field" data-field={label} className="relative rounded-xl border bg-background p-4">
              <div className="absolute right-2 top-2 flex gap-1">
                <Button variant="ghost" size="icon" aria-label={t("move_field_up", "Mover para cima")} title={t("move_field_up", "Mover para cima")} disabled={index === 0} onClick={() => dispatch({ type: "SET_SELECTED_FIELDS", value: moveField(fields, index, -1) })}>
                  <ArrowUp />
                </Button>
                <Button
                  variant="ghost"
                  size="icon"
                  aria-label={t("move_field_down", "Mover para baixo")}
                  title={t("move_field_down", "Mover para baixo")}
                  disabled={index === fields.length - 1}
                  onClick={() => dispatch({ type: "SET_SELECTED_FIELDS", value: moveField(fields, index, 1) })}
                >
                  <ArrowDown />
                </Button>
              </div>
              {entry.type === "select" ? (
                <div className="flex flex-col gap-1.5 pr-20">
                  <Label className="text-xs">{label}</Label>
                  <select disabled className="h-9 rounded-md border bg-background px-2 text-sm">
                    <option>{t("select_option", "Selecione...")}</option>
                    {entry.options.map((option) => (
                      <option key={option}>{option}</option>
                    ))}
                  </select>
                </div>
              ) : (
                <div className="flex flex-col gap-2">
                  <div className="flex flex-wrap items-center gap-2 pr-20">
                    <span className="text-sm font-medium">{label}</span>
                    {entry.isHidden && canHide && <Badge variant="secondary">Campo Oculto</Badge>}
                    <span className="ml-auto flex items-center gap-2">
                      {entry.type === "text" && !phone && (
                        <label className="flex items-center gap-1.5 text-xs text-muted-foreground">
                          <Checkbox checked={entry.showAsTextarea} onCheckedChange={(checked) => change(index, { showAsTextarea: checked === true })} />
                          {t("display_textarea", "Exibir como textarea")}
                        </label>
                      )}
                      {canHide && (
                        <Button
                          variant="ghost"
                          size="icon"
                          className={cn(entry.isHidden && "text-amber-600")}
                          title={entry.isHidden ? "Tornar campo visível" : "Ocultar campo com valor padrão"}
                          aria-label={entry.isHidden ? "Tornar campo visível" : "Ocultar campo com valor padrão"}
                          onClick={() => change(index, { isHidden: !entry.isHidden })}
                        >
                          {entry.isHidden ? <EyeOff /> : <Eye />}
                        </Button>
                      )}
                    </span>
                  </div>
                  {phone ? (
                    <PhoneInput
                      value={entry.defaultValue || dialPrefix(enterprise?.ddi)}
                      defaultCountry={countryOfDialCode(enterprise?.ddi)}
                      onChange={(value) => change(index, { defaultValue: value === dialPrefix(enterprise?.ddi) ? "" : value })}
                    />
                  ) : (
                    <>
                      <div className={sample}>
                        {entry.type === "text" && entry.showAsTextarea ? (
                          <Textarea disabled placeholder="Área de texto" />
                        ) : entry.type === "text" ? (
                          <Input disabled placeholder="Campo de texto" />
                        ) : (
                          <Input disabled type={entry.type === "datetime-local" ? "datetime-local" : entry.type} />
                        )}
                      </div>
                      <div className="flex flex-col gap-1">
                        <Label className="text-xs text-muted-foreground">{t("value_default_form", "Valor padrão enviado no formulário")}</Label>
                        <Input placeholder="Ex: facebook, instagram, organic..." value={entry.defaultValue} onChange={(event) => change(index, { defaultValue: event.target.value })} aria-label={`${t("value_default_form", "Valor padrão enviado no formulário")} ${label}`} />
                      </div>
                    </>
                  )}
                </div>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}
