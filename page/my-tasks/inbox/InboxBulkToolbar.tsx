// The bulk toolbar over the inbox grid: the count, "select all", and the
// actions on the selection or on every task of the list.
import { useQueryClient } from "@tanstack/react-query";
import type { RowSelectionState } from "@tanstack/react-table";
import { CalendarDays, Check, CircleDot, Flag, MoveRight, Trash2, Users } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { BulkMoveDialog, useBulkDelete, useBulkMergeResponsables, useBulkMoveEnvironment, useBulkMoveSubtask, useBulkSetDueDate, useBulkSetPriority, useBulkSetStatus, type BulkActionResult, type BulkVariables, type MoveToEnvironment, type MoveToSubtask } from "../../board";
import { DateTimePicker, priorityOptions, STATUS_LOOK, StatusIcon, toServerDateTime } from "../../cards";
import { useEnterpriseMembers } from "../../companies";
import { Corfirm } from "../../core/components";
import { UserAvatar } from "../../core/components/UserAvatar";
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Popover, PopoverContent, PopoverTrigger, toast } from "../../core/ui";
import { ERROR_UPDATING, inboxBulkScope, partialText, refusesParent, runInboxBulk, SUCCESS_TEXTS, type BulkScopeQuery, type InboxBulkKind } from "./inbox-bulk";
import { patchEntry, type EntryChange } from "./inbox-cache";
import { peopleStates, type BulkPerson } from "./bulk-people";
import type { InboxRow } from "./inbox-rows";

export interface BulkRequest {
  ids: number[];
  rows: InboxRow[];
  selectAll: boolean;
}

export interface InboxBulkToolbarProps {
  rows: InboxRow[];
  selectedRows: InboxRow[];
  selection: RowSelectionState;
  selectAll: boolean;
  scope: BulkScopeQuery;
  deleteRequest: BulkRequest | null;
  onDeleteRequest: (request: BulkRequest | null) => void;
  onSelectAll: () => void;
  onClear: () => void;
  onRestore: (saved: { selection: RowSelectionState; selectAll: boolean }) => void;
}

type Mutation = { mutateAsync: (variables: BulkVariables) => Promise<BulkActionResult>; isPending: boolean };

