// The custom fields of the settings' "Campos" tab: each field's type, name and
// place (hidden, card only, details only or both), its edit dialog and a new field.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Check, Eye, EyeOff, Pencil, Plus } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useLocation } from "react-router";
import { Corfirm } from "../../../core/components";
import { dispatchWindowEvent } from "../../../core/events";
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuTrigger, Tooltip, TooltipContent, TooltipTrigger, toast } from "../../../core/ui";
import { useEnvironmentsQuery } from "../../../environments";
import { useEnterpriseContext } from "../../../companies";
import { deleteInput, setInputVisibility } from "../input-api";
import { environmentInputsKey, environmentInputsQuery, invalidateEnvironmentQueries } from "../input-keys";
import type { InputCard } from "../input-records";
import { fieldTypeEntry } from "../input-types";
import { InputTypeIcon } from "../InputTypeIcon";
import { AddFields } from "./AddFields";
import { EditFieldDialog } from "./EditFieldDialog";
import { FIELD_STATES, fieldStateOf } from "./field-states";

export function CustomFieldsSettings({ environmentId }: { environmentId: number }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const { pathname } = useLocation();
  const fromList = pathname.endsWith("/list");
  const query = useQuery(environmentInputsQuery(environmentId));
  const { enterprise } = useEnterpriseContext();
  const environments = useEnvironmentsQuery(enterprise?.id ?? undefined);
  const [adding, setAdding] = useState(false);
  const [editing, setEditing] = useState<InputCard | null>(null);
  const [deleting, setDeleting] = useState<InputCard | null>(null);
  // read again whenever the tab opens
  useEffect(() => void client.invalidateQueries({ queryKey: environmentInputsKey(environmentId) }), [client, environmentId]);
  const fields = query.data ?? [];
  const key = environmentInputsKey(environmentId);

  const refresh = () => {
    for (const queryKey of [key, ["pipelines-cards"], ["environment-board", environmentId], ["inputs"]]) void client.invalidateQueries({ queryKey });
    // the tiles of every view of the board carry the field's place
    invalidateEnvironmentQueries(client, environmentId);
    dispatchWindowEvent("visibility-changed");
    dispatchWindowEvent("vorn:env-columns-updated", { environmentId });
  };
  const withList = async (change: (list: InputCard[]) => InputCard[], send: () => Promise<void>, success?: string) => {
    const before = client.getQueryData<InputCard[]>(key);
    await client.cancelQueries({ queryKey: key });
    client.setQueryData<InputCard[]>(key, (list) => change(list ?? []));
    try {
      await send();
      if (success) toast.success(success);
    } catch {
      client.setQueryData(key, before);
      toast.error(t("an_unexpected_error_occurred", { defaultValue: "Ocorreu um erro inesperado" }));
    } finally {
      refresh();
    }
  };
  const choose = (field: InputCard, state: (typeof FIELD_STATES)[number]) =>
    void withList(
      (list) => list.map((f) => (f.id === field.id ? { ...f, hide: state.hide, view_option: state.viewOption } : f)),
      () => setInputVisibility(field.id, state.hide, state.viewOption),
    );
  const remove = (field: InputCard) => {
    setDeleting(null);
    setEditing(null);
    void withList(
      (list) => list.filter((f) => f.id !== field.id),
      () => deleteInput(field.id),
      // the deleted text, not the changed one
      t("field_deleted_successfully", { defaultValue: "Campo deletado com sucesso" }),
    );
  };
  const tooltipOf = (field: InputCard) => {
    const entry = fieldTypeEntry(field.type);
    const label = t(entry.labelKey, { defaultValue: entry.label });
    if (field.type === "select") {
      const n = field.option_selects.length;
      return `${label} · ${n} ${n === 1 ? t("option_singular", { defaultValue: "opção" }) : t("option_plural", { defaultValue: "opções" })}`;
    }
    if (field.type === "relation") {
      const related = (environments.data ?? []).find((e) => e.id === field.relation_environment_id);
      return related ? `${label} · ${related.name}` : label;
    }
    return label;
  };

  return (
    <div data-slot="settings-custom-fields" className="flex flex-col gap-2">
      <div className="flex items-center justify-between">
        <h3 className="text-sm font-semibold">
          {t("custom_fields", { defaultValue: "Campos personalizados" })} <span className="text-gray-500">{fields.length}</span>
        </h3>
        <Button type="button" variant="ghost" size="sm" aria-label={t("add_field", { defaultValue: "Adicionar campo" })} onClick={() => setAdding(true)}>
          <Plus className="size-4" />
        </Button>
      </div>
      {fields.length === 0 ? (
        <p className="text-sm text-gray-500">{t("no_custom_fields_yet", { defaultValue: "Nenhum campo personalizado ainda." })}</p>
      ) : (
        <ul className="flex flex-col divide-y divide-gray-100 rounded-lg border border-gray-200">
          {fields.map((field) => {
            const current = fieldStateOf(field);
            return (
              <li key={field.id} data-slot="settings-custom-field" data-field={field.name} data-state={current} className="flex items-center gap-2 px-3 py-2 text-sm">
                <InputTypeIcon type={field.type} className="size-4 text-muted-foreground" />
                <Tooltip>
                  <TooltipTrigger asChild>
                    <span className="flex-1 truncate">{field.name}</span>
                  </TooltipTrigger>
                  <TooltipContent>{tooltipOf(field)}</TooltipContent>
                </Tooltip>
                <Button type="button" variant="ghost" size="sm" aria-label={`${t("edit_item", { defaultValue: "Editar" })} ${field.name}`} onClick={() => setEditing(field)}>
                  <Pencil className="size-4" />
                </Button>
                <DropdownMenu>
                  <DropdownMenuTrigger asChild>
                    <Button type="button" variant="ghost" size="sm" aria-label={`${t("hide_text", { defaultValue: "Ocultar" })} ${field.name}`}>
                      {current === "hidden" ? <EyeOff className="size-4" /> : <Eye className="size-4" />}
                    </Button>
                  </DropdownMenuTrigger>
                  <DropdownMenuContent align="end">
                    <DropdownMenuLabel>{t("hide_text", { defaultValue: "Ocultar" })}</DropdownMenuLabel>
                    {FIELD_STATES.map((state) => (
                      <DropdownMenuItem key={state.state} disabled={fromList && state.single} onSelect={() => choose(field, state)}>
                        <span className="flex size-4 items-center">{state.state === current && <Check className="size-4" aria-hidden="true" />}</span>
                        {t(state.key, { defaultValue: state.label })}
                      </DropdownMenuItem>
                    ))}
                  </DropdownMenuContent>
                </DropdownMenu>
              </li>
            );
          })}
        </ul>
      )}
      <AddFields default_environment={environmentId} hideTrigger open={adding} onOpenChange={setAdding} />
      {editing && <EditFieldDialog key={editing.id} field={editing} open onOpenChange={(open) => !open && setEditing(null)} onDelete={() => setDeleting(editing)} />}
      <Corfirm
        isOpen={deleting !== null}
        setIsOpen={(open) => !open && setDeleting(null)}
        onCancel={() => setDeleting(null)}
        onConfirm={() => deleting && remove(deleting)}
        title={t("do_you_really_want_to_delete_the_field", { defaultValue: "Deseja realmente deletar o campo? Se caso houver valor no campo irá ser deletado" })}
        itemName={deleting?.name}
      />
    </div>
  );
}
