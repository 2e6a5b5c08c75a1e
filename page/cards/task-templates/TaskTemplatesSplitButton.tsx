// "Novo" with the environment's task templates beside it. Choosing a
// template's row creates a task from it; editing is its own action in the
// row's options, so both stay reachable.
import { ChevronDown, FileText, MoreHorizontal, Plus, Repeat } from "lucide-react";
import { useState, type KeyboardEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Badge, ConfirmAlert, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Popover, PopoverContent, PopoverTrigger, cn } from "../../core/ui";
import { RecurrenceDialog } from "../recurrence/RecurrenceDialog";
import type { RecurrenceForm, RecurrenceInfo } from "../recurrence/recurrence-rule";
import type { TaskTemplateItem, TaskTemplatesMenu } from "./use-environment-task-templates";

export interface TaskTemplatesSplitButtonProps {
  label: string;
  onClick: () => void;
  templates: TaskTemplatesMenu;
  className?: string;
}

/** A template's rule as the dialog's draft; none without a frequency (the dialog then starts from its defaults). */
export function draftRuleOf(info: RecurrenceInfo | null): RecurrenceForm | null {
  const type = info?.type;
  if (!info || !type?.frequency) return null;
  return {
    frequency: type.frequency,
    interval: type.interval ?? 1,
    quantity: info.quantity ?? 1,
    time: info.time ?? "09:00",
    ...(type.week_days ? { week_days: type.week_days } : {}),
    ...(type.mouth_day ? { mouth_day: String(type.mouth_day) } : {}),
    ...(info.start_date ? { start_date: info.start_date } : {}),
    ...(info.end_date ? { end_date: info.end_date } : {}),
  };
}

const onKeys = (run: () => void) => (event: KeyboardEvent) => {
  if (event.key === "Enter" || event.key === " ") {
    event.preventDefault();
    run();
  }
};

function DefaultBadge() {
  const { t } = useTranslation();
  return (
    <Badge variant="secondary" className="shrink-0 text-[10px]">
      {t("default_text", { defaultValue: "Padrão" })}
    </Badge>
  );
}

