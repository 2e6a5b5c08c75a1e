// Where a task made off environments goes: an environment (then a column), or
// an existing task, under which it becomes a subtask.
import { useMemo, useState } from "react";
import { useInfiniteQuery } from "@tanstack/react-query";
import { ChevronDown } from "lucide-react";
import { useDebounce } from "../../core/hooks";
import { i18n } from "../../core/translations/translations";
import { Button, Popover, PopoverContent, PopoverTrigger, cn } from "../../core/ui";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../../core/ui/command";
import { fetchAllCards } from "../card-api";
import type { Card } from "../card-record";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

export interface PickableEnvironment {
  id: number;
  name: string;
}

export type CreateTarget = { kind: "private" } | { kind: "environment"; id: number } | { kind: "task"; card: Card };

/** Every page of the company's task search, without repeating a card. */
export function mergeTaskPages(pages: ReadonlyArray<{ data: Card[] }>): Card[] {
  const seen = new Set<string>();
  return pages.flatMap((p) => p.data).filter((c) => {
    const id = String(c.id);
    if (seen.has(id)) return false;
    seen.add(id);
    return true;
  });
}

export function TargetPicker({
  companyId,
  environments,
  value,
  onChange,
  tasksOnly = false,
  taskFilter,
}: {
  companyId: number | null;
  environments: PickableEnvironment[];
  value: CreateTarget | null;
  onChange: (next: CreateTarget) => void;
  /** Only tasks are offered (a subtask made from a calendar), under the placeholder "Selecionar tarefa". */
  tasksOnly?: boolean;
  taskFilter?: (card: Card) => boolean;
}) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const settled = useDebounce(search.trim(), 300);
  const tasks = useInfiniteQuery({
    queryKey: ["allCards", companyId, settled],
    queryFn: ({ pageParam }) => fetchAllCards(companyId!, settled, pageParam),
    initialPageParam: 1,
    getNextPageParam: (last) => (last.card.next_page_url ? (last.card.current_page ?? 1) + 1 : undefined),
    enabled: open && companyId !== null,
  });
  const taskList = useMemo(() => mergeTaskPages((tasks.data?.pages ?? []).map((p) => p.card)).filter((c) => taskFilter?.(c) ?? true), [tasks.data, taskFilter]);
  const placeholder = tasksOnly ? t("create_task_select_task", "Selecionar tarefa") : t("select_where_you_want_to_move", "Selecione para onde você quer mover");
  const shownEnvironments = environments.filter((e) => e.name.toLowerCase().includes(search.trim().toLowerCase()));

  const label =
    value?.kind === "private"
      ? t("private_for_you", "Privado para você")
      : value?.kind === "environment"
        ? environments.find((e) => e.id === value.id)?.name
        : value?.kind === "task"
          ? value.card.title
          : undefined;

  const choose = (next: CreateTarget) => {
    onChange(next);
    setSearch("");
    setOpen(false);
  };

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button type="button" variant="outline" role="combobox" aria-expanded={open} aria-label={placeholder} className="w-full justify-between rounded-md">
          <span className={cn("truncate", !label && "text-muted-foreground")}>{label || placeholder}</span>
          <ChevronDown className="size-4 opacity-60" />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="w-80 p-0" align="start">
        <Command shouldFilter={false}>
          <CommandInput placeholder={t("search_it", "Pesquise...")} value={search} onValueChange={setSearch} />
          <CommandList className="max-h-72">
            {!tasksOnly && (
              <CommandGroup heading={t("private_text", "Privado")}>
                <CommandItem value="private" onSelect={() => choose({ kind: "private" })}>
                  {t("private_for_you", "Privado para você")}
                </CommandItem>
              </CommandGroup>
            )}
            {!tasksOnly && (
              <CommandGroup heading={t("environment_text", "Ambientes")}>
                {shownEnvironments.length === 0 ? (
                  <CommandEmpty className="px-2 py-1.5 text-sm text-muted-foreground">{t("no_environment_found", "Nenhum ambiente encontrado.")}</CommandEmpty>
                ) : (
                  shownEnvironments.map((e) => (
                    <CommandItem key={`e-${e.id}`} value={`e-${e.id}`} onSelect={() => choose({ kind: "environment", id: e.id })}>
                      {e.name}
                    </CommandItem>
                  ))
                )}
              </CommandGroup>
            )}
            <CommandGroup heading={t("tasks_text", "Tarefas")}>
              {taskList.map((card) => (
                <CommandItem key={`t-${card.id}`} value={`t-${card.id}`} onSelect={() => choose({ kind: "task", card })}>
                  <span className="truncate">{card.title}</span>
                </CommandItem>
              ))}
              {tasks.hasNextPage && (
                <CommandItem value="more" onSelect={() => void tasks.fetchNextPage()} className="justify-center text-muted-foreground">
                  {t("load_more", "Carregar mais")}
                </CommandItem>
              )}
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
