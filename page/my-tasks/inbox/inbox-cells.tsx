// The inbox grid's cells: status and title, due date, priority, people and
// the environment path. Every edit shows at once and comes back on failure.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { Check, Copy, Flag, Lock, PanelRightOpen, Pencil, Plus, X } from "lucide-react";
import { useContext, useEffect, useRef, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import {
  DateTimePicker,
  drawChange,
  dueDateColorClass,
  formatDueDate,
  isCascadeRefusal,
  MemberPickerList,
  type CascadeFields,
  parseFlexibleDate,
  type PickerMember,
  priorityOptions,
  TaskStatusControl,
  toServerDateTime,
  useAddCardResponsible,
  useMinuteTick,
  usePickerMembers,
  useRemoveCardResponsible,
  useUpdateDueDateMutation,
} from "../../cards";
import { showForbiddenToast, useOptionalEnterpriseContext } from "../../companies";
import { UserAvatar } from "../../core/components/UserAvatar";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Popover, PopoverContent, PopoverTrigger, toast } from "../../core/ui";
import { EnvironmentContext } from "../../environments";
import { isEditableRow } from "./inbox-columns";
import { inboxChange, patchEntry } from "./inbox-cache";
import { editInboxCard, setInboxStatus, withInboxChange } from "./inbox-edits";
import { peopleEnvironmentOf, type InboxRow } from "./inbox-rows";

const stop = { onClick: (e: { stopPropagation: () => void }) => e.stopPropagation(), onMouseDown: (e: { stopPropagation: () => void }) => e.stopPropagation() };

/** Status control, lock, title with its inline editor, and the open action. */
export function TitleCell({ row, onOpen }: { row: InboxRow; onOpen: (row: InboxRow) => void }) {
  const { t } = useTranslation();
  const editable = isEditableRow(row);
  const [draft, setDraft] = useState<string | null>(null);
  const [shown, setShown] = useState<string | null>(null);
  const saving = useRef(false);
  const cancelled = useRef(false);
  const title = shown ?? row.title;

  // the service's title takes over once no save of ours is on its way
  useEffect(() => {
    if (!saving.current) setShown(null);
  }, [row.title]);

  const save = async (text: string) => {
    if (saving.current) return;
    const next = text.trim();
    setDraft(null);
    if (next === row.title.trim()) return;
    saving.current = true;
    setShown(next);
    try {
      await editInboxCard(row, { title: next });
      toast.success(t("title_updated_successfully", "Título atualizado com sucesso!"));
    } catch {
      toast.error(t("error_updating_title", "Erro ao atualizar título."));
    } finally {
      saving.current = false;
      setShown(null);
    }
  };

  const onKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    event.stopPropagation();
    if (event.key === "Escape") {
      cancelled.current = true;
      setDraft(null);
    } else if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      void save(event.currentTarget.value);
    }
  };

  return (
    <span className="flex min-w-0 flex-1 items-center gap-1.5">
      <TaskStatusControl
        item_id={row.id}
        item_uuid={row.uuid}
        status={row.date_conclusion}
        statusProgress={row.progress}
        canEdit={editable}
        onMutateStatus={(change) => setInboxStatus(row, { date_conclusion: change.nextStatus, progress: change.nextProgress })}
      />
      {row.private === 1 && <Lock className="size-3.5 shrink-0 text-gray-400" aria-label={t("private_text", "Privado")} />}
      {draft !== null ? (
        <textarea
          autoFocus
          data-slot="inbox-title-editor"
          rows={1}
          value={draft}
          placeholder={t("type_the_title", "Digite o título...")}
          onChange={(e) => setDraft(e.target.value)}
          onKeyDown={onKey}
          onBlur={(e) => {
            if (cancelled.current) cancelled.current = false;
            else void save(e.currentTarget.value);
          }}
          {...stop}
          className="field-sizing-content min-w-0 flex-1 resize-none rounded border border-vorn bg-white px-1 py-0.5 text-sm outline-none dark:bg-(--d2)"
        />
      ) : (
        <button
          type="button"
          data-slot="inbox-title"
          className={cn("min-w-0 flex-1 truncate text-left", !title && "text-gray-400 italic", editable ? "cursor-text" : "cursor-default")}
          onClick={() => {
            if (!editable) return;
            cancelled.current = false;
            setDraft(title);
          }}
        >
          {title || t("untitled_parens", "(Sem título)")}
        </button>
      )}
      {draft === null && (
        <span className="hidden shrink-0 items-center gap-0.5 group-hover/row:flex">
          {editable && (
            <button type="button" aria-label={t("edit_text", "Editar")} className="rounded p-0.5 text-gray-500 hover:bg-gray-100" onClick={() => setDraft(title)}>
              <Pencil className="size-3.5" />
            </button>
          )}
          <button type="button" aria-label={t("open_text", "Abrir")} className="rounded p-0.5 text-gray-500 hover:bg-gray-100" onClick={() => onOpen(row)}>
            <PanelRightOpen className="size-3.5" />
          </button>
        </span>
      )}
    </span>
  );
}

