// The custom-field rows of the task details: one per field of the card's
// environment that shows in the details, each with its type's editor.
import { useQueryClient } from "@tanstack/react-query";
import { Lock } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import type { CardFieldRowsProps } from "../../../cards";
import { Corfirm } from "../../../core/components";
import { ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuSeparator, ContextMenuTrigger, Tooltip, TooltipContent, TooltipTrigger, cn, toast } from "../../../core/ui";
import { deleteInput } from "../input-api";
import { invalidateEnvironmentQueries } from "../input-keys";
import { parseInputCard, parseList, positiveId, type InputCard, type InputContent, type InputFile } from "../input-records";
import { hasValue } from "../input-types";
import { saveInputValue, type InputValueChange } from "../input-writes";
import { InputTypeIcon } from "../InputTypeIcon";
import { FieldEditor } from "./FieldEditors";
import { mergeKeepingFocused, rowStateOf, type RowState } from "./row-state";
import { EditFieldDialog } from "../manage/EditFieldDialog";
import { AddFields } from "../manage/AddFields";

export function CustomFieldRows({ details, canEdit, hideEmpty, optionOf, toggle, modal }: CardFieldRowsProps) {
  const fields = useMemo(() => parseList(details.environment_inputs, parseInputCard).sort((a, b) => a.sort - b.sort), [details.environment_inputs]);
  const cardId = positiveId(details.card.id);
  const serialised = JSON.stringify([details.content_inputs ?? [], details.files ?? []]);
  const focused = useRef(new Set<number>());
  const [state, setState] = useState(() => rowStateOf(details.content_inputs, details.files));
  useEffect(() => {
    const [contents, files] = JSON.parse(serialised) as [unknown, unknown];
    const next = rowStateOf(contents, files);
    setState((previous) => ({ values: mergeKeepingFocused(previous.values, next.values, focused.current), files: next.files }));
  }, [serialised]);
  if (cardId === null) return null;
  const card = { id: cardId, uuid: details.card.uuid ?? null };
  const environmentId = positiveId(details.card.environment_id) ?? positiveId((details.environment as { id?: unknown } | null)?.id);
  const shown = fields.filter((field) => {
    const option = optionOf(`custom_${field.id}`);
    if (option !== "BOTH" && option !== "DETAIL") return false;
    // the field's own place, as the settings' "Campos" set it, counts too
    if (field.hide === 1 || field.view_option === "ONLY_CARD") return false;
    if (!hideEmpty) return true;
    const value = state.values[field.id];
    return field.type === "file" ? state.files.some((f) => f.input_card_id === field.id) : hasValue(value?.content) || value?.option_select_id || value?.relation_card_id;
  });
  return (
    <div data-slot="custom-field-rows" className="flex flex-col">
      {shown.map((field) => (
        <FieldRow
          key={field.id}
          field={field}
          fields={fields}
          card={card}
          value={state.values[field.id]}
          files={state.files.filter((f) => f.input_card_id === field.id)}
          canEdit={canEdit}
          modal={modal}
          visibility={optionOf(`custom_${field.id}`)}
          onToggleVisibility={() => toggle(`custom_${field.id}`)}
          onFocusChange={(on) => (on ? focused.current.add(field.id) : focused.current.delete(field.id))}
          onLocalChange={(value) => setState((s) => ({ ...s, values: { ...s.values, [field.id]: value } }))}
          onFilesChange={(files) => setState((s) => ({ ...s, files: [...s.files.filter((f) => f.input_card_id !== field.id), ...files] }))}
          restore={(values: RowState, files: InputFile[]) => setState({ values, files })}
          snapshot={() => state}
        />
      ))}
      {canEdit && environmentId !== null && (
        <div className="py-1.5">
          <AddFields default_environment={environmentId} />
        </div>
      )}
    </div>
  );
}

interface FieldRowProps {
  field: InputCard;
  fields: InputCard[];
  card: { id: number; uuid: string | null };
  value: InputContent | undefined;
  files: InputFile[];
  canEdit: boolean;
  modal: boolean;
  visibility: string;
  onToggleVisibility: () => void;
  onFocusChange: (focused: boolean) => void;
  onLocalChange: (value: InputContent) => void;
  onFilesChange: (files: InputFile[]) => void;
  restore: (values: RowState, files: InputFile[]) => void;
  snapshot: () => { values: RowState; files: InputFile[] };
}