export function InboxBulkToolbar(p: InboxBulkToolbarProps) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const remove = useBulkDelete();
  const status = useBulkSetStatus();
  const priority = useBulkSetPriority();
  const dueDate = useBulkSetDueDate();
  const people = useBulkMergeResponsables();
  const moveEnvironment = useBulkMoveEnvironment();
  const moveSubtask = useBulkMoveSubtask();
  const [moveOpen, setMoveOpen] = useState(false);
  const [dueOpen, setDueOpen] = useState(false);
  const [peopleOpen, setPeopleOpen] = useState(false);
  const ids = useMemo(() => p.selectedRows.map((row) => row.id), [p.selectedRows]);
  const total = p.scope.totalCount;
  const count = p.selectAll ? total : ids.length;

  const perform = async (request: BulkRequest, kind: InboxBulkKind, mutation: Mutation, fields: Record<string, unknown>, change: EntryChange, extra: Partial<BulkVariables> = {}) => {
    if (!request.selectAll && request.ids.length === 0) return;
    const saved = { selection: p.selection, selectAll: p.selectAll };
    const shownIds = request.selectAll ? p.rows.map((row) => row.id) : request.ids;
    const body = { ...inboxBulkScope(request.selectAll, request.ids, p.scope), ...fields };
    const outcome = await runInboxBulk(client, {
      kind,
      ids: shownIds,
      change,
      send: () => mutation.mutateAsync({ body, requestedIds: request.selectAll ? [] : request.ids, isBroadScope: request.selectAll, shownIds, ...extra }),
    });
    if (outcome.kind === "error") {
      p.onRestore(saved);
      toast.error(t(...ERROR_UPDATING));
      return false;
    }
    if (outcome.kind === "none") {
      p.onRestore(saved);
      toast.warning(t("bulk_no_task_updated", "Nenhuma tarefa foi atualizada."));
      return false;
    }
    p.onClear();
    if (outcome.kind === "partial") {
      const [key, fallback] = partialText(kind);
      toast.warning(t(key, { defaultValue: fallback, succeeded: outcome.succeeded, failed: outcome.failed }));
    } else toast.success(t(...SUCCESS_TEXTS[kind]));
    return true;
  };

  const current: BulkRequest = { ids, rows: p.selectedRows, selectAll: p.selectAll };
  const now = () => toServerDateTime(new Date());

  const setStatus = (state: "pending" | "in_progress" | "completed") => {
    const fields = state === "completed" ? { date_conclusion: now(), progress: null } : state === "in_progress" ? { date_conclusion: null, progress: now() } : { date_conclusion: null, progress: null };
    void perform(current, "status", status, fields, patchEntry(fields));
  };

  const setPriority = (value: string) => void perform(current, "priority", priority, { priority: value }, patchEntry({ priority: value }));

  const setDue = (date: Date) => {
    setDueOpen(false);
    const due = toServerDateTime(date);
    void perform(current, "dueDate", dueDate, { due_date: due }, patchEntry({ due_date: due, date: due.slice(0, 10) }));
  };

  const members = useEnterpriseMembers(peopleOpen ? p.scope.enterpriseId : undefined).data;
  const states = useMemo(() => peopleStates(p.selectedRows, (members ?? []).map((m) => m.user as BulkPerson), count), [p.selectedRows, members, count]);
  const togglePerson = (person: BulkPerson, state: "none" | "some" | "all") => {
    setPeopleOpen(false);
    const mode = state === "all" ? "remove" : "merge";
    const change: EntryChange = (entry) => {
      const list = Array.isArray(entry.card.responsable) ? (entry.card.responsable as Record<string, unknown>[]) : [];
      const others = list.filter((r) => Number((r.user as { id?: unknown } | undefined)?.id ?? r.user_id ?? r.id) !== person.id);
      return { ...entry, card: { ...entry.card, responsable: mode === "remove" ? others : [...others, { user_id: person.id, user: person }] } };
    };
    void perform(current, mode === "remove" ? "responsibleRemove" : "responsibleAdd", people, { user_ids: [person.id], enterprise_id: p.scope.enterpriseId, mode }, change);
  };

  const toEnvironment = async (target: MoveToEnvironment) => {
    const done = await perform(current, "move", moveEnvironment, { destination_environment_id: target.destinationEnvironmentId, pipeline_id: target.destinationPipelineId }, "remove");
    if (done !== undefined) setMoveOpen(false);
  };
  const toSubtask = async (target: MoveToSubtask) => {
    if (refusesParent(p.selectAll, ids, target.parentCardId)) {
      toast.error(t("pipeline_data_bulk_move_parent_blocked", "O card pai não pode estar na seleção."));
      return;
    }
    const done = await perform(current, "move", moveSubtask, { parent_card_id: target.parentCardId, pipeline_id: target.pipelineId }, "remove", { parentCardId: target.parentCardId });
    if (done !== undefined) setMoveOpen(false);
  };

  const waiting = p.deleteRequest;
  const confirmDelete = async () => {
    if (!waiting) return;
    await perform(waiting, "delete", remove, { destroy: false }, "remove");
    p.onDeleteRequest(null);
  };
  const single = waiting && !waiting.selectAll && waiting.rows.length === 1 ? waiting.rows[0]!.title : null;
  const deleteCount = waiting ? (waiting.selectAll ? total : waiting.ids.length) : 0;

  const dialogs = (
    <>
      <Corfirm
        isOpen={waiting !== null}
        setIsOpen={(open) => !open && p.onDeleteRequest(null)}
        onCancel={() => p.onDeleteRequest(null)}
        onConfirm={() => void confirmDelete()}
        title={t("do_you_really_want_to_delete_the_item", "Deseja realmente deletar o item?")}
        description={single ?? `${deleteCount} ${t("items", "itens")}`}
        loadingButton={remove.isPending}
        confirmLabel={t("exclude_item", "Excluir")}
      />
      {moveOpen && (
        <BulkMoveDialog
          open
          onOpenChange={setMoveOpen}
          selectedIds={ids}
          onMoveToEnvironment={toEnvironment}
          onMoveToSubtask={toSubtask}
          loading={moveEnvironment.isPending || moveSubtask.isPending}
          selectAllPipeline={p.selectAll}
          totalPipelineCount={total}
        />
      )}
    </>
  );

  if (ids.length === 0 && !p.selectAll) return dialogs;
  return (
    <div data-slot="inbox-bulk-toolbar" className="sticky top-0 z-20 mb-2 flex flex-wrap items-center gap-2 rounded-md border bg-white px-3 py-1.5 text-sm shadow-sm dark:bg-(--d2)">
      <span data-slot="inbox-bulk-count" className="font-medium">
        {count} {count === 1 ? t("selected_item", "item selecionado") : t("selected_items", "itens selecionados")}
      </span>
      {!p.selectAll && total > ids.length && (
        <button type="button" data-slot="inbox-select-all" className="text-vorn hover:underline" onClick={p.onSelectAll}>
          {t("select_all_of", "Selecionar todos os ")}
          {total}
        </button>
      )}
      <span className="flex-1" />
      <Button type="button" size="sm" variant="ghost" onClick={() => p.onDeleteRequest(current)}>
        <Trash2 />
        {t("exclude_item", "Excluir")}
      </Button>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button type="button" size="sm" variant="ghost" disabled={status.isPending}>
            <CircleDot />
            {t("status_text", "Status")}
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          {(["pending", "in_progress", "completed"] as const).map((state) => (
            <DropdownMenuItem key={state} onSelect={() => setStatus(state)}>
              <StatusIcon state={state} />
              {t(STATUS_LOOK[state].key, STATUS_LOOK[state].text)}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      <Button type="button" size="sm" variant="ghost" onClick={() => setMoveOpen(true)}>
        <MoveRight />
        {t("move_text", "Mover")}
      </Button>
      <Popover open={peopleOpen} onOpenChange={setPeopleOpen}>
        <PopoverTrigger asChild>
          <Button type="button" size="sm" variant="ghost">
            <Users />
            {t("responsible_text", "Responsáveis")}
          </Button>
        </PopoverTrigger>
        <PopoverContent align="end" className="w-64 p-1">
          <BulkPeopleList states={states} onChoose={togglePerson} />
        </PopoverContent>
      </Popover>
      <Popover open={dueOpen} onOpenChange={setDueOpen}>
        <PopoverTrigger asChild>
          <Button type="button" size="sm" variant="ghost">
            <CalendarDays />
            {t("due_date", "Vencimento")}
          </Button>
        </PopoverTrigger>
        <PopoverContent align="end" className="w-auto p-2">
          <DateTimePicker value={null} onChange={(date, via) => via === "day" && setDue(date)} />
        </PopoverContent>
      </Popover>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button type="button" size="sm" variant="ghost">
            <Flag />
            {t("priority_text", "Prioridade")}
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          {priorityOptions.map((o) => (
            <DropdownMenuItem key={o.value} onSelect={() => setPriority(o.value)}>
              <Flag className="size-3.5" style={{ color: o.color }} />
              {t(o.key, o.value)}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      {dialogs}
    </div>
  );
}

function BulkPeopleList({ states, onChoose }: { states: ReturnType<typeof peopleStates>; onChoose: (person: BulkPerson, state: "none" | "some" | "all") => void }) {
  const { t } = useTranslation();
  const [search, setSearch] = useState("");
  const shown = states.filter(({ person }) => person.name.toLowerCase().includes(search.trim().toLowerCase()));
  return (
    <div className="flex flex-col">
      <input autoFocus value={search} onChange={(e) => setSearch(e.target.value)} placeholder={t("responsible_text", "Responsáveis")} className="mb-1 rounded border px-2 py-1 text-sm outline-none" />
      {shown.length === 0 ? (
        <span className="p-2 text-sm text-muted-foreground">{t("no_responsible_found", "Nenhum responsável encontrado.")}</span>
      ) : (
        <ul className="max-h-64 overflow-y-auto">
          {shown.map(({ person, state }) => (
            <li key={person.id}>
              <button type="button" data-slot="inbox-bulk-person" data-state={state} className="flex w-full items-center gap-2 rounded px-2 py-1 text-left text-sm hover:bg-accent" onClick={() => onChoose(person, state)}>
                <UserAvatar user={person} size="xs" disableTooltip />
                <span className="flex-1 truncate">{person.name}</span>
                {state !== "none" && <Check className={state === "all" ? "size-3.5" : "size-3.5 opacity-40"} />}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