/** A row's "Opções" button, shown on hover; its clicks and keys stay off the row, which would choose it. */
function RowOptions({ children }: { children: ReactNode }) {
  const { t } = useTranslation();
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger asChild>
        <button
          type="button"
          aria-label={t("options_text", { defaultValue: "Opções" })}
          onClick={(event) => event.stopPropagation()}
          onKeyDown={(event) => event.stopPropagation()}
          className="rounded p-0.5 text-muted-foreground opacity-0 hover:bg-background group-hover:opacity-100 focus-visible:opacity-100 data-[state=open]:opacity-100"
        >
          <MoreHorizontal className="size-4" aria-hidden />
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" onClick={(event) => event.stopPropagation()}>
        {children}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

function TemplateRow({
  item,
  templates,
  close,
  onRecurrence,
  onDelete,
}: {
  item: TaskTemplateItem;
  templates: TaskTemplatesMenu;
  close: () => void;
  onRecurrence: (item: TaskTemplateItem) => void;
  onDelete: (item: TaskTemplateItem) => void;
}) {
  const { t } = useTranslation();
  const tr = (key: string, fallback: string) => t(key, { defaultValue: fallback });
  const offersOptions = !!(templates.onConfigureRecurrence || templates.onSetDefault || templates.onEdit || templates.onDelete);
  const choose = () => {
    close();
    templates.onSelect(item.id);
  };
  return (
    <div
      role="menuitem"
      tabIndex={0}
      data-slot="template-row"
      data-template={item.name}
      onClick={choose}
      onKeyDown={onKeys(choose)}
      className="group flex cursor-pointer items-center gap-2 rounded-md px-2 py-1.5 text-sm outline-none hover:bg-muted focus-visible:bg-muted"
    >
      <FileText className="size-4 shrink-0 text-muted-foreground" aria-hidden />
      <span className="min-w-0 flex-1 truncate">{item.name}</span>
      {item.recurrent ? <Repeat className="size-3.5 shrink-0 text-vorn" aria-label={tr("recurrence_label", "Recorrência")} /> : null}
      {item.isDefault ? <DefaultBadge /> : null}
      {offersOptions && item.canManage !== false ? (
        <RowOptions>
          {templates.onConfigureRecurrence ? <DropdownMenuItem onSelect={() => onRecurrence(item)}>{tr("recurrence_text", "Recorrência")}</DropdownMenuItem> : null}
          {templates.onSetDefault ? (
            <DropdownMenuItem onSelect={() => templates.onSetDefault?.(item.id)}>
              {item.isDefault ? tr("remove_default", "Remover padrão") : tr("set_as_default", "Definir como padrão")}
            </DropdownMenuItem>
          ) : null}
          {templates.onEdit ? (
            <DropdownMenuItem
              onSelect={() => {
                close();
                templates.onEdit?.(item.id);
              }}
            >
              {tr("edit_text", "Editar")}
            </DropdownMenuItem>
          ) : null}
          {templates.onDelete ? (
            <DropdownMenuItem variant="destructive" onSelect={() => onDelete(item)}>
              {tr("delete_text", "Excluir")}
            </DropdownMenuItem>
          ) : null}
        </RowOptions>
      ) : null}
    </div>
  );
}

export function TaskTemplatesSplitButton({ label, onClick, templates, className }: TaskTemplatesSplitButtonProps) {
  const { t } = useTranslation();
  const tr = (key: string, fallback: string) => t(key, { defaultValue: fallback });
  const [open, setOpen] = useState(false);
  const [repeating, setRepeating] = useState<TaskTemplateItem | null>(null);
  const [deleting, setDeleting] = useState<TaskTemplateItem | null>(null);
  const anyDefault = templates.items.some((item) => item.isDefault);
  const close = () => setOpen(false);
  const chooseBlank = () => {
    close();
    templates.onSelectBlank();
  };

  return (
    <div data-slot="task-templates-split" className={cn("flex h-8 items-stretch overflow-hidden rounded-lg text-sm font-medium text-white", className)}>
      <button type="button" onClick={onClick} className="flex items-center gap-1 bg-vorn px-3">
        <Plus className="size-4" aria-hidden />
        {label}
      </button>
      <Popover open={open} onOpenChange={setOpen} modal={false}>
        <PopoverTrigger asChild>
          <button type="button" aria-label={tr("templates_dropdown_aria", "Modelos de tarefa")} className="flex items-center border-l border-white/30 bg-vorn px-1.5">
            <ChevronDown className="size-4" aria-hidden />
          </button>
        </PopoverTrigger>
        <PopoverContent align="end" className="w-72 p-1" data-slot="task-templates-menu">
          <div role="menu" aria-label={tr("templates_dropdown_aria", "Modelos de tarefa")}>
            <p className="px-2 py-1.5 text-xs font-semibold text-muted-foreground">
              {tr("templates_for", "Modelos")}
              {templates.environmentName ? ` · ${templates.environmentName}` : ""}
            </p>
            <div className="my-1 h-px bg-border" />
            {templates.isLoading ? (
              <p className="px-2 py-1.5 text-sm text-muted-foreground">{tr("loading_text", "Carregando...")}</p>
            ) : templates.items.length === 0 ? (
              <p className="px-2 py-1.5 text-sm text-muted-foreground">
                {tr("no_templates_hint", "Nenhum modelo ainda. Abra uma tarefa montada do jeito que quer e clique em “Salvar como modelo”.")}
              </p>
            ) : (
              templates.items.map((item) => (
                <TemplateRow key={item.id} item={item} templates={templates} close={close} onRecurrence={setRepeating} onDelete={setDeleting} />
              ))
            )}
            <div className="my-1 h-px bg-border" />
            <div
              role="menuitem"
              tabIndex={0}
              data-slot="template-row"
              data-template="blank"
              onClick={chooseBlank}
              onKeyDown={onKeys(chooseBlank)}
              className="group flex cursor-pointer items-center gap-2 rounded-md px-2 py-1.5 text-sm outline-none hover:bg-muted focus-visible:bg-muted"
            >
              <Plus className="size-4 shrink-0 text-muted-foreground" aria-hidden />
              <span className="flex-1">{tr("blank_text", "Vazio")}</span>
              {!anyDefault ? <DefaultBadge /> : null}
              {anyDefault && templates.onSetVazioDefault ? (
                <RowOptions>
                  <DropdownMenuItem onSelect={() => templates.onSetVazioDefault?.()}>{tr("set_as_default", "Definir como padrão")}</DropdownMenuItem>
                </RowOptions>
              ) : null}
            </div>
          </div>
        </PopoverContent>
      </Popover>
      <RecurrenceDialog
        open={repeating !== null}
        onOpenChange={(next) => !next && setRepeating(null)}
        cardType="model"
        cardId={repeating?.id ?? null}
        requireEnvironment={false}
        isActive={repeating?.recurrent ?? false}
        draft
        draftValue={draftRuleOf(repeating?.recurrentInfo ?? null)}
        onDraftSubmit={(rule) => repeating && templates.onConfigureRecurrence?.(repeating.id, rule)}
      />
      <ConfirmAlert
        open={deleting !== null}
        onOpenChange={(next) => !next && setDeleting(null)}
        title={deleting?.recurrent ? tr("delete_recurrent_template_title", "Excluir modelo recorrente?") : tr("delete_template_title", "Excluir modelo?")}
        description={
          deleting?.recurrent
            ? tr(
                "delete_recurrent_template_description",
                "Este modelo está vinculado a uma recorrência - caso seja deletado, a recorrência também será deletada - você gostaria de deletá-lo mesmo assim?",
              )
            : tr("delete_template_description", "Essa ação não pode ser desfeita.")
        }
        cancelText={tr("cancel_text", "Cancelar")}
        confirmText={tr("delete_text", "Excluir")}
        confirmVariant="destructive"
        onConfirm={() => {
          if (deleting) templates.onDelete?.(deleting.id);
          setDeleting(null);
        }}
      />
    </div>
  );
}
