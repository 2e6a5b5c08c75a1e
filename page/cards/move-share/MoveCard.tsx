import { dispatchWindowEvent } from "../../core/events";
import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useQueryClient } from "@tanstack/react-query";
import { Check, ChevronDown, ChevronsUpDown } from "lucide-react";
import {
  Button,
  cn,
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  Label,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Spinner,
  toast,
} from "../../core/ui";
import { Command, CommandGroup, CommandInput, CommandItem, CommandList } from "../../core/ui/command";
import { getLetterColor } from "../../core/components";
import { useEnterpriseContext } from "../../companies";
import { EnvironmentIcon, useEnvironmentContext, useEnvironmentsQuery, type Environment } from "../../environments";
import { serverIdOf } from "../card-record";
import { moveUnderTask } from "../card-api";
import { useAllCardsSearch, useEnvironmentColumns } from "./move-sources";
import { useMoveCardEnvironment, useMoveSubtaskEnvironment } from "./move-card";
import { columnChoice, matchEnvironments, placementOf, taskTargets, type ColumnOption } from "./move-targets";

type Obj = Record<string, unknown>;

const PAGE = 6;

export interface MoveCardProps {
  isOpen: boolean;
  setIsOpen: (open: boolean) => void;
  /** The card as the view holds it (its id, uuid, title, column, placements …). */
  task: Obj;
  parentCardId?: number | null;
  currentEnvironmentOnly?: boolean;
}

function ColumnMark({ column }: { column: ColumnOption }) {
  if (column.photo) return <span aria-hidden="true">{column.photo}</span>;
  const fill = column.color || getLetterColor(column.name.trim().charAt(0));
  return <span aria-hidden="true" className="inline-block size-2.5 shrink-0 rounded-full" style={{ backgroundColor: fill }} />;
}

