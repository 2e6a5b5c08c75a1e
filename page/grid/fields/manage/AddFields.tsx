// "Adicionar campo": names a new custom field of an environment, its type and,
// for a select, its options.
import { useQueryClient } from "@tanstack/react-query";
import { Plus, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../../companies";
import { useEnvironmentsQuery } from "../../../environments";
import {
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  Input,
  Label,
  toast,
} from "../../../core/ui";
import { FieldDialogFooter } from "./FieldDialogFooter";
import { createInput } from "../input-api";
import { invalidateEnvironmentQueries } from "../input-keys";
import { FieldTypeSelect, RelationEnvironmentSelect } from "./field-selects";
import { fieldFormComplaint, newOption, type FieldForm } from "./field-form";

export interface AddFieldsProps {
  default_environment: number;
  refreshContent?: boolean;
  setRefreshContent?: (flag: boolean) => void;
  hideTrigger?: boolean;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
}

const emptyForm = (): FieldForm => ({ name: "", type: "", relationEnvironmentId: null, options: [newOption()] });

export function AddFields({ default_environment, refreshContent, setRefreshContent, hideTrigger, open, onOpenChange }: AddFieldsProps) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const environments = useEnvironmentsQuery(enterprise?.id ?? undefined);
  const [ownOpen, setOwnOpen] = useState(false);
  const [form, setForm] = useState(emptyForm);
  const [busy, setBusy] = useState(false);
  const isOpen = open ?? ownOpen;
  const setOpen = (next: boolean) => {
    if (open === undefined) setOwnOpen(next);
    onOpenChange?.(next);
  };
  const save = async () => {
    const complaint = fieldFormComplaint(form);
    if (complaint) {
      toast.error(t(complaint.key, { defaultValue: complaint.text }));
      return;
    }
    // every type belongs to the given environment: from a card that is the card's own, even for a
    // relation field while another environment is on screen
    const environmentId = default_environment;
    setBusy(true);
    try {
      await createInput({
        name: form.name.trim(),
        type: form.type,
        enterprise_id: Number(enterprise?.id ?? 0),
        sort: 0,
        options: form.type === "select" ? form.options.map((o) => ({ content: o.content.trim(), color: o.color })) : [],
        hide: 0,
        environment_id: environmentId,
        relation_environment_id: form.type === "relation" ? form.relationEnvironmentId : null,
      });
      invalidateEnvironmentQueries(client, environmentId);
      setOpen(false);
      void client.invalidateQueries({ queryKey: ["inputs"] });
      void client.invalidateQueries({ queryKey: ["environment-inputs", environmentId] });
      setRefreshContent?.(!refreshContent);
      setForm(emptyForm());
    } catch {
      toast.error(t("unable_to_create_fields", { defaultValue: "Não foi possível criar campos" }));
    } finally {
      setBusy(false);
    }
  };
  const setOption = (key: string, content: string) => setForm((f) => ({ ...f, options: f.options.map((o) => (o.key === key ? { ...o, content } : o)) }));
  return (
    <>
      {!hideTrigger && (
        <button type="button" onClick={() => setOpen(true)} className="flex w-full items-center justify-center gap-1 rounded-md border border-dashed py-1.5 text-sm text-muted-foreground hover:bg-muted">
          <Plus className="size-4" />
          {t("add_field", { defaultValue: "Adicionar campo" })}
        </button>
      )}
      <Dialog open={isOpen} onOpenChange={setOpen}>
        <DialogContent data-slot="add-field-dialog">
          <DialogHeader>
            <DialogTitle>{t("add_field", { defaultValue: "Adicionar campo" })}</DialogTitle>
            <DialogDescription>{t("create_custom_field_description", { defaultValue: "Crie um novo campo personalizado para este ambiente." })}</DialogDescription>
          </DialogHeader>
          <div className="flex flex-col gap-3">
            <div className="flex flex-col gap-1">
              <Label htmlFor="new-field-name">{t("field_name", { defaultValue: "Nome do campo" })}</Label>
              <Input id="new-field-name" value={form.name} placeholder={t("type_field_name", { defaultValue: "Digite o nome do campo..." })} onChange={(e) => setForm((f) => ({ ...f, name: e.target.value }))} />
            </div>
            <div className="flex flex-col gap-1">
              <Label>{t("field_type", { defaultValue: "Tipo do campo" })}</Label>
              <FieldTypeSelect
                value={form.type}
                onChange={(type) => setForm((f) => ({ ...f, type }))}
                placeholder={t("select_field_type", { defaultValue: "Selecione um tipo de campo" })}
              />
            </div>
            {form.type === "select" && (
              <div className="flex flex-col gap-2">
                {form.options.map((option, index) => (
                  <div key={option.key} className="flex items-center gap-2">
                    <span className="size-3 shrink-0 rounded-full" style={{ backgroundColor: option.color }} />
                    <Input value={option.content} placeholder={`${t("option", { defaultValue: "Opção" })} ${index + 1}`} onChange={(e) => setOption(option.key, e.target.value)} />
                    <Button type="button" variant="ghost" size="sm" aria-label={t("remove", { defaultValue: "Remover" })} onClick={() => setForm((f) => ({ ...f, options: f.options.filter((o) => o.key !== option.key) }))}>
                      <X className="size-4" />
                    </Button>
                  </div>
                ))}
                <Button type="button" variant="outline" size="sm" onClick={() => setForm((f) => ({ ...f, options: [...f.options, newOption()] }))}>
                  {t("add_option", { defaultValue: "Adicionar Opção" })}
                </Button>
              </div>
            )}
            {form.type === "relation" && (
              <div className="flex flex-col gap-1">
                <Label>{t("select_an_environment", { defaultValue: "Selecione um ambiente" })}</Label>
                <RelationEnvironmentSelect
                  value={form.relationEnvironmentId}
                  onChange={(id) => setForm((f) => ({ ...f, relationEnvironmentId: id }))}
                  environments={environments.data ?? []}
                />
              </div>
            )}
          </div>
          <FieldDialogFooter busy={busy} onCancel={() => setOpen(false)} onSave={() => void save()} />
        </DialogContent>
      </Dialog>
    </>
  );
}
