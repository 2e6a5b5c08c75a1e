// Editing a field: its name, type and relation environment, and a select's
// options. From a card's row a failure stays silent; from the settings it is
// reported and the field may be deleted there.
import { useQueryClient } from "@tanstack/react-query";
import { Plus, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../../companies";
import { useEnvironmentContext, useEnvironmentsQuery } from "../../../environments";
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, Label, toast } from "../../../core/ui";
import { FieldDialogFooter } from "./FieldDialogFooter";
import { dispatchWindowEvent } from "../../../core/events";
import { createOption, deleteOption, updateInput, updateOption } from "../input-api";
import { environmentInputsKey, invalidateEnvironmentQueries } from "../input-keys";
import type { InputCard, OptionSelect } from "../input-records";
import { FieldTypeSelect, RelationEnvironmentSelect } from "./field-selects";
import { newOption, randomOptionColor, type OptionDraft } from "./field-form";

export interface EditFieldDialogProps {
  field: InputCard;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The settings tab's dialog: failures are reported, and "Excluir campo" asks to delete the field. */
  onDelete?: () => void;
}

const unexpected = { key: "an_unexpected_error_occurred", text: "Ocorreu um erro inesperado" };

export function EditFieldDialog({ field, open, onOpenChange, onDelete }: EditFieldDialogProps) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const { environment } = useEnvironmentContext();
  const environments = useEnvironmentsQuery(enterprise?.id ?? undefined);
  const inSettings = onDelete !== undefined;
  const [name, setName] = useState(field.name);
  const [type, setType] = useState<string>(field.type);
  const [relation, setRelation] = useState<number | null>(field.relation_environment_id);
  const [options, setOptions] = useState<OptionSelect[]>(field.option_selects);
  const [added, setAdded] = useState<OptionDraft[]>([]);
  const [busy, setBusy] = useState(false);
  const environmentId = field.environment_id ?? environment?.id ?? 0;
  const fail = () => inSettings && toast.error(t(unexpected.key, { defaultValue: unexpected.text }));
  const refresh = () => {
    void client.invalidateQueries({ queryKey: ["inputs"] });
    void client.invalidateQueries({ queryKey: environmentInputsKey(environmentId) });
  };

  const removeOption = async (option: OptionSelect) => {
    try {
      await deleteOption(option.id);
      setOptions((list) => list.filter((o) => o.id !== option.id));
      if (!inSettings) toast.success(t("option_removede_successfully", { defaultValue: "opção removida com sucesso" }));
      refresh();
    } catch {
      fail();
    }
  };
  const leaveOption = (option: OptionSelect) => {
    // from a card's row each option is saved when its text is left
    if (!inSettings) void updateOption(option.id, { content: option.content, color: option.color }).catch(() => undefined);
  };

  const save = async () => {
    setBusy(true);
    try {
      await updateInput(field.id, { name: name.trim(), type, enterprise_id: Number(enterprise?.id ?? 0), relation_environment_id: type === "relation" ? relation : null });
      // blank new options are left out, as everywhere
      const fresh = added.filter((o) => o.content.trim() !== "");
      if (type === "select") {
        const shared = randomOptionColor();
        await Promise.all([
          ...(inSettings ? options.map((o) => updateOption(o.id, { content: o.content, color: o.color })) : []),
          ...fresh.map((o) => createOption({ content: o.content.trim(), input_card_id: field.id, color: inSettings ? o.color : shared })),
        ]);
        if (!inSettings && fresh.length > 0) toast.success(t("option_created_successfully", { defaultValue: "Opção criada com sucesso" }));
      }
      toast.success(t("field_changed_successfully", { defaultValue: "Campo alterado com sucesso!" }));
      if (environmentId) invalidateEnvironmentQueries(client, environmentId);
      refresh();
      if (inSettings) {
        void client.invalidateQueries({ queryKey: ["environment-board", environmentId] });
        dispatchWindowEvent("vorn:env-columns-updated", { environmentId });
      }
      onOpenChange(false);
    } catch {
      fail();
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="edit-field-dialog">
        <DialogHeader>
          <DialogTitle>{inSettings ? t("edit_item", { defaultValue: "Editar" }) : t("edit_field", { defaultValue: "Editar campo" })}</DialogTitle>
          {inSettings && <DialogDescription>{t("environment_fields_text", { defaultValue: "Campos" })}</DialogDescription>}
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <div className="flex flex-col gap-1">
            <Label htmlFor="edit-field-name">{t("field_name", { defaultValue: "Nome do campo" })}</Label>
            <Input id="edit-field-name" value={name} onChange={(e) => setName(e.target.value)} />
          </div>
          <div className="flex flex-col gap-1">
            <Label>{t("field_type", { defaultValue: "Tipo do campo" })}</Label>
            <FieldTypeSelect value={type} onChange={setType} />
          </div>
          {type === "relation" && (
            <div className="flex flex-col gap-1">
              <Label>{inSettings ? t("select_the_environment_label", { defaultValue: "Selecione o ambiente" }) : t("select_an_environment", { defaultValue: "Selecione um ambiente" })}</Label>
              <RelationEnvironmentSelect value={relation} onChange={setRelation} environments={environments.data ?? []} />
            </div>
          )}
          {type === "select" && (
            <div className="flex flex-col gap-2">
              <Label>{t("options_label", { defaultValue: "Opções" })}</Label>
              {options.map((option) => (
                <div key={option.id} className="flex items-center gap-2">
                  <span className="size-3 shrink-0 rounded-full" style={{ backgroundColor: option.color }} />
                  <Input
                    value={option.content}
                    onChange={(e) => setOptions((list) => list.map((o) => (o.id === option.id ? { ...o, content: e.target.value } : o)))}
                    onBlur={() => leaveOption(options.find((o) => o.id === option.id) ?? option)}
                  />
                  <Button type="button" variant="ghost" size="sm" aria-label={t("remove", { defaultValue: "Remover" })} onClick={() => void removeOption(option)}>
                    <X className="size-4" />
                  </Button>
                </div>
              ))}
              {added.map((option, index) => (
                <div key={option.key} className="flex items-center gap-2">
                  <span className="size-3 shrink-0 rounded-full" style={{ backgroundColor: option.color }} />
                  <Input
                    value={option.content}
                    placeholder={`${t("option", { defaultValue: "Opção" })} ${(inSettings ? options.length : 0) + index + 1}`}
                    onChange={(e) => setAdded((list) => list.map((o) => (o.key === option.key ? { ...o, content: e.target.value } : o)))}
                  />
                  <Button type="button" variant="ghost" size="sm" aria-label={t("remove", { defaultValue: "Remover" })} onClick={() => setAdded((list) => list.filter((o) => o.key !== option.key))}>
                    <X className="size-4" />
                  </Button>
                </div>
              ))}
              <Button type="button" variant="outline" size="sm" onClick={() => setAdded((list) => [...list, newOption()])}>
                <Plus className="size-4" />
                {inSettings ? t("add_option_lower", { defaultValue: "Adicionar opção" }) : t("add", { defaultValue: "Adicionar" })}
              </Button>
            </div>
          )}
        </div>
        <FieldDialogFooter busy={busy} onCancel={() => onOpenChange(false)} onSave={() => void save()} onDelete={onDelete} />
      </DialogContent>
    </Dialog>
  );
}