/** "Mover tarefa": to a column of an environment, or under another task. */
export function MoveCard({ isOpen, setIsOpen, task, parentCardId = null, currentEnvironmentOnly = false }: MoveCardProps) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const { environment: current } = useEnvironmentContext();
  const { data: environments } = useEnvironmentsQuery(enterprise?.id, { enabled: isOpen && !currentEnvironmentOnly });
  const moveCard = useMoveCardEnvironment();
  const moveSubtask = useMoveSubtaskEnvironment();

  const placement = placementOf(task);
  const cardEnvironmentId = placement.environmentId ?? current?.id ?? null;
  const fixedEnvironment = currentEnvironmentOnly ? (environments?.find((e) => e.id === cardEnvironmentId) ?? current) : null;

  const [search, setSearch] = useState("");
  const [shown, setShown] = useState(PAGE);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [chosenEnvironment, setChosenEnvironment] = useState<Environment | null>(null);
  const [chosenTask, setChosenTask] = useState<Obj | null>(null);
  const [chosenColumn, setChosenColumn] = useState<number | null>(null);
  const [moving, setMoving] = useState(false);
  const destination = fixedEnvironment ?? chosenEnvironment;
  const columnsQuery = useEnvironmentColumns(isOpen ? (destination?.id ?? null) : null);
  const columns = useMemo(() => columnsQuery.data ?? [], [columnsQuery.data]);
  const column = columnChoice(columns, chosenColumn, placement.pipelineId);
  const tasks = useAllCardsSearch(enterprise?.id, search, isOpen && !currentEnvironmentOnly && pickerOpen);
  const cardId = task.id as number | string;
  const taskEntries = useMemo(() => taskTargets((tasks.data?.pages ?? []).flatMap((p) => p.data as Obj[]), cardId), [tasks.data, cardId]);

  // Opening asks for a fresh list of environments.
  useEffect(() => {
    if (isOpen && enterprise) void client.invalidateQueries({ queryKey: ["environments", enterprise.id] });
  }, [isOpen, enterprise, client]);

  const reset = () => {
    setSearch("");
    setShown(PAGE);
    setChosenEnvironment(null);
    setChosenTask(null);
    setChosenColumn(null);
  };
  const close = () => {
    setIsOpen(false);
    reset();
  };

  const matching = matchEnvironments(environments ?? [], search);
  const loadingColumns = destination !== null && columnsQuery.isFetching && columns.length === 0;
  const canMove = !moving && !loadingColumns && ((destination !== null && column !== null) || chosenTask !== null);

  const move = async () => {
    const id = serverIdOf(task.id);
    if (id === undefined || !Number.isInteger(id)) {
      toast.error(t("wait_task_created_before_move", "Aguarde a tarefa terminar de ser criada antes de movê-la."));
      return;
    }
    if (!chosenTask && (destination === null || column === null)) {
      toast.error(t("select_pipeline_or_task", "Você deve selecionar uma pipeline ou uma tarefa!"));
      return;
    }
    setMoving(true);
    try {
      if (chosenTask) {
        await moveUnderTask(id, Number(chosenTask.id));
        dispatchWindowEvent("card-deleted", { card_id: id, pipeline_id: task.pipeline_id ?? null });
        void client.invalidateQueries({ queryKey: ["pipeline-cards-by-column"] });
        void client.invalidateQueries({ queryKey: ["environment-board"], refetchType: "active" });
        void client.invalidateQueries({ queryKey: ["subtask"] });
        const oldParent = parentCardId ?? (task.parent_card_id as number | null | undefined);
        if (oldParent) void client.invalidateQueries({ queryKey: ["subtask", oldParent], refetchType: "all" });
        toast.success(t("task_move_successfully", "Tarefa movida com sucesso!"));
      } else if (destination && column !== null) {
        const parent = parentCardId ?? (task.parent_card_id as number | null | undefined) ?? null;
        const variables = {
          cardId: id,
          pipelineId: column,
          environmentId: destination.id,
          sourcePipelineId: placement.pipelineId,
          sourceEnvironmentId: cardEnvironmentId,
          // the custom fields travel with their values; the files always
          options: { copy_data: true, copy_files: true },
          parentCardId: parent,
        };
        await (parent ? moveSubtask : moveCard).mutateAsync(variables);
      }
    } catch (error) {
      // the move's own toast has told the user
      console.error("Failed to move the task:", error);
    } finally {
      setMoving(false);
      close();
    }
  };

  const chosenLabel = chosenTask
    ? String(chosenTask.title)
    : (destination?.name ?? t("select_where_you_want_to_move", "Selecione para onde você quer mover"));

  return (
    <Dialog open={isOpen} onOpenChange={(open) => (open ? setIsOpen(true) : close())}>
      <DialogContent data-slot="move-card" className="sm:max-w-md">
        <DialogHeader>
          <DialogTitle>{t("move_task", "Mover tarefa")}</DialogTitle>
        </DialogHeader>
        <div className="flex flex-col gap-2">
          <Label>{t("move_to", "Mover para")}</Label>
          <div className="flex gap-2">
            {fixedEnvironment ? (
              <div className="flex h-9 flex-1 items-center gap-2 rounded-md border px-3 text-sm">
                <EnvironmentIcon environment={fixedEnvironment} interactive={false} />
                <span className="truncate">{fixedEnvironment.name}</span>
              </div>
            ) : (
              <Popover open={pickerOpen} onOpenChange={setPickerOpen}>
                <PopoverTrigger asChild>
                  <Button type="button" variant="outline" role="combobox" aria-label={t("move_to", "Mover para")} className="min-w-0 flex-1 justify-between font-normal">
                    <span className={cn("truncate", !destination && !chosenTask && "text-muted-foreground")}>{chosenLabel}</span>
                    <ChevronsUpDown className="size-4 opacity-50" aria-hidden="true" />
                  </Button>
                </PopoverTrigger>
                <PopoverContent className="w-80 p-0">
                  <Command shouldFilter={false}>
                    <CommandInput placeholder={t("search_placeholder", "Pesquise...")} value={search} onValueChange={setSearch} />
                    <CommandList>
                      <CommandGroup heading={t("environments_text", "Ambientes")}>
                        {matching.length === 0 && <p className="px-2 py-1.5 text-sm text-muted-foreground">{t("no_environment_found", "Nenhum ambiente encontrado.")}</p>}
                        {matching.slice(0, shown).map((env) => (
                          <CommandItem
                            key={env.id}
                            value={`environment-${env.id}`}
                            onSelect={() => {
                              if (env.id !== chosenEnvironment?.id) {
                                setChosenEnvironment(env);
                                setChosenColumn(null);
                              }
                              setChosenTask(null);
                              setPickerOpen(false);
                            }}
                          >
                            <EnvironmentIcon environment={env} interactive={false} />
                            <span className="truncate">{env.name}</span>
                            {env.id === destination?.id && !chosenTask && <Check className="ml-auto size-4" aria-hidden="true" />}
                          </CommandItem>
                        ))}
                        {matching.length > shown && (
                          <CommandItem value="environments-more" onSelect={() => setShown((n) => n + PAGE)}>
                            {t("load_more", "Carregar mais")}
                          </CommandItem>
                        )}
                      </CommandGroup>
                      <CommandGroup heading={t("tasks_text", "Tarefas")}>
                        {taskEntries.map((entry) => (
                          <CommandItem
                            key={String(entry.id)}
                            value={`task-${String(entry.id)}`}
                            onSelect={() => {
                              setChosenTask(entry);
                              setChosenEnvironment(null);
                              setChosenColumn(null);
                              setPickerOpen(false);
                            }}
                          >
                            <span className="flex min-w-0 flex-col">
                              <span className="truncate">{String(entry.title)}</span>
                              <span className="truncate text-xs text-muted-foreground">{[entry.environment_name, entry.pipeline_name].filter(Boolean).join(" · ")}</span>
                            </span>
                          </CommandItem>
                        ))}
                        {tasks.hasNextPage && (
                          <CommandItem value="tasks-more" onSelect={() => void tasks.fetchNextPage()}>
                            {t("load_more", "Carregar mais")}
                          </CommandItem>
                        )}
                      </CommandGroup>
                    </CommandList>
                  </Command>
                </PopoverContent>
              </Popover>
            )}
            {destination && !chosenTask && (
              <DropdownMenu>
                <DropdownMenuTrigger asChild>
                  <Button type="button" variant="outline" aria-label={t("column_text", "Coluna")} className="w-[150px] justify-between font-normal" disabled={columns.length === 0}>
                    {loadingColumns ? (
                      <Spinner className="size-4 animate-spin" aria-hidden="true" />
                    ) : (
                      <span className="flex min-w-0 items-center gap-2 truncate">
                        {columns.find((c) => c.id === column) && <ColumnMark column={columns.find((c) => c.id === column)!} />}
                        <span className="truncate">{columns.find((c) => c.id === column)?.name ?? ""}</span>
                      </span>
                    )}
                    <ChevronDown className="size-4 opacity-50" aria-hidden="true" />
                  </Button>
                </DropdownMenuTrigger>
                <DropdownMenuContent className="w-[150px]">
                  {columns.map((c) => (
                    <DropdownMenuItem key={c.id} onSelect={() => setChosenColumn(c.id)}>
                      <ColumnMark column={c} />
                      <span className="truncate">{c.name}</span>
                    </DropdownMenuItem>
                  ))}
                </DropdownMenuContent>
              </DropdownMenu>
            )}
          </div>
          {destination && !chosenTask && !loadingColumns && columnsQuery.isSuccess && columns.length === 0 && (
            <p className="text-sm text-red-600">{t("environment_without_columns", "Ambiente sem colunas")}</p>
          )}
        </div>
        <DialogFooter>
          <Button type="button" variant="outline" onClick={close}>
            {t("cancel_text", "Cancelar")}
          </Button>
          <Button type="button" disabled={!canMove} onClick={() => void move()}>
            {moving && <Spinner className="size-4 animate-spin" aria-hidden="true" />}
            {moving ? t("moving_text", "Movendo...") : t("move_text", "Mover")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