/** The due date as the list reads it: an ISO date, else day-month-year (a four-digit first part is year-month-day). */
export const parseInboxDue = parseFlexibleDate;

/** Runs a due-date write, asking first whether later subtasks follow it (the grid draws the question). */
export type CascadeRunner = <T>(write: (extra: CascadeFields) => Promise<T>) => Promise<T>;

export function DueDateCell({ row, withCascade }: { row: InboxRow; withCascade: CascadeRunner }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const mutation = useUpdateDueDateMutation();
  // redrawn at every minute: "Hoje" turns red once its time has passed
  useMinuteTick();
  const [open, setOpen] = useState(false);
  const date = parseInboxDue(row.due_date);
  const editable = isEditableRow(row);
  const label = date ? formatDueDate(date, (key, fallback) => t(key, fallback), row.is_overdue) : null;

  const choose = async (picked: Date) => {
    setOpen(false);
    const dueDate = toServerDateTime(picked);
    try {
      await withInboxChange(client, row, { due_date: dueDate, date: dueDate.slice(0, 10) }, () => withCascade((extra) => mutation.mutateAsync({ cardId: row.id, dueDate, ...extra })));
      toast.success(t("success_edit_start", "Data atualizada!"));
    } catch (error) {
      // the subtasks' dates were kept: the old date is back and nothing more is said
      if (isCascadeRefusal(error)) return;
      console.error("Error updating date", error);
      if (!showForbiddenToast(error)) toast.error(t("error_updating_date", "Erro ao atualizar data."));
    }
  };

  const text = label ? <span className={cn("truncate text-sm", dueDateColorClass(label.color))}>{label.text}</span> : <span className="text-gray-300">—</span>;
  return (
    <span className="flex min-w-0 flex-1 items-center gap-1">
      {editable ? (
        <Popover open={open} onOpenChange={setOpen}>
          <PopoverTrigger asChild>
            <button type="button" data-slot="inbox-due" className="min-w-0 truncate text-left">
              {text}
            </button>
          </PopoverTrigger>
          <PopoverContent data-grid-popover className="w-auto p-2" align="start">
            <DateTimePicker value={date} onChange={(picked, via) => via === "day" && void choose(picked)} />
          </PopoverContent>
        </Popover>
      ) : (
        text
      )}
      {date && (
        <button
          type="button"
          aria-label={t("copy_text", "Copiar")}
          className="ml-auto hidden rounded p-0.5 text-gray-500 group-hover/row:inline-flex hover:bg-gray-100"
          onClick={() => {
            const two = (n: number) => String(n).padStart(2, "0");
            void navigator.clipboard?.writeText(`${two(date.getDate())}/${two(date.getMonth() + 1)}/${date.getFullYear()}`);
            toast.success(t("date_copied", "Data copiada!"));
          }}
        >
          <Copy className="size-3.5" />
        </button>
      )}
    </span>
  );
}

