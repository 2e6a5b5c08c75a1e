// The task creation dialog: a title, where the task goes, a description, a
// due date, the responsible people and a recurrence saved once the card
// exists; "Criar e abrir" opens the new card in its details.
import { useEffect, useMemo, useRef, useState } from "react";
import { useLocation } from "react-router";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { format } from "date-fns";
import { Loader2, Repeat } from "lucide-react";
import { generateUuid } from "../../core/db";
import { i18n } from "../../core/translations/translations";
import {
  Button,
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  DialogDescription,
  Input,
  Label,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Textarea,
  Tooltip,
  cn,
  TooltipContent,
  TooltipTrigger,
} from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { useAuth } from "../../auth";
import { useOptionalEnterpriseContext } from "../../companies";
import { hasMinRole, useEnvironmentContext } from "../../environments";
import { fetchEnvironmentPipelines } from "../card-api";
import type { Card } from "../card-record";
import { useTaskDetails } from "../task-context/task-details-context";
import { useEnterprise } from "./legacy-ui-state";
import { useCreateCard } from "./use-create-card";
import { TargetPicker, type CreateTarget } from "./TargetPicker";
import { DateTimePicker } from "../due-dates/DateTimePicker";
import { toServerDateTime } from "../card-times";
import type { PickerMember } from "../people/people-api";
import type { ResponsableRole } from "../people/rights";
import { RecurrenceDialog } from "../recurrence/RecurrenceDialog";
import { useSaveRecurrence } from "../recurrence/recurrence-api";
import { ruleOf } from "../recurrence/recurrence-form";
import { describeRecurrence, infoFromForm, type RecurrenceForm } from "../recurrence/recurrence-rule";
import { ResponsiblesPicker } from "./ResponsiblesPicker";
import { createPrivateTask } from "./private-task";
import { cardStore } from "../page-cards";
import { cardRefOf } from "../card-write";
import { contentCardId, mentionedPeople } from "../description/use-card-content-mutation";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

interface PlaceColumn {
  id: number;
  name: string;
  color?: string | null;
}

interface PlaceEnvironment {
  id: number;
  uuid: string;
  name: string;
  pipelines: PlaceColumn[];
}

function parsePlaces(list: unknown[]): PlaceEnvironment[] {
  return list.flatMap((raw) => {
    const e = raw as { id?: unknown; uuid?: unknown; name?: unknown; pipelines?: unknown; user_permission?: { role_environment?: unknown } | null };
    if (typeof e.id !== "number" || typeof e.uuid !== "string") return [];
    if (e.user_permission && !hasMinRole(e.user_permission.role_environment, "edit")) return [];
    const pipelines = (Array.isArray(e.pipelines) ? e.pipelines : []).flatMap((p) => {
      const c = p as { id?: unknown; name?: unknown; color?: unknown };
      return typeof c.id === "number" ? [{ id: c.id, name: String(c.name ?? ""), color: typeof c.color === "string" ? c.color : null }] : [];
    });
    return [{ id: e.id, uuid: e.uuid, name: String(e.name ?? ""), pipelines }];
  });
}


function dueLabel(date: Date | null): string {
  if (!date) return t("without_due_date", "Sem prazo");
  const day = i18n.language?.startsWith("pt") ? format(date, "dd/MM/yyyy") : format(date, "MMM d, yyyy");
  return date.getHours() === 0 && date.getMinutes() === 0 ? day : `${day} ${format(date, "HH:mm")}`;
}

export interface CreatedTask {
  cardId: number | null;
  environmentId: number | null;
  pipelineId: number | null;
  deleteNote: boolean;
}

/** The new card's service id in the create answer, wherever the answer puts it; null when it has none yet. */
function createdCardId(answer: unknown): number | null {
  const root = (answer ?? {}) as { card?: { id?: unknown; card_id?: unknown; card?: { id?: unknown } }; card_id?: unknown };
  const id = root.card?.card?.id ?? root.card?.card_id ?? root.card_id ?? root.card?.id;
  return typeof id === "number" ? id : null;
}

