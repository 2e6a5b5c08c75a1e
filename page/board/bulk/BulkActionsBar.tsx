// The bar over a column's selected rows: delete, status, move, people, due
// date, priority and labels for all of them at once, with the toast of how
// the job went and the rows it skipped handed back to stay selected.
import type { QueryKey } from "@tanstack/react-query";
import { CalendarClock, CircleDot, Flag, FolderInput, Tag as TagIcon, Trash2, Users } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { DateTimePicker, priorityOptions, toServerDateTime, type CardPriority } from "../../cards";
import { useOptionalEnterpriseContext } from "../../companies";
import { Corfirm } from "../../core/components";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Popover, PopoverContent, PopoverTrigger, Spinner, toast } from "../../core/ui";
import { getTrashDeleteConfirmCopy } from "../../trash";
import { BulkMoveDialog, type MoveToEnvironment, type MoveToSubtask } from "./BulkMoveDialog";
import { BulkPicker } from "./BulkPicker";
import { markedPeople, markedTags, type BulkRow } from "./bulk-marks";
import {
  useBulkDelete,
  useBulkMergeLabels,
  useBulkMergeResponsables,
  useBulkMoveEnvironment,
  useBulkMoveSubtask,
  useBulkSetDueDate,
  useBulkSetPriority,
  useBulkSetStatus,
  type BulkVariables,
} from "./bulk-mutations";
import { failedIdsOf, type BulkActionResult } from "./bulk-result";
import { buildBulkScope, moveScope, serviceIds, type WholeColumn } from "./bulk-scope";
import { showBulkToast, type BulkToastKind } from "./bulk-toasts";
import { useBulkMenuData } from "./bulk-menu-data";

/** What an action changes, for the caller's own rows (shown at once, put back on an exception). */
export type BulkChange =
  | { kind: "delete"; ids: number[] }
  | { kind: "status"; ids: number[]; date_conclusion: string | null; progress: string | null }
  | { kind: "priority"; ids: number[]; priority: CardPriority }
  | { kind: "due_date"; ids: number[]; due_date: string }
  | { kind: "responsables"; ids: number[]; userIds: number[]; mode: "merge" | "remove" }
  | { kind: "labels"; ids: number[]; labels: Array<{ id: number; name: string; color: string }>; mode: "merge" | "remove" }
  | { kind: "move"; ids: number[] };

export interface BulkSettled {
  /** The rows the job skipped or failed on: they stay selected for a retry. */
  skippedIds: number[];
  change: BulkChange;
  result: BulkActionResult | null;
}

export interface BulkActionsBarProps {
  environmentId: number;
  /** The selected rows' ids (rows still being created carry ids of 0 or below and are never sent). */
  selectedIds: number[];
  onSettled: (settled: BulkSettled) => void;
  /** The selected rows as the list holds them; the people and label marks read them. */
  rows?: readonly BulkRow[];
  /** Everything the column shows under the list's filters, instead of the chosen rows. */
  wholeColumn?: WholeColumn | null;
  /** The column's total; with more than the selection, "Selecionar todos os" is offered. */
  columnTotal?: number;
  onSelectAllColumn?: () => void;
  /** The list's own keys for the column, refreshed after every action. */
  invalidateQueryKeys?: readonly QueryKey[];
  /** Called before an action goes out; the returned function puts the rows back after an exception. */
  onApply?: (change: BulkChange) => (() => void) | void;
}

const two = (n: number) => String(n).padStart(2, "0");
/** The local time as the service writes it. */
const now = () => {
  const d = new Date();
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
};

const STATUS_CHOICES = [
  { key: "pending_text", label: "Pendentes", fields: () => ({ date_conclusion: null, progress: null }) },
  { key: "in_progress", label: "Em progresso", fields: () => ({ date_conclusion: null, progress: now() }) },
  { key: "completed_text", label: "Concluída", fields: () => ({ date_conclusion: now(), progress: null }) },
] as const;

