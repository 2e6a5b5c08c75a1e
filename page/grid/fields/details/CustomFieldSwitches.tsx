// "Campos visíveis" of the details header: the standard fields' switches, one
// per custom field of the card's environment (each flips its details side at
// the card's level), and "Adicionar campo" for the card's environment.
import { Plus } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { FieldSwitch, type CardFieldMenuProps } from "../../../cards";
import { parseInputCard, parseList } from "../input-records";
import { AddFields } from "../manage/AddFields";

const showsInDetails = (option: string) => option === "BOTH" || option === "DETAIL";

export function CustomFieldSwitches({ details, optionOf, toggle, canWrite, environmentId, children }: CardFieldMenuProps) {
  const { t } = useTranslation();
  const [adding, setAdding] = useState(false);
  const fields = useMemo(() => parseList(details.environment_inputs, parseInputCard).sort((a, b) => a.sort - b.sort), [details.environment_inputs]);
  return (
    <>
      <ul data-slot="fields-visible" className="mt-1 max-h-[275px] overflow-y-auto">
        {children}
        {fields.map((field) => (
          <FieldSwitch key={field.id} label={field.name} checked={showsInDetails(optionOf(`custom_${field.id}`))} disabled={!canWrite} onToggle={() => toggle(`custom_${field.id}`)} />
        ))}
      </ul>
      {canWrite && environmentId !== null && (
        <>
          <button type="button" onClick={() => setAdding(true)} className="mt-2 flex w-full items-center justify-center gap-1 rounded-md border border-dashed py-1.5 text-sm text-muted-foreground hover:bg-muted">
            <Plus className="size-4" />
            {t("add_field", { defaultValue: "Adicionar campo" })}
          </button>
          {/* rendered inside the menu, so that working in the dialog keeps the menu open under it */}
          <AddFields default_environment={environmentId} hideTrigger open={adding} onOpenChange={setAdding} />
        </>
      )}
    </>
  );
}