export function PriorityCell({ row }: { row: InboxRow }) {
  const { t } = useTranslation();
  const editable = isEditableRow(row);
  const option = priorityOptions.find((o) => o.value === row.priority);
  const choose = async (value: string) => {
    const next = value === row.priority ? "" : value;
    try {
      await editInboxCard(row, { priority: next });
      toast.success(next === "" ? t("priority_removed_successfully", "Prioridade removida!") : t("priority_updated_successfully", "Prioridade atualizada!"));
    } catch {
      toast.error(t("error_updating_priority", "Erro ao atualizar prioridade."));
    }
  };
  return (
    <span className="flex min-w-0 flex-1 items-center gap-1">
      {option && (
        <span data-slot="inbox-priority" className="inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs font-medium" style={{ background: `${option.color}1f`, color: option.color }}>
          <Flag className="size-3" />
          {t(option.key, option.value)}
          {editable && (
            <button type="button" aria-label={t("remove_text", "Remover")} onClick={() => void choose(option.value)}>
              <X className="size-3" />
            </button>
          )}
        </span>
      )}
      {editable && (
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <button type="button" aria-label={t("priority_text", "Prioridade")} className={cn("rounded p-0.5 text-gray-500 hover:bg-gray-100", option ? "hidden group-hover/row:inline-flex" : "inline-flex opacity-0 group-hover/row:opacity-100")}>
              <Flag className="size-3.5" />
            </button>
          </DropdownMenuTrigger>
          <DropdownMenuContent data-grid-popover align="start">
            {priorityOptions.map((o) => (
              <DropdownMenuItem key={o.value} onSelect={() => void choose(o.value)}>
                <Flag className="size-3.5" style={{ color: o.color }} />
                <span className="flex-1">{t(o.key, o.value)}</span>
                {o.value === row.priority && <Check className="size-3.5" />}
              </DropdownMenuItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
      )}
    </span>
  );
}

interface Person {
  id?: unknown;
  name?: unknown;
  color?: unknown;
  profile_picture?: unknown;
}

const personOf = (entry: Record<string, unknown>) => (entry.user ?? entry) as Person;
const personIdOf = (entry: Record<string, unknown>) => Number(personOf(entry).id ?? entry.user_id);

function PersonChip({ person, onRemove }: { person: Person; onRemove?: () => void }) {
  const { t } = useTranslation();
  const color = typeof person.color === "string" && person.color !== "" ? person.color : "#6b7280";
  return (
    <span data-slot="inbox-person" className="inline-flex shrink-0 items-center gap-1 rounded-full border py-0.5 pr-2 pl-0.5 text-xs" style={{ background: `${color}1f`, borderColor: `${color}38` }}>
      <UserAvatar user={person} size="xs" disableTooltip />
      {typeof person.name === "string" ? person.name : ""}
      {onRemove && (
        <button type="button" aria-label={t("remove_responsible", "Remover responsável")} className="rounded-full hover:bg-black/10" onClick={onRemove}>
          <X className="size-3" />
        </button>
      )}
    </span>
  );
}

/**
 * The people as chips tinted with each person's colour (a record with neither
 * name, colour nor photo is not drawn); on rows the caller edits, a picker
 * adds and removes them through the card's outbox chain.
 */
export function PeopleCell({ row }: { row: InboxRow }) {
  const { t } = useTranslation();
  const editable = isEditableRow(row);
  const [open, setOpen] = useState(false);
  const company = useOptionalEnterpriseContext()?.enterprise ?? null;
  const current = useContext(EnvironmentContext)?.environment?.id ?? null;
  const isPrivate = row.private === 1;
  const { members, refetch } = usePickerMembers({ isPrivate, environmentId: peopleEnvironmentOf(row, current), companyId: company?.id, enabled: open });
  const add = useAddCardResponsible(["inbox", "cardDataV2"], [["recurrent-cards"]]);
  const remove = useRemoveCardResponsible(["inbox", "cardDataV2"], [["recurrent-cards"]]);
  const people = row.responsable.filter((entry) => {
    const person = personOf(entry);
    return Boolean(person.name || person.color || person.profile_picture);
  });
  const chosen = new Set(row.responsable.map(personIdOf));

  const draw = (next: Record<string, unknown>[]) => (client: QueryClient) => drawChange(client, inboxChange([row.id], patchEntry({ responsable: next })));
  const addPerson = (member: PickerMember) => {
    if (chosen.has(member.id)) return void toast.error(t("responsible_is_already_allocated", "O responsável já está alocado a tarefa."));
    const entry = { user_id: member.id, user: { id: member.id, name: member.name ?? member.email ?? "", color: member.color ?? null, profile_picture: member.profile_photo_path ?? null } };
    // the promise, not the mutation's callbacks: the row's cells are drawn anew by the change
    add
      .mutateAsync({ cardId: row.uuid || row.id, userId: member.id, ...(company ? { enterpriseId: company.id } : {}), onOptimisticUpdate: draw([...row.responsable, entry]) })
      .then(() => toast.success(t("responsible_allocated_successfully", "Responsável alocado a tarefa com sucesso!")))
      .catch(() => toast.error(t("error_allocating_responsible_task", "Erro ao alocar responsável na tarefa.")));
  };
  const removePerson = (userId: number) =>
    remove
      .mutateAsync({ cardId: row.uuid || row.id, userId, onOptimisticUpdate: draw(row.responsable.filter((entry) => personIdOf(entry) !== userId)) })
      .then(() => toast.success(t("responsible_successfully_removed", "Responsável removido com sucesso")))
      .catch(() => toast.error(t("error_removing_responsible", "Erro ao remover responsável.")));

  const chips = people.map((entry, index) => <PersonChip key={String(personOf(entry).id ?? index)} person={personOf(entry)} />);
  if (!editable) return <span className="flex min-w-0 flex-1 items-center gap-1 overflow-hidden">{chips}</span>;
  return (
    <Popover
      open={open}
      onOpenChange={(next) => {
        setOpen(next);
        // the candidates are read again at each opening
        if (next && members.length > 0) void refetch();
      }}
    >
      <PopoverTrigger asChild>
        <button type="button" data-slot="inbox-people" aria-label={t("responsible_text", "Responsáveis")} className="flex min-h-6 min-w-0 flex-1 items-center gap-1 overflow-hidden text-left">
          {chips.length > 0 ? chips : <Plus className="size-3.5 text-gray-400 opacity-0 group-hover/row:opacity-100" />}
        </button>
      </PopoverTrigger>
      <PopoverContent data-grid-popover className="w-[280px] p-0" align="start">
        {people.length > 0 && (
          <div data-slot="inbox-people-chosen" className="flex flex-wrap gap-1 border-b p-2">
            {people.map((entry, index) => (
              <PersonChip key={String(personOf(entry).id ?? index)} person={personOf(entry)} onRemove={() => void removePerson(personIdOf(entry))} />
            ))}
          </div>
        )}
        <MemberPickerList
          members={members}
          selectedIds={chosen}
          searchPlaceholder={t("search_to_add", "Pesquise para adicionar...")}
          heading={t("members_text", "Membros")}
          onPick={(member) => {
            setOpen(false);
            if (chosen.has(member.id)) void removePerson(member.id);
            else addPerson(member);
          }}
        />
      </PopoverContent>
    </Popover>
  );
}

/** Where the task lives; activating it opens the task in its environment (a private task in the details). */
export function PathCell({ row, companyUuid, environmentUuidOf, onOpen }: { row: InboxRow; companyUuid: string; environmentUuidOf: (row: InboxRow) => string | null; onOpen: (row: InboxRow) => void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const isPrivate = row.private === 1;
  if (!isPrivate && !row.path) return null;
  const go = () => {
    if (isPrivate) return onOpen(row);
    if (!row.uuid) return toast.error(t("could_not_open_task", "Não foi possível abrir a tarefa."));
    const tree = row.card.parent_info_tree;
    const parent = row.card.parent_card as { uuid?: string } | null | undefined;
    const rootUuid = (Array.isArray(tree) && (tree[0] as { uuid?: string } | undefined)?.uuid) || parent?.uuid || row.uuid;
    if (!companyUuid || !rootUuid) return toast.error(t("could_not_open_task_target", "Não foi possível abrir o destino da tarefa."));
    const environment = environmentUuidOf(row);
    const isSubtask = Boolean(row.card.parent_card_id);
    const base = `/c/${encodeURIComponent(companyUuid)}${environment ? `/e/${encodeURIComponent(environment)}` : ""}/t/${encodeURIComponent(rootUuid)}/k`;
    const query = `?${isSubtask ? "open_subtask" : "task_id"}=${encodeURIComponent(row.uuid)}`;
    void navigate({ pathname: base, search: query }, { replace: true });
  };
  return (
    <span
      role="link"
      tabIndex={0}
      data-slot="inbox-path"
      className="flex min-w-0 flex-1 cursor-pointer items-center gap-1.5 truncate text-sm text-gray-600 hover:underline"
      onClick={go}
      onKeyDown={(e) => {
        if (e.key === "Enter" || e.key === " ") {
          e.preventDefault();
          go();
        }
      }}
    >
      {isPrivate ? (
        <>
          <Lock className="size-3.5 shrink-0" />
          {`${t("private_text", "Privado")} / ${t("my_tasks_text", "Minhas tarefas")}`}
        </>
      ) : (
        <>
          {row.envPhoto ? <span className="shrink-0">{row.envPhoto}</span> : <span className="size-2 shrink-0 rounded-full" style={{ background: row.envColor || "#cbd5e1" }} />}
          <span className="truncate">{row.path}</span>
        </>
      )}
    </span>
  );
}