export interface CreateTaskModalProps {
  isOpen: boolean;
  onClose: () => void;
  /** "calendarEnvironment" (the environment calendar): the current environment, a new item or a subtask of one of its tasks. */
  mode?: "default" | "calendarEnvironment";
  /** Opens the recurrence step once when the dialog opens. */
  autoOpenRecurrence?: boolean;
  lockedDate?: Date | null;
  onCreated?: (created: CreatedTask) => void;
  initialTitle?: string;
  initialDescription?: string;
  /** A rich-text body (JSON) the new card takes as its description once it exists: a note's. */
  initialContent?: string;
  /** Made from a note: offers "Criar tarefa e apagar a nota" beside "Criar tarefa". */
  noteActions?: boolean;
  /** The new card's phone (a WhatsApp contact's), saved once the card exists. */
  linkPhone?: string;
  /** The environment the dialog starts in, wherever it opens (a WhatsApp contact's). */
  initialEnvironmentId?: number | null;
  onOptimisticCreate?: (draft: { title: string; date: Date | null }) => unknown;
  onOptimisticSettle?: (token: unknown) => void;
}

type Pressed = "create" | "open" | "note" | null;

/** Clicks outside and Escape stay with the recurrence dialog this long after it closes. */
const RECURRENCE_GUARD_MS = 350;

/** The environment a task's first placement lies in. */
function placementEnvironment(card: Card): number | null {
  const placement = (card.card_pivots?.[0] ?? {}) as { environment_id?: unknown; environment?: { id?: unknown } };
  const id = placement.environment_id ?? placement.environment?.id;
  return typeof id === "number" ? id : null;
}

