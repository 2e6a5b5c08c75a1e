// Where each standard field shows (card, details, both or nowhere). From the
// list view the two "only" choices are off: the list has no card and details.
// Above them, whether fields without a value are left out everywhere; below
// them the environment's custom fields.
import { Check, ChevronDown } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useLocation } from "react-router";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Switch, toast } from "../../core/ui";
import { useEnvironmentContext, type ViewOption } from "../../environments";
import { CustomFieldsSettings } from "../../grid";
import { useEmptyFieldsFlag, useSetEmptyFieldsHidden } from "../data/empty-fields";
import { environmentViewOption, STANDARD_KEY } from "../tile";
import { announceColumnsUpdated } from "./settings-events";

export const STANDARD_FIELDS = [
  { key: "description", labelKey: "description_text", label: "Descrição" },
  { key: "phone", labelKey: "phone_number", label: "Telefone" },
  { key: "email", labelKey: "e_mail", label: "E-mail" },
  { key: "date", labelKey: "due_date", label: "Prazo de entrega" },
  { key: "dateCreate", labelKey: "creation_date", label: "Data de criação" },
  { key: "lastUpdated", labelKey: "last_change", label: "Última alteração" },
  { key: "priority", labelKey: "priority_text", label: "Prioridade" },
  { key: "tags", labelKey: "labels_text", label: "Etiquetas" },
  { key: "responsibles", labelKey: "responsible_text", label: "Responsável" },
] as const;

export const VISIBILITY_CHOICES: ReadonlyArray<{ option: ViewOption; key: string; label: string; only?: true }> = [
  { option: "NONE", key: "hide_field", label: "Ocultar campo" },
  { option: "CARD", key: "show_only_on_card", label: "Exibir apenas no card", only: true },
  { option: "DETAIL", key: "show_only_details", label: "Exibir apenas detalhes", only: true },
  { option: "BOTH", key: "show_both_fields", label: "Exibir ambos os campos" },
];

function VisibilityMenu({ name, current, onChoose, onlyDisabled }: { name: string; current: string; onChoose: (option: ViewOption) => void; onlyDisabled: boolean }) {
  const { t } = useTranslation();
  const chosen = VISIBILITY_CHOICES.find((c) => c.option === current) ?? VISIBILITY_CHOICES[3]!;
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <button type="button" aria-label={`${t("hide_text", { defaultValue: "Ocultar" })} ${name}`} className="flex items-center gap-1 rounded-md border border-gray-200 px-2 py-1 text-xs text-gray-700">
          {t(chosen.key, { defaultValue: chosen.label })}
          <ChevronDown className="size-3.5" aria-hidden="true" />
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        {VISIBILITY_CHOICES.map((choice) => (
          <DropdownMenuItem key={choice.option} disabled={onlyDisabled && choice.only} onSelect={() => onChoose(choice.option)}>
            <span className="flex size-4 items-center">{choice.option === chosen.option && <Check className="size-4" aria-hidden="true" />}</span>
            {t(choice.key, { defaultValue: choice.label })}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

export function FieldsTab() {
  const { t } = useTranslation();
  const { pathname } = useLocation();
  const { environment, updateFieldVisibility } = useEnvironmentContext();
  const fromList = pathname.endsWith("/list");
  if (!environment) return null;
  const choose = (key: string, option: ViewOption) => {
    updateFieldVisibility(STANDARD_KEY[key] ?? key, option);
    announceColumnsUpdated(environment.id);
  };
  return (
    <section className="flex flex-col gap-4">
      <EmptyFieldsSwitch environmentId={environment.id} />
      <div className="flex flex-col gap-2">
        <h3 className="text-sm font-semibold">{t("default_fields_label", { defaultValue: "Campos padrão" })}</h3>
        <ul className="flex flex-col divide-y divide-gray-100 rounded-lg border border-gray-200">
          {STANDARD_FIELDS.map((field) => {
            const name = t(field.labelKey, { defaultValue: field.label });
            return (
              <li key={field.key} data-slot="settings-field" className="flex items-center justify-between px-3 py-2 text-sm">
                {name}
                <VisibilityMenu name={name} current={environmentViewOption(environment, field.key)} onChoose={(option) => choose(field.key, option)} onlyDisabled={fromList} />
              </li>
            );
          })}
        </ul>
      </div>
      <CustomFieldsSettings environmentId={environment.id} />
    </section>
  );
}

function EmptyFieldsSwitch({ environmentId }: { environmentId: number }) {
  const { t } = useTranslation();
  const flag = useEmptyFieldsFlag(environmentId);
  const save = useSetEmptyFieldsHidden(environmentId);
  const label = t("hide_empty_fields", { defaultValue: "Ocultar campos vazios" });
  const change = async (hidden: boolean) => {
    if (!(await save.set(hidden))) toast.error(t("error_updating_hide_empty_fields", { defaultValue: "Erro ao atualizar campos vazios" }));
  };
  return (
    <div data-slot="settings-hide-empty" className="flex items-center justify-between gap-3 rounded-lg border border-gray-200 px-3 py-2 text-sm">
      <div className="flex flex-col">
        <label htmlFor="settings-hide-empty">{label}</label>
        <span className="text-xs text-gray-500">{t("hide_empty_fields_description", { defaultValue: "Cards e linhas mostram só os campos preenchidos." })}</span>
      </div>
      <Switch id="settings-hide-empty" aria-label={label} checked={flag.data?.hidden === true} disabled={flag.isPending || save.pending} onCheckedChange={(on) => void change(on)} />
    </div>
  );
}
