// The pickers shared by the add and edit dialogs: the field's kind, each with
// its icon, and the environment a relation field points at.
import { useTranslation } from "react-i18next";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../../core/ui";
import { FIELD_TYPES } from "../input-types";
import { InputTypeIcon } from "../InputTypeIcon";

export function FieldTypeSelect({ value, onChange, placeholder }: { value: string; onChange: (type: string) => void; placeholder?: string }) {
  const { t } = useTranslation();
  return (
    <Select value={value} onValueChange={onChange}>
      <SelectTrigger aria-label={t("field_type", { defaultValue: "Tipo do campo" })}>
        <SelectValue placeholder={placeholder} />
      </SelectTrigger>
      <SelectContent>
        {FIELD_TYPES.map((type) => (
          <SelectItem key={type.value} value={type.value}>
            <span className="flex items-center gap-2">
              <InputTypeIcon type={type.value} className="size-4" />
              {t(type.labelKey, { defaultValue: type.label })}
            </span>
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}

export function RelationEnvironmentSelect({
  value,
  onChange,
  environments,
}: {
  value: number | null | undefined;
  onChange: (environmentId: number) => void;
  environments: readonly { id: number; name: string }[];
}) {
  const { t } = useTranslation();
  return (
    <Select value={value ? String(value) : ""} onValueChange={(id) => onChange(Number(id))}>
      <SelectTrigger aria-label={t("select_an_environment", { defaultValue: "Selecione um ambiente" })}>
        <SelectValue placeholder={t("select_the_environment", { defaultValue: "Selecione o ambiente..." })} />
      </SelectTrigger>
      <SelectContent>
        {environments.map((env) => (
          <SelectItem key={env.id} value={String(env.id)}>
            {env.name}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}