export function CreateTaskModal({
  isOpen,
  onClose,
  mode = "default",
  autoOpenRecurrence = false,
  lockedDate,
  onCreated,
  initialTitle,
  initialDescription,
  initialContent,
  linkPhone,
  initialEnvironmentId = null,
  noteActions = false,
  onOptimisticCreate,
  onOptimisticSettle,
}: CreateTaskModalProps) {
  const { pathname } = useLocation();
  const { user } = useAuth();
  const client = useQueryClient();
  const { environment: current } = useEnvironmentContext();
  const { openTask } = useTaskDetails();
  const { state, dispatch } = useEnterprise();
  const createCard = useCreateCard();
  const calendarMode = mode === "calendarEnvironment";
  const insideEnvironment = calendarMode || pathname.includes("/e/");
  const saveRecurrence = useSaveRecurrence();

  const [title, setTitle] = useState("");
  const [description, setDescription] = useState("");
  const [descriptionOpen, setDescriptionOpen] = useState(false);
  const [due, setDue] = useState<Date | null>(null);
  const [environmentId, setEnvironmentId] = useState<number | null>(null);
  const [parentTask, setParentTask] = useState<Card | null>(null);
  const companyId = useOptionalEnterpriseContext()?.enterprise?.id ?? null;
  const [columnId, setColumnId] = useState<number | null>(null);
  const [pressed, setPressed] = useState<Pressed>(null);
  const [responsibles, setResponsibles] = useState<PickerMember[]>([]);
  const [rule, setRule] = useState<RecurrenceForm | null>(null);
  const [recurrenceOpen, setRecurrenceOpen] = useState(false);
  const recurrenceClosedAt = useRef(0);
  const [asSubtask, setAsSubtask] = useState(false);
  const [privateTask, setPrivateTask] = useState(false);
  const [privateRole, setPrivateRole] = useState<ResponsableRole | null>(null);

  const places = useQuery({
    queryKey: ["environments-by-permission", "edit_content"],
    queryFn: async () => parsePlaces(await fetchEnvironmentPipelines()),
    // read ahead inside a company, so the dialog also works once the network is gone
    enabled: pathname.startsWith("/c/"),
    staleTime: 60_000,
  });
  const list = useMemo(() => places.data ?? [], [places.data]);
  const chosen = list.find((e) => e.id === environmentId) ?? null;

  // The dialog starts from what its caller hands it, inside an environment aimed at that environment.
  useEffect(() => {
    if (!isOpen) return;
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setTitle(initialTitle ?? "");
    setDescription(initialDescription ?? "");
    setDescriptionOpen(Boolean(initialDescription));
    setDue(lockedDate ?? null);
    setPressed(null);
    setEnvironmentId(initialEnvironmentId ?? (insideEnvironment && current ? current.id : null));
    setParentTask(null);
    setColumnId(null);
    setResponsibles([]);
    setRule(null);
    setAsSubtask(false);
    // off environments a task is private until a place is chosen
    setPrivateTask(!insideEnvironment && initialEnvironmentId === null);
    setPrivateRole(null);
    setRecurrenceOpen(autoOpenRecurrence);
  }, [isOpen, initialTitle, initialDescription, lockedDate, insideEnvironment, current, autoOpenRecurrence, initialEnvironmentId]);

  // A column stays chosen while its environment lists it; else the first column is taken.
  useEffect(() => {
    if (!chosen) return;
    if (columnId !== null && chosen.pipelines.some((p) => p.id === columnId)) return;
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setColumnId(chosen.pipelines[0]?.id ?? null);
  }, [chosen, columnId]);

  const busy = state.loadingButton;
  const subtask = parentTask !== null || (calendarMode && asSubtask);
  const ready = title.trim() !== "" && (privateTask || (subtask ? parentTask !== null : environmentId !== null && columnId !== null));
  const peopleEnvironment = parentTask ? (placementEnvironment(parentTask) ?? current?.id ?? null) : environmentId;
  const recurrenceUsable = privateTask || (environmentId !== null && columnId !== null);
  const ruleSummary = rule ? describeRecurrence(infoFromForm(rule), (key, fallback, values) => i18n.t(key, { defaultValue: fallback, ...values })) : "";

  const reset = () => {
    setTitle("");
    setDescription("");
    setDescriptionOpen(false);
    setDue(null);
    setEnvironmentId(null);
    setParentTask(null);
    setColumnId(null);
    setPressed(null);
    setResponsibles([]);
    setRule(null);
    setAsSubtask(false);
    setPrivateTask(false);
    setPrivateRole(null);
    onClose();
  };

  /** The rule chosen in the dialog, saved on the new card; its failure leaves the card as it is. */
  const saveRule = (cardId: number | null, environment: number | null, pipeline: number | null) => {
    if (!rule || cardId === null) return;
    saveRecurrence.mutate(ruleOf(rule, { cardType: "card", id: cardId, environmentId: environment, pipelineId: pipeline }), {
      onError: () => toast.error(t("recurrence_save_error", "Não foi possível salvar a recorrência.")),
    });
  };

  // while the recurrence dialog is open, and a moment after, a click outside or Escape belongs to it
  const guarded = () => recurrenceOpen || Date.now() - recurrenceClosedAt.current < RECURRENCE_GUARD_MS;

  // which note button was pressed: the caller deletes the note once the task exists
  const deleteNote = useRef(false);
  /** The note's body goes into the new card behind its create, on the card's own queue. */
  const sendInitialContent = (card: string | number | null) => {
    if (!initialContent || card === null) return;
    void cardStore.cardQueue
      .cardFieldViaQueue({ op: "editor-content", cardId: contentCardId(card), content: initialContent, mentions: mentionedPeople(initialContent) })
      .catch(() => undefined);
  };

  // Saving the phone ties the WhatsApp contact of that phone to the new card;
  // the caller hears of the card once that is done, so what it reloads shows the tie.
  const sendLinkPhone = (cardUuid: string, then: () => void) => {
    if (!linkPhone) return then();
    void cardStore.writes
      .edit(cardRefOf(cardUuid), { phone: linkPhone })
      .then((write) => write.answer)
      .catch(() => undefined)
      .then(then);
  };

  const submit = async (andOpen: boolean, andDeleteNote = false) => {
    if (busy) return;
    deleteNote.current = andDeleteNote;
    const name = title.trim();
    if (!name) return;
    if (privateTask) {
      await submitPrivate(name, andOpen);
      return;
    }
    if (subtask) {
      if (!parentTask) {
        toast.warning(t("select_a_task", "Selecione uma tarefa"));
        return;
      }
      await submitSubtask(name, parentTask);
      return;
    }
    if (environmentId === null || !chosen) {
      toast.warning(t("select_an_environment", "Selecione um ambiente"));
      return;
    }
    const column = chosen.pipelines.find((p) => p.id === columnId);
    if (!column) {
      toast.warning(t("select_a_pipeline", "Selecione uma pipeline"));
      return;
    }
    setPressed(andOpen ? "open" : deleteNote.current ? "note" : "create");
    dispatch({ type: "SET_LOADING_BUTTON", payload: true });
    const token = onOptimisticCreate?.({ title: name, date: due });
    const uuid = generateUuid();
    const dueDate = due ? toServerDateTime(due) : null;
    const settle = () => {
      onOptimisticSettle?.(token);
      dispatch({ type: "SET_LOADING_BUTTON", payload: false });
    };

    const created = createCard
      .mutateAsync({
        nameTask: name,
        descriptionTask: description,
        user_id: user?.id ?? null,
        pipeline_id_selected: column.id,
        environment_id: chosen.id,
        top: true,
        responsables: responsibles.map((m) => m.id),
        due_date: dueDate,
        cardUuid: uuid,
        environmentName: chosen.name,
        pipelineMeta: { name: column.name, color: column.color ?? null },
      })
      .then((answer) => {
        toast.success(t("task_created_successfully", "Tarefa criada com sucesso!"));
        for (const key of ["calendar", "allCards", "cards-per-day", "environment-board", "inbox"]) void client.invalidateQueries({ queryKey: [key] });
        const cardId = createdCardId(answer);
        sendInitialContent(uuid);
        const done = { cardId, environmentId: chosen.id, pipelineId: column.id, deleteNote: deleteNote.current };
        sendLinkPhone(uuid, () => onCreated?.(done));
        saveRule(cardId, chosen.id, column.id);
        return true;
      })
      .catch(() => {
        toast.error(t("error_creating_task", "Erro ao criar tarefa"));
        return false;
      });

    // Offline the outbox keeps the create until the network is back: the card is
    // already on the board and in its details, so the dialog does not wait for it.
    if (!navigator.onLine) {
      settle();
      reset();
      if (andOpen) openTask(uuid, name);
      void created;
      return;
    }
    const ok = await created;
    settle();
    reset();
    if (ok && andOpen) openTask(uuid, name);
  };

  const submitPrivate = async (name: string, andOpen: boolean) => {
    setPressed(andOpen ? "open" : deleteNote.current ? "note" : "create");
    dispatch({ type: "SET_LOADING_BUTTON", payload: true });
    const token = onOptimisticCreate?.({ title: name, date: due });
    const person = responsibles[0] && privateRole ? { id: responsibles[0].id, role: privateRole } : null;
    try {
      const created = await createPrivateTask({ title: name, description, date: due, enterpriseId: companyId ?? 0, userId: user?.id ?? 0, person });
      toast.success(t("task_created_successfully", "Tarefa criada com sucesso!"));
      for (const key of ["calendar", "allCards", "inbox"]) void client.invalidateQueries({ queryKey: [key] });
      void client.invalidateQueries({ queryKey: ["cardDataV2", created.uuid] });
      saveRule(created.id, null, null);
      sendInitialContent(created.uuid);
      onCreated?.({ cardId: created.id, environmentId: null, pipelineId: null, deleteNote: deleteNote.current });
      reset();
      if (andOpen) openTask(created.uuid, name);
    } catch {
      toast.error(t("unable_to_create_a_card", "Não foi possível criar um card"));
    } finally {
      onOptimisticSettle?.(token);
      dispatch({ type: "SET_LOADING_BUTTON", payload: false });
    }
  };

  const submitSubtask = async (name: string, parent: Card) => {
    setPressed("create");
    dispatch({ type: "SET_LOADING_BUTTON", payload: true });
    const token = onOptimisticCreate?.({ title: name, date: due });
    const environment = placementEnvironment(parent) ?? current?.id ?? null;
    const created = createCard
      .mutateAsync({
        nameTask: name,
        descriptionTask: description,
        user_id: user?.id ?? null,
        environment_id: environment,
        parent_card_id: parent.id ?? null,
        top: true,
        responsables: responsibles.map((m) => m.id),
        due_date: due ? toServerDateTime(due) : null,
      })
      .then((answer) => {
        toast.success(t("task_created_successfully", "Tarefa criada com sucesso!"));
        for (const key of ["calendar", "allCards", "cards-per-day", "environment-board", "inbox"]) void client.invalidateQueries({ queryKey: [key] });
        if (parent.id !== undefined) void client.invalidateQueries({ queryKey: ["subtask", parent.id] });
        const cardId = createdCardId(answer);
        sendInitialContent(cardId);
        onCreated?.({ cardId, environmentId: typeof environment === "number" ? environment : null, pipelineId: null, deleteNote: deleteNote.current });
      })
      .catch(() => {
        toast.error(t("error_creating_task", "Erro ao criar tarefa"));
      });
    // offline the outbox sends it later; the dialog does not wait for that
    if (navigator.onLine) await created;
    onOptimisticSettle?.(token);
    dispatch({ type: "SET_LOADING_BUTTON", payload: false });
    reset();
  };

  const chooseTarget = (target: CreateTarget) => {
    setPrivateTask(target.kind === "private");
    setPrivateRole(null);
    if (target.kind === "private") {
      setParentTask(null);
      setEnvironmentId(null);
    } else if (target.kind === "task") {
      setParentTask(target.card);
      setEnvironmentId(null);
    } else {
      setParentTask(null);
      setEnvironmentId(target.id);
    }
    setColumnId(null);
    setResponsibles([]);
  };

  const spinner = (which: Pressed) =>
    busy && pressed === which ? (
      <>
        <Loader2 className="size-4 animate-spin" />
        {t("saving_text", "Salvando...")}
      </>
    ) : null;

  return (
    <Dialog open={isOpen} onOpenChange={(open) => !open && !busy && reset()}>
      <DialogContent
        className="sm:max-w-xl"
        data-slot="create-task-dialog"
        onInteractOutside={(event) => guarded() && event.preventDefault()}
        onEscapeKeyDown={(event) => guarded() && event.preventDefault()}
      >
        <DialogHeader>
          <DialogTitle>{t("create_new_task", "Criar nova tarefa")}</DialogTitle>
          <DialogDescription className="sr-only">{t("create_new_task", "Criar nova tarefa")}</DialogDescription>
        </DialogHeader>
        <form
          className="flex flex-col gap-4"
          onSubmit={(e) => {
            e.preventDefault();
            // a form of a dialog opened from this one (the responsible's role) submits through here too
            if (e.target !== e.currentTarget) return;
            void submit(false);
          }}
        >
          {insideEnvironment && current ? (
            <div className="flex flex-col gap-3">
              {calendarMode && (
                <div role="radiogroup" className="inline-flex self-start rounded-full border p-0.5 text-sm" data-slot="create-task-kind">
                  {([false, true] as const).map((sub) => (
                    <button
                      key={String(sub)}
                      type="button"
                      role="radio"
                      aria-checked={asSubtask === sub}
                      className={cn("rounded-full px-3 py-1", asSubtask === sub ? "bg-primary text-primary-foreground" : "text-muted-foreground")}
                      onClick={() => {
                        setAsSubtask(sub);
                        setParentTask(null);
                        setResponsibles([]);
                      }}
                    >
                      {sub ? t("create_task_target_subtask", "Subtarefa") : t("create_task_target_new_task", "Novo item")}
                    </button>
                  ))}
                </div>
              )}
              <div className="grid grid-cols-2 gap-3">
                <div className="flex flex-col gap-1.5">
                  <Label>{t("create_task_locked_environment", "Ambiente")}</Label>
                  <div className="flex h-9 items-center rounded-md border bg-muted px-3 text-sm" data-slot="locked-environment">
                    {current.name}
                  </div>
                </div>
                {calendarMode && asSubtask ? (
                  <div className="flex flex-col gap-1.5">
                    <Label>{t("tasks_text", "Tarefas")}</Label>
                    <TargetPicker
                      companyId={companyId}
                      environments={[]}
                      tasksOnly
                      taskFilter={(card) => [null, current.id].includes(placementEnvironment(card))}
                      value={parentTask ? { kind: "task", card: parentTask } : null}
                      onChange={(target) => target.kind === "task" && setParentTask(target.card)}
                    />
                  </div>
                ) : (
                  <div className="flex flex-col gap-1.5">
                    <Label htmlFor="create-task-column">{t("pipeline_word", "Pipeline")}</Label>
                    <ColumnPicker id="create-task-column" columns={chosen?.pipelines ?? []} value={columnId} onChange={setColumnId} />
                  </div>
                )}
              </div>
            </div>
          ) : (
            <div className="grid grid-cols-2 gap-3">
              <TargetPicker
                companyId={companyId}
                environments={list}
                value={privateTask ? { kind: "private" } : parentTask ? { kind: "task", card: parentTask } : environmentId !== null ? { kind: "environment", id: environmentId } : null}
                onChange={chooseTarget}
              />
              {chosen && <ColumnPicker id="create-task-column" columns={chosen.pipelines} value={columnId} onChange={setColumnId} placeholder={t("create_task_select_pipeline", "Selecionar pipeline")} />}
            </div>
          )}

          <Input autoFocus aria-label={t("task_name", "Nome da tarefa")} placeholder={t("task_name", "Nome da tarefa")} value={title} onChange={(e) => setTitle(e.target.value)} maxLength={255} />

          {descriptionOpen ? (
            <Textarea
              aria-label={t("add_description", "Adicionar descrição")}
              placeholder={t("add_description_placeholder", "Adicionar descrição...")}
              className="h-[165px] resize-none"
              value={description}
              onChange={(e) => setDescription(e.target.value)}
            />
          ) : (
            <button type="button" className="self-start text-sm text-muted-foreground hover:text-foreground" onClick={() => setDescriptionOpen(true)}>
              {t("add_description", "Adicionar descrição")}
            </button>
          )}

          <div className="flex items-center gap-2">
            <Popover>
              <PopoverTrigger asChild>
                <Button type="button" variant="outline" className="w-[130px] rounded-full" data-slot="due-date-button">
                  <span className="truncate">{dueLabel(due)}</span>
                </Button>
              </PopoverTrigger>
              <PopoverContent side="top" align="start" className="w-auto p-0">
                <DateTimePicker value={due} onChange={setDue} {...(lockedDate ? {} : { onClear: () => setDue(null) })} />
              </PopoverContent>
            </Popover>
            {due && !lockedDate && (
              <Button type="button" variant="ghost" size="sm" onClick={() => setDue(null)}>
                {t("remove_date", "Remover data")}
              </Button>
            )}
            {!subtask && (
              <Tooltip>
                <TooltipTrigger asChild>
                  {/* a disabled button takes no pointer: the span carries the tooltip */}
                  <span>
                    <Button
                      type="button"
                      variant={rule ? "secondary" : "outline"}
                      size="icon"
                      className="rounded-full"
                      disabled={!recurrenceUsable}
                      aria-label={t("recurrence_label", "Recorrência")}
                      data-slot="create-task-recurrence"
                      onClick={() => setRecurrenceOpen(true)}
                    >
                      <Repeat className="size-4" />
                    </Button>
                  </span>
                </TooltipTrigger>
                <TooltipContent>
                  {!recurrenceUsable ? t("recurrence_needs_environment", "Selecione um ambiente e pipeline para tornar recorrente.") : ruleSummary || t("recurrence_label", "Recorrência")}
                </TooltipContent>
              </Tooltip>
            )}
            <ResponsiblesPicker
              isPrivate={privateTask}
              environmentId={peopleEnvironment}
              companyId={companyId}
              value={responsibles}
              onChange={(next, role) => {
                setResponsibles(next);
                setPrivateRole(role ?? null);
              }}
              disabled={!privateTask && peopleEnvironment === null}
            />
          </div>

          <DialogFooter>
            {subtask ? (
              <Button type="submit" disabled={busy || !ready}>
                {spinner("create") ?? t("create_task_add_subtask", "Adicionar Subtarefa")}
              </Button>
            ) : (
              <>
                {noteActions ? (
                  <>
                    <Button type="button" variant="outline" disabled={busy || !ready} onClick={() => void submit(false, true)}>
                      {spinner("note") ?? t("create_task_and_delete_note", "Criar tarefa e apagar a nota")}
                    </Button>
                    <Button type="submit" disabled={busy || !ready}>
                      {spinner("create") ?? t("create_task_note", "Criar tarefa")}
                    </Button>
                  </>
                ) : (
                  <>
                    <Button type="submit" variant="outline" disabled={busy || !ready}>
                      {spinner("create") ?? t("create_task_only", "Criar")}
                    </Button>
                    <Button type="button" disabled={busy || !ready} onClick={() => void submit(true)}>
                      {spinner("open") ?? t("create_task_and_open", "Criar e abrir")}
                    </Button>
                  </>
                )}
              </>
            )}
          </DialogFooter>
        </form>
        <RecurrenceDialog
          open={recurrenceOpen && recurrenceUsable}
          onOpenChange={(open) => {
            setRecurrenceOpen(open);
            if (!open) recurrenceClosedAt.current = Date.now();
          }}
          environmentId={environmentId}
          pipelineId={columnId}
          requireEnvironment={!privateTask}
          draft
          draftValue={rule}
          onDraftSubmit={setRule}
        />
      </DialogContent>
    </Dialog>
  );
}

function ColumnPicker({ id, columns, value, onChange, placeholder }: { id: string; columns: PlaceColumn[]; value: number | null; onChange: (id: number) => void; placeholder?: string }) {
  return (
    <Select value={value === null ? "" : String(value)} onValueChange={(v) => onChange(Number(v))}>
      <SelectTrigger id={id} aria-label={placeholder ?? t("pipeline_word", "Pipeline")}>
        <SelectValue placeholder={placeholder ?? t("create_task_select_pipeline", "Selecionar pipeline")} />
      </SelectTrigger>
      <SelectContent>
        {columns.map((c) => (
          <SelectItem key={c.id} value={String(c.id)}>
            {c.name}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}