const ERROR_TEXTS = {
  delete: ["pipeline_data_bulk_delete_error", "Erro ao deletar itens."],
  status: ["pipeline_data_bulk_status_error", "Erro ao atualizar status."],
  priority: ["pipeline_data_bulk_priority_error", "Erro ao atualizar prioridade."],
  due_date: ["pipeline_data_bulk_due_date_error", "Erro ao atualizar prazo."],
  responsables: ["pipeline_data_bulk_responsible_error", "Erro ao atualizar responsáveis."],
  labels: ["pipeline_data_bulk_label_error", "Erro ao atualizar etiquetas."],
  move: ["pipeline_data_bulk_move_error", "Erro ao mover itens."],
} as const satisfies Record<BulkChange["kind"], readonly [string, string]>;

function BarButton({ icon, label, busy, disabled, ...rest }: { icon: ReactNode; label: string; busy?: boolean; disabled?: boolean } & React.ComponentProps<"button">) {
  return (
    <button
      type="button"
      disabled={disabled || busy}
      className="flex h-8 shrink-0 items-center gap-1.5 rounded-lg border border-gray-200 bg-white px-2.5 text-sm text-gray-700 hover:bg-gray-50 disabled:opacity-50 dark:bg-(--d3)"
      {...rest}
    >
      {busy ? <Spinner className="size-4" /> : icon}
      {label}
    </button>
  );
}