const emptyContent = (fieldId: number): InputContent => ({
  id: 0,
  input_card_id: fieldId,
  content: "null",
  option_select_id: null,
  option_select: null,
  relation_card_id: null,
  relation_environment_id: null,
  relation_card: null,
  currency_code: null,
  country_code: null,
  read_only: false,
  upload_file: null,
});

function FieldRow(props: FieldRowProps) {
  const { field, card, value, canEdit, visibility } = props;
  const { t, i18n } = useTranslation();
  const client = useQueryClient();
  const [editing, setEditing] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const locked = value?.read_only === true;
  const editable = canEdit && !locked;
  const current = value ?? emptyContent(field.id);

  const save = async (change: Omit<InputValueChange, "field" | "card" | "contentId" | "language">) => {
    const before = props.snapshot();
    props.onLocalChange({
      ...current,
      content: change.value.trim() || "null",
      option_select_id: change.optionId ?? null,
      option_select: change.optionId ? { content: change.optionText ?? "", color: change.optionColor ?? null } : null,
      relation_card_id: change.relationCardId ?? null,
      relation_environment_id: change.relationEnvironmentId ?? null,
      relation_card: change.relationCardId ? { title: change.relationTitle ?? current.relation_card?.title ?? "", uuid: null } : null,
      currency_code: change.currencyCode ?? current.currency_code,
      country_code: change.countryCode ?? current.country_code,
    });
    try {
      await saveInputValue({ ...change, field, card, contentId: current.id > 0 ? current.id : 0, language: i18n.language || "pt-BR" });
    } catch {
      // the outbox reports the refusal; the row goes back silently
      props.restore(before.values, before.files);
    }
  };

  const body = (
    <div data-slot="custom-field-row" data-field={field.name} className="grid grid-cols-[1.5rem_minmax(0,1fr)_minmax(0,55%)] items-center gap-2 py-1.5 text-sm">
      <span className="flex size-6 items-center justify-center rounded border text-muted-foreground">
        <InputTypeIcon type={field.type} className="size-3.5" />
      </span>
      <span className="flex min-w-0 items-center gap-1 text-muted-foreground">
        <Tooltip delayDuration={1000}>
          <TooltipTrigger asChild>
            <span className="truncate">{field.name}</span>
          </TooltipTrigger>
          <TooltipContent>{field.name}</TooltipContent>
        </Tooltip>
        {locked && <Lock data-slot="custom-field-lock" className="size-3 shrink-0" aria-label={t("locked_field", { defaultValue: "Não editável" })} />}
      </span>
      <div className={cn("flex min-w-0 justify-end", !editable && "opacity-70")}>
        <FieldEditor
          field={field}
          value={current}
          files={props.files}
          card={card}
          editable={editable}
          modal={props.modal}
          onSave={save}
          onFocusChange={props.onFocusChange}
          onFilesChange={props.onFilesChange}
        />
      </div>
    </div>
  );
  const confirmDelete = async () => {
    try {
      await deleteInput(field.id);
      setDeleting(false);
      toast.success(t("field_deleted_successfully", { defaultValue: "Campo deletado com sucesso" }));
      if (field.environment_id) invalidateEnvironmentQueries(client, field.environment_id);
      void client.invalidateQueries({ queryKey: ["inputs"] });
    } catch {
      // the confirmation stays open
    }
  };
  return (
    <>
      {editable ? (
        <ContextMenu>
          <ContextMenuTrigger asChild>{body}</ContextMenuTrigger>
          <ContextMenuContent>
            <ContextMenuItem onSelect={props.onToggleVisibility}>
              {visibility === "BOTH" || visibility === "DETAIL" ? t("hide_field", { defaultValue: "Ocultar campo" }) : t("show_field", { defaultValue: "Mostrar campo" })}
            </ContextMenuItem>
            <ContextMenuItem onSelect={() => setEditing(true)}>{t("edit_field", { defaultValue: "Editar campo" })}</ContextMenuItem>
            <ContextMenuSeparator />
            <ContextMenuItem onSelect={() => setDeleting(true)}>{t("delete", { defaultValue: "Deletar" })}</ContextMenuItem>
          </ContextMenuContent>
        </ContextMenu>
      ) : (
        body
      )}
      {editing && <EditFieldDialog field={field} open={editing} onOpenChange={setEditing} />}
      <Corfirm
        isOpen={deleting}
        setIsOpen={setDeleting}
        onCancel={() => setDeleting(false)}
        onConfirm={confirmDelete}
        title={t("do_you_really_want_to_delete_the_field_card", { defaultValue: "Deseja realmente deletar o campo?, se caso houver valor no campo irá ser deletado" })}
        itemName={field.name}
      />
    </>
  );
}
