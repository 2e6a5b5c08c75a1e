import { useQuery } from "@tanstack/react-query";
import { motion, useAnimationControls } from "motion/react";
import { Lock, Plus } from "lucide-react";
import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { Badge, Button, cn, Input, Label } from "../../core/ui";
import { fetchInputsQuery, type InputCard } from "../../grid";
import { builtInEntry, customEntry, defaultFormFields, FORM_FIELD_TYPES, NAME_FIELD_ID, type FieldEntry } from "../model/wizard-state";
import { StepHeading } from "./builder-parts";
import { FormPreview } from "./FormPreview";
import type { StepProps } from "./step-props";

interface Offered {
  entry: FieldEntry;
  label: string;
}

/** Step 3: the form's name and fields, beside a live preview where their order and values are set. */
export function FormFieldsStep({ state, dispatch, shake }: StepProps & { shake: number }) {
  const { t } = useTranslation();
  const inputs: InputCard[] = useQuery(fetchInputsQuery(state.selectedEnvironmentId ?? 0)).data ?? [];
  const nameRef = useRef<HTMLInputElement>(null);
  const controls = useAnimationControls();
  const invalid = shake > 0 && state.formHeader.trim() === "";

  useEffect(() => {
    if (shake === 0) return;
    nameRef.current?.focus();
    void controls.start({ x: [0, -8, 8, -6, 6, 0], transition: { duration: 0.4 } });
  }, [shake, controls]);

  const offered: Offered[] = [
    ...defaultFormFields.map((field) => ({ entry: builtInEntry(field.id)!, label: t(field.nameKey, field.name) })),
    ...inputs.filter((input) => FORM_FIELD_TYPES.has(input.type)).map((input) => ({ entry: customEntry(input), label: input.name })),
  ];
  const selected = (id: number) => state.selectedFields.some((entry) => entry.id === id);
  const toggle = (entry: FieldEntry) =>
    dispatch({ type: "SET_SELECTED_FIELDS", value: selected(entry.id) ? state.selectedFields.filter((f) => f.id !== entry.id) : [...state.selectedFields, entry] });

  return (
    <section data-slot="form-fields-step" className="grid gap-8 lg:grid-cols-2">
      <div>
        <StepHeading title={t("form_fields_text", "Campos do formulário")} description={t("step3_fields_description", "Defina o nome e selecione os campos que vão aparecer no formulário.")} />
        <div className="mb-6 flex flex-col gap-2">
          <Label htmlFor="form-name">{t("form_name", "Nome do formulário")}</Label>
          <motion.div animate={controls}>
            <Input
              id="form-name"
              ref={nameRef}
              required
              aria-invalid={invalid || undefined}
              className={cn(invalid && "border-destructive")}
              placeholder={t("form_name_placeholder", "Nome para identificar seu formulário...")}
              value={state.formHeader}
              onChange={(event) => dispatch({ type: "SET_FORM_HEADER", value: event.target.value })}
            />
          </motion.div>
        </div>
        <ul className="flex flex-col gap-2" data-slot="form-field-choices">
          {offered.map(({ entry, label }) =>
            entry.id === NAME_FIELD_ID ? (
              <li key={entry.id} data-slot="form-field-choice" className="flex items-center gap-2 rounded-lg bg-muted px-3 py-2 text-sm">
                <Lock className="size-4 text-muted-foreground" />
                <span className="flex-1">{label}</span>
                <Badge variant="secondary">{t("obrigatory_text", "obrigatório")}</Badge>
              </li>
            ) : (
              <li key={entry.id} data-slot="form-field-choice" className={cn("flex items-center gap-2 rounded-lg border px-3 py-2 text-sm", selected(entry.id) && "border-primary/40 bg-primary/5")}>
                <span className="flex-1 truncate">{label}</span>
                {selected(entry.id) ? (
                  <Button variant="ghost" size="xs" className="text-destructive" onClick={() => toggle(entry)} aria-label={`${t("remove_text", "Remover")} ${label}`}>
                    {t("remove_text", "Remover")}
                  </Button>
                ) : (
                  <Button variant="ghost" size="xs" onClick={() => toggle(entry)} aria-label={`${t("add_form_field", "Adicionar campo")} ${label}`}>
                    <Plus />
                    {t("add_form_field", "Adicionar campo")}
                  </Button>
                )}
              </li>
            ),
          )}
        </ul>
      </div>
      <FormPreview state={state} dispatch={dispatch} />
    </section>
  );
}