export function BulkActionsBar(p: BulkActionsBarProps) {
  const { t } = useTranslation();
  const tr = (key: string, fallback: string, values?: Record<string, unknown>) => t(key, { defaultValue: fallback, ...values });
  const company = useOptionalEnterpriseContext()?.enterprise;
  const whole = p.wholeColumn ?? null;
  const ids = serviceIds(p.selectedIds);
  const rows = p.rows ?? [];
  const count = whole ? whole.total : p.selectedIds.length;
  const [peopleOpen, setPeopleOpen] = useState(false);
  const [labelsOpen, setLabelsOpen] = useState(false);
  const [dateOpen, setDateOpen] = useState(false);
  const [moveOpen, setMoveOpen] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const menus = useBulkMenuData(p.environmentId, { people: peopleOpen, labels: labelsOpen });

  const remove = useBulkDelete();
  const status = useBulkSetStatus();
  const priority = useBulkSetPriority();
  const dueDate = useBulkSetDueDate();
  const people = useBulkMergeResponsables();
  const labels = useBulkMergeLabels();
  const moveEnvironment = useBulkMoveEnvironment();
  const moveSubtask = useBulkMoveSubtask();
  const moving = moveEnvironment.isPending || moveSubtask.isPending;

  const nothingChosen = !whole && p.selectedIds.length === 0;

  /** Sends one action with the scope, shows its toast and hands back what to keep selected. */
  const perform = async (
    change: BulkChange,
    toastKind: BulkToastKind,
    mutate: (variables: BulkVariables) => Promise<BulkActionResult>,
    body: Record<string, unknown>,
    options: { move?: boolean; parentCardId?: number } = {},
  ) => {
    const scope = buildBulkScope(ids, whole);
    const restore = p.onApply?.(change);
    try {
      const result = await mutate({
        body: { ...(options.move ? moveScope(scope) : scope), ...body },
        requestedIds: whole ? [] : ids,
        isBroadScope: whole !== null,
        invalidateQueryKeys: p.invalidateQueryKeys,
        parentCardId: options.parentCardId,
        shownIds: ids,
      });
      showBulkToast(t, toastKind, result);
      p.onSettled({ skippedIds: failedIdsOf(result), change, result });
    } catch {
      restore?.();
      const [key, fallback] = ERROR_TEXTS[change.kind];
      toast.error(tr(key, fallback));
      p.onSettled({ skippedIds: p.selectedIds, change, result: null });
    }
  };

  /** An action on no row, or the people and label changes without a chosen row, do nothing. */
  const canSend = () => whole !== null || ids.length > 0;

  const confirmDelete = async () => {
    await perform({ kind: "delete", ids: p.selectedIds }, "delete", remove.mutateAsync, { destroy: false });
    setDeleting(false);
  };

  const setStatus = (fields: { date_conclusion: string | null; progress: string | null }) => {
    if (!canSend()) return;
    void perform({ kind: "status", ids, ...fields }, "status", status.mutateAsync, fields);
  };

  const setPriority = (word: CardPriority) => {
    if (!canSend()) return;
    void perform({ kind: "priority", ids, priority: word }, "priority", priority.mutateAsync, { priority: word });
  };

  const setDate = (date: Date) => {
    if (!canSend()) return;
    const text = toServerDateTime(date);
    void perform({ kind: "due_date", ids, due_date: text }, "due_date", dueDate.mutateAsync, { due_date: text });
  };

  const togglePeople = (userIds: number[], mode: "merge" | "remove") => {
    if (!canSend() || userIds.length === 0) return;
    if (!company) {
      toast.error(tr("pipeline_data_no_enterprise_identified", "Não foi possível identificar a empresa."));
      return;
    }
    void perform({ kind: "responsables", ids, userIds, mode }, mode === "merge" ? "responsible_add" : "responsible_remove", people.mutateAsync, {
      user_ids: userIds,
      enterprise_id: Number(company.id),
      mode,
    });
  };

  const toggleLabels = (chosen: Array<{ id: number; name: string; color: string }>, mode: "merge" | "remove") => {
    if (!canSend() || chosen.length === 0) return;
    void perform({ kind: "labels", ids, labels: chosen, mode }, mode === "merge" ? "label_add" : "label_remove", labels.mutateAsync, {
      label_card_ids: chosen.map((l) => l.id),
      mode,
    });
  };

  const toEnvironment = async (target: MoveToEnvironment) => {
    if (!canSend()) return;
    await perform({ kind: "move", ids }, "move", moveEnvironment.mutateAsync, {
      destination_environment_id: target.destinationEnvironmentId,
      pipeline_id: target.destinationPipelineId,
      options: { copy_data: true, copy_files: true },
    }, { move: true });
    setMoveOpen(false);
  };

  const toSubtask = async (target: MoveToSubtask) => {
    if (!canSend()) return;
    if (!whole && ids.includes(target.parentCardId)) {
      toast.error(tr("pipeline_data_bulk_move_parent_blocked", "O card pai não pode estar na seleção."));
      return;
    }
    await perform({ kind: "move", ids }, "move", moveSubtask.mutateAsync, { parent_card_id: target.parentCardId, pipeline_id: target.pipelineId }, {
      move: true,
      parentCardId: target.parentCardId,
    });
    setMoveOpen(false);
  };

  const single = rows.length === 1 ? String((rows[0] as { title?: unknown }).title ?? "") : "";
  const copy = getTrashDeleteConfirmCopy(t, "item", count, single, false);
  const offerAll = !whole && p.onSelectAllColumn && p.columnTotal !== undefined && p.columnTotal > p.selectedIds.length;

  return (
    <div role="toolbar" aria-label={tr("bulk_actions", "Ações em massa")} data-slot="bulk-actions-bar" className="flex items-center gap-2 overflow-x-auto rounded-xl border border-gray-200 bg-gray-50 px-3 py-2 dark:bg-(--d2)">
      <span className="shrink-0 text-sm font-medium" data-slot="bulk-count">
        {count} {count === 1 ? tr("selected_item", "Item selecionado") : tr("selected_items", "Itens selecionados")}
      </span>
      {offerAll && (
        <button type="button" onClick={p.onSelectAllColumn} className="text-vorn shrink-0 text-sm font-medium hover:underline">
          {tr("select_all_the", "Selecionar todos os")} {p.columnTotal}
        </button>
      )}
      <BarButton icon={<Trash2 className="size-4" aria-hidden="true" />} label={tr("exclude_item", "Excluir")} busy={remove.isPending} disabled={nothingChosen} onClick={() => setDeleting(true)} />
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <BarButton icon={<CircleDot className="size-4" aria-hidden="true" />} label={tr("status_text", "Status")} busy={status.isPending} disabled={nothingChosen} />
        </DropdownMenuTrigger>
        <DropdownMenuContent align="start">
          {STATUS_CHOICES.map((choice) => (
            <DropdownMenuItem key={choice.key} onSelect={() => setStatus(choice.fields())}>
              {tr(choice.key, choice.label)}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      <BarButton icon={<FolderInput className="size-4" aria-hidden="true" />} label={tr("move_text", "Mover")} busy={moving} disabled={nothingChosen} onClick={() => setMoveOpen(true)} />
      <Popover open={peopleOpen} onOpenChange={setPeopleOpen}>
        <PopoverTrigger asChild>
          <BarButton icon={<Users className="size-4" aria-hidden="true" />} label={tr("responsible_plural", "Responsáveis")} busy={people.isPending} disabled={nothingChosen || !p.environmentId} />
        </PopoverTrigger>
        <PopoverContent align="start" className="w-72 p-2">
          <BulkPicker
            kind="people"
            entries={markedPeople(menus.members, rows)}
            loading={menus.membersLoading}
            emptyText={tr("no_responsible_found", "Nenhum responsavel encontrado.")}
            onToggle={(person, mode) => togglePeople([person.id], mode)}
          />
        </PopoverContent>
      </Popover>
      <Popover open={dateOpen} onOpenChange={setDateOpen} modal>
        <PopoverTrigger asChild>
          <BarButton icon={<CalendarClock className="size-4" aria-hidden="true" />} label={tr("due_date", "Prazo de entrega")} busy={dueDate.isPending} disabled={nothingChosen} />
        </PopoverTrigger>
        <PopoverContent align="start" className="w-auto p-2">
          <DateTimePicker value={null} onChange={setDate} />
        </PopoverContent>
      </Popover>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <BarButton icon={<Flag className="size-4" aria-hidden="true" />} label={tr("priority_text", "Prioridade")} busy={priority.isPending} disabled={nothingChosen} />
        </DropdownMenuTrigger>
        <DropdownMenuContent align="start">
          {priorityOptions.map((option) => (
            <DropdownMenuItem key={option.value} onSelect={() => setPriority(option.value)}>
              <Flag className="size-4" style={{ color: option.color }} aria-hidden="true" />
              {tr(option.key, option.value)}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      <Popover open={labelsOpen} onOpenChange={setLabelsOpen}>
        <PopoverTrigger asChild>
          <BarButton icon={<TagIcon className="size-4" aria-hidden="true" />} label={tr("labels_text", "Etiquetas")} busy={labels.isPending} disabled={nothingChosen || !p.environmentId} />
        </PopoverTrigger>
        <PopoverContent align="start" className="w-72 p-2">
          <BulkPicker
            kind="labels"
            entries={markedTags(menus.labels, rows)}
            loading={menus.labelsLoading}
            emptyText={tr("no_label_found", "Nenhuma etiqueta encontrada.")}
            onToggle={(tag, mode) => toggleLabels([tag], mode)}
          />
        </PopoverContent>
      </Popover>
      <BulkMoveDialog
        open={moveOpen && !nothingChosen}
        onOpenChange={setMoveOpen}
        selectedIds={ids}
        onMoveToEnvironment={toEnvironment}
        onMoveToSubtask={toSubtask}
        loading={moving}
        selectAllPipeline={whole !== null}
        totalPipelineCount={whole?.total ?? 0}
      />
      <Corfirm
        isOpen={deleting && !nothingChosen}
        setIsOpen={setDeleting}
        onCancel={() => setDeleting(false)}
        onConfirm={confirmDelete}
        title={copy.title}
        description={copy.description}
        loadingButton={remove.isPending}
      />
    </div>
  );
}
