// The subtasks tab of task details: the card's subtasks on two screens
// (open and done) with search, sorting, paging, progress, inline creation,
// deletion, status changes and drag-and-drop order.
import { memo, useCallback, useContext, useEffect, useMemo, useRef, useState } from "react";
import { OfflineState } from "../../core/components";
import { useSearchParams } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { closestCenter, DndContext, KeyboardSensor, PointerSensor, TouchSensor, useSensor, useSensors, type DragEndEvent, type DragOverEvent } from "@dnd-kit/core";
import { arrayMove, SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { CSS as DndCss } from "@dnd-kit/utilities";
import { ArrowDownUp, Calendar, Flag, ListTodo, Loader2, Plus, Users } from "lucide-react";
import { useAuth } from "../../auth";
import { AnimatedEmpty, Corfirm } from "../../core/components";
import { useTranslation } from "../../core/translations";
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, cn, toast } from "../../core/ui";
import { ENVIRONMENT_ROLES, useEnvironmentPermission } from "../../environments";
import { fetchSubtaskAmount } from "../card-api";
import { serverIdOf } from "../card-record";
import { TaskDetailsContext } from "../task-context/task-details-context";
import { useChildCounters } from "./child-counters";
import { rowKeyOf, shownRows, typingChildTitle, type ChildRow, type ChildScreen } from "../child-rows";
import { decideDrop, mayHover } from "./drop-rules";
import { ChildListToolbar } from "./ChildListToolbar";
import { SearchToggle } from "./SearchToggle";
import { SubtaskItem, subtaskGrid } from "./SubtaskItem";
import { SubtaskFieldChooser, SubtaskFieldHeader } from "./subtask-field-slots";
import { useSubtaskOperations } from "./subtask-operations";
import { DEFAULT_SORT, subtaskKey, useSubtaskPages, type SubtaskSort } from "./subtask-queries";

const RECENT_MS = 30_000;

export interface InfinityTaskComponentProps {
  card_id: string;
  parentDueDate: string | null;
  listInputs?: unknown[];
  default_environment: number;
  isPrivate: boolean;
  enabled: boolean;
  onOpenTask: (uuid: string, title: string) => void;
  canEditContent?: boolean;
  onPendingChange?: (pending: number) => void;
}

const SORT_OPTIONS: Array<{ key: string; label: [string, string]; sort: SubtaskSort; suffix?: [string, string] }> = [
  { key: "custom", label: ["custom_order", "Ordem personalizada"], sort: { field: "sort_card", order: "asc" } },
  { key: "recent", label: ["recent_dates", "Datas recentes"], sort: { field: "created_at", order: "desc" } },
  { key: "older", label: ["older_dates", "Datas antigas"], sort: { field: "created_at", order: "asc" } },
  { key: "done-recent", label: ["date_conclusion", "Data de conclusão"], suffix: ["recent_dates", "Datas recentes"], sort: { field: "date_conclusion", order: "desc" } },
  { key: "done-older", label: ["date_conclusion", "Data de conclusão"], suffix: ["older_dates", "Datas antigas"], sort: { field: "date_conclusion", order: "asc" } },
];

function SortableRow({ id, children }: { id: string; children: (handle: Record<string, unknown>) => React.ReactNode }) {
  const { setNodeRef, attributes, listeners, transform, transition, isDragging } = useSortable({ id });
  return (
    <div ref={setNodeRef} style={{ transform: DndCss.Transform.toString(transform ? { ...transform, x: 0 } : null), transition }} className={cn(isDragging && "relative z-10 opacity-70")}>
      {children({ ...attributes, ...listeners })}
    </div>
  );
}

function InfinityTaskComponentInner({ card_id, parentDueDate, default_environment, isPrivate, enabled, onOpenTask, canEditContent, onPendingChange }: InfinityTaskComponentProps) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const details = useContext(TaskDetailsContext);
  const { hasMinPermission } = useEnvironmentPermission();
  const client = useQueryClient();
  const parentId = Number(card_id);
  const canEdit = !details?.isReadOnly && (canEditContent ?? hasMinPermission(ENVIRONMENT_ROLES.EDIT_CONTENT));
  const fieldsEnvironment = serverIdOf(default_environment) ?? 0;

  const [screen, setScreen] = useState<ChildScreen>("pending");
  const [search, setSearch] = useState("");
  const [sort, setSort] = useState<SubtaskSort>(DEFAULT_SORT);
  const [deleting, setDeleting] = useState<{ row: ChildRow; title: string } | null>(null);
  const [recent, setRecent] = useState<ReadonlySet<string>>(new Set());
  const [highlight, setHighlight] = useState<string | null>(null);
  const createAfterSwitch = useRef<"top" | "bottom" | null>(null);
  const userSwitched = useRef(false);

  const amount = useCallback((id: number) => fetchSubtaskAmount(id), []);
  const { counters, adjust } = useChildCounters(parentId, amount);
  useEffect(() => onPendingChange?.(counters.pending), [counters.pending, onPendingChange]);

  const listKey = useMemo(() => subtaskKey.list(parentId, screen, search, sort), [parentId, screen, search, sort]);
  const query = useSubtaskPages(parentId, screen, search, sort, enabled && Number.isFinite(parentId));
  const rows = useMemo(() => shownRows(query.data, screen), [query.data, screen]);

  const onCreated = useCallback(
    (id: number) => {
      const key = String(id);
      setRecent((now) => new Set(now).add(key));
      setTimeout(() => {
        setRecent((now) => {
          const next = new Set(now);
          next.delete(key);
          return next;
        });
        void client.invalidateQueries({ queryKey: subtaskKey.parent(parentId), refetchType: typingChildTitle() ? "inactive" : "active" });
      }, RECENT_MS);
    },
    [client, parentId],
  );
  const isRecentlyCreated = useCallback((id: unknown) => recent.has(String(id)), [recent]);

  const ops = useSubtaskOperations({
    parentId,
    listKey,
    screen,
    environmentId: serverIdOf(default_environment) ?? null,
    userId: serverIdOf((user as { id?: unknown } | null)?.id) ?? null,
    adjustCounters: adjust,
    onCreated,
    isRecentlyCreated,
  });

  const create = (where: "top" | "bottom") => {
    if (!canEdit) return;
    if (screen === "finish") {
      createAfterSwitch.current = where;
      setScreen("pending");
      setSort(DEFAULT_SORT);
      return;
    }
    void ops.create(where);
  };
  useEffect(() => {
    if (screen !== "pending" || !createAfterSwitch.current) return;
    const where = createAfterSwitch.current;
    createAfterSwitch.current = null;
    void ops.create(where);
  }, [screen, ops]);

  const switchScreen = (next: ChildScreen) => {
    userSwitched.current = true;
    setScreen(next);
    setSort(DEFAULT_SORT);
  };

  // ---- order on screen --------------------------------------------------------------
  const [order, setOrder] = useState<string[]>([]);
  const [reordering, setReordering] = useState(false);
  const dragging = useRef<string[] | null>(null);
  const rowKeys = useMemo(() => rows.map(rowKeyOf), [rows]);
  useEffect(() => {
    if (dragging.current || reordering) return;
    setOrder(rowKeys);
  }, [rowKeys, reordering]);
  const byKey = useMemo(() => new Map(rows.map((r) => [rowKeyOf(r), r])), [rows]);
  const nonPrioritySort = sort.order !== null && sort.field !== "priority";
  const ordered = useMemo(() => {
    if (nonPrioritySort) return rows;
    const local = order.filter((k) => byKey.has(k));
    return local.length === rows.length ? local.map((k) => byKey.get(k)!) : rows;
  }, [nonPrioritySort, order, byKey, rows]);

  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 8 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 250, tolerance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const onDragStart = () => {
    dragging.current = order;
  };
  const onDragOver = ({ active, over }: DragOverEvent) => {
    if (!over || active.id === over.id) return;
    if (!mayHover(sort, byKey.get(String(active.id))?.priority, byKey.get(String(over.id))?.priority)) return;
    setOrder((now) => arrayMove(now, now.indexOf(String(active.id)), now.indexOf(String(over.id))));
  };
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const before = dragging.current ?? order;
    dragging.current = null;
    const moved = String(active.id);
    if (!over) return setOrder(before);
    const decision = decideDrop({ sort, canEdit, before, after: order, moved, priorityOf: (k) => byKey.get(k)?.priority });
    if (decision.kind === "sorted") {
      toast.info("A ordenação está ativa", { description: "Remova a ordenação para reordenar livremente." });
      return setOrder(before);
    }
    if (decision.kind === "priority-group") {
      toast.warning("Movimento bloqueado", { description: "Mantenha no mesmo grupo de prioridade." });
      return setOrder(before);
    }
    if (decision.kind === "unchanged") return;
    setReordering(true);
    void ops
      .reorder(byKey.get(moved)!, decision.index, decision.previous ? byKey.get(decision.previous) : undefined, decision.next ? byKey.get(decision.next) : undefined)
      .then((ok) => !ok && setOrder(before))
      .finally(() => setReordering(false));
  };

  // ---- paging -----------------------------------------------------------------------
  const sentinel = useRef<HTMLDivElement>(null);
  const { hasNextPage, isFetchingNextPage, fetchNextPage } = query;
  useEffect(() => {
    const node = sentinel.current;
    if (!node || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting) && hasNextPage && !isFetchingNextPage && !reordering) void fetchNextPage();
      },
      { rootMargin: "200px" },
    );
    observer.observe(node);
    return () => observer.disconnect();
  }, [hasNextPage, isFetchingNextPage, fetchNextPage, reordering]);

  // ---- a link to one subtask --------------------------------------------------------
  const [params, setParams] = useSearchParams();
  const wanted = params.get("open_subtask");
  useEffect(() => {
    userSwitched.current = false;
  }, [wanted]);
  useEffect(() => {
    if (!wanted || !default_environment || userSwitched.current) return;
    const row = (query.data?.pages ?? []).flatMap((p) => p.data).find((r) => r.uuid === wanted);
    if (!row) return;
    const rowScreen: ChildScreen = row.date_conclusion ? "finish" : "pending";
    if (rowScreen !== screen) {
      // the link names a done subtask: its screen first, then the rest once it shows
      // eslint-disable-next-line react-hooks/set-state-in-effect
      setScreen(rowScreen);
      return;
    }
    onOpenTask(wanted, row.title ?? "");
    setHighlight(wanted);
    requestAnimationFrame(() => document.querySelector(`[data-subtask-id="${CSS.escape(wanted)}"]`)?.scrollIntoView({ block: "center" }));
    setTimeout(() => setHighlight(null), 2000);
    setParams(
      (now) => {
        const next = new URLSearchParams(now);
        next.delete("open_subtask");
        return next;
      },
      { replace: true },
    );
  }, [wanted, default_environment, query.data, screen, onOpenTask, setParams]);

  // ---- drawing ----------------------------------------------------------------------
  const loading = query.isLoading;
  const filtered = search !== "" || sort.order !== null;
  const total = query.data?.pages[0]?.total ?? 0;

  // never fetched and offline: not "no subtasks", just not here yet
  if (query.isPending && query.fetchStatus === "paused") return <div data-slot="subtasks-tab"><OfflineState description={t("offline_list_description", "Esta lista ainda não foi carregada neste aparelho. Ela aparece quando a conexão voltar.")} /></div>;
  if (!loading && search === "" && rows.length === 0 && counters.pending === 0 && counters.done === 0 && total === 0) {
    return (
      <div data-slot="subtasks-tab">
        <EmptySubtasks canEdit={canEdit} onAdd={() => create("top")} />
      </div>
    );
  }

  return (
    <div data-slot="subtasks-tab" className="flex flex-col gap-2">
      <ChildListToolbar screen={screen} onScreen={switchScreen} pending={counters.pending} total={total} busy={loading} disabled={!canEdit} onNew={() => create("top")}>
        {filtered && (
          <Button
            type="button"
            variant="ghost"
            size="sm"
            onClick={() => {
              setSearch("");
              setSort(DEFAULT_SORT);
            }}
          >
            {t("reset_filters", "Redefinir")}
          </Button>
        )}
        <SearchToggle value={search} onChange={setSearch} />
        <SortMenu sort={sort} onChange={setSort} />
        {canEdit && <SubtaskFieldChooser environmentId={fieldsEnvironment} parentId={parentId} canEdit={canEdit} />}
      </ChildListToolbar>

      {/* the chosen field columns may be wider than the panel: the table then scrolls sideways */}
      <div data-slot="subtask-table" className="flex flex-col overflow-x-auto">
        <div className={cn(subtaskGrid(screen), "border-b px-1 pb-1 text-xs text-muted-foreground")}>
          <span className="pl-6">{t("title_text", "Titulo")}</span>
          <span className="flex">
            <SubtaskFieldHeader environmentId={fieldsEnvironment} parentId={parentId} canEdit={canEdit} />
          </span>
          <span className="flex justify-center" title={t("due_date", "Prazo de entrega")}>
            <Calendar className="size-3.5" />
          </span>
          <span className="flex justify-center" title={t("priority_text", "Prioridade")}>
            <Flag className="size-3.5" />
          </span>
          <span className="flex justify-center" title={t("responsable_text", "Responsável")}>
            <Users className="size-3.5" />
          </span>
          <span />
        </div>

        {loading ? (
          <div className="flex items-center gap-2 py-6 text-sm text-muted-foreground">
            <Loader2 className="size-4 animate-spin" />
            {t("loading_tasks", "Carregando tarefas...")}
          </div>
        ) : ordered.length === 0 ? (
          screen === "finish" ? (
            <AnimatedEmpty icon={<ListTodo className="size-7 text-vorn" />} title={t("empty_subtasks_done_title", "Nenhuma subtarefa concluída")} description={t("empty_subtasks_done_description", "As subtarefas concluídas aparecem aqui.")} />
          ) : (
            <EmptySubtasks canEdit={canEdit} onAdd={() => create("top")} />
          )
        ) : (
          <DndContext sensors={sensors} collisionDetection={closestCenter} onDragStart={onDragStart} onDragOver={onDragOver} onDragEnd={onDragEnd} onDragCancel={() => dragging.current && setOrder(dragging.current)}>
            <SortableContext items={ordered.map(rowKeyOf)} strategy={verticalListSortingStrategy}>
              <div data-slot="subtask-rows" className="flex flex-col">
                {ordered.map((row) => (
                  <SortableRow key={rowKeyOf(row)} id={rowKeyOf(row)}>
                    {(handle) => (
                      <div className={cn(highlight !== null && row.uuid === highlight && "rounded-md bg-vorn/10")}>
                        <SubtaskItem
                          row={row}
                          card_id={parentId}
                          parentDueDate={parentDueDate}
                          slug={screen}
                          onMutateStatus={ops.setStatus}
                          onDeleteRequest={(r, title) => setDeleting({ row: r, title })}
                          onOpenTask={onOpenTask}
                          isPrivate={isPrivate}
                          canEditContent={canEdit}
                          isRecentlyCreated={isRecentlyCreated(row.id)}
                          dragHandle={handle}
                          fieldsEnvironmentId={fieldsEnvironment}
                        />
                      </div>
                    )}
                  </SortableRow>
                ))}
              </div>
            </SortableContext>
          </DndContext>
        )}
      </div>
      <div ref={sentinel} aria-hidden className="h-px" />
      {isFetchingNextPage && <div aria-hidden className="h-8 animate-pulse rounded bg-muted" />}
      {!loading && ordered.length > 0 && screen === "pending" && (
        <Button type="button" variant="ghost" className="h-8 justify-start text-muted-foreground" disabled={!canEdit || loading} onClick={() => create("bottom")}>
          <Plus className="size-4" />
          {t("add_subtask", "Adicionar subtarefa")}
        </Button>
      )}

      <Corfirm
        isOpen={deleting !== null}
        setIsOpen={(open) => !open && setDeleting(null)}
        onCancel={() => setDeleting(null)}
        onConfirm={async () => {
          if (deleting) await ops.remove(deleting.row);
          setDeleting(null);
        }}
        title={t("do_you_really_want_to_delete_the_subtask", "Deseja realmente deletar a Sub Tarefa?")}
        itemName={deleting?.title ?? ""}
      />
    </div>
  );
}

function EmptySubtasks({ canEdit, onAdd }: { canEdit: boolean; onAdd: () => void }) {
  const { t } = useTranslation();
  return (
    <AnimatedEmpty icon={<ListTodo className="size-7 text-vorn" />} title={t("empty_subtasks_title", "Nenhuma subtarefa ainda")} description={t("empty_subtasks_description", "Quebre esta tarefa em subtarefas para organizar melhor o trabalho.")}>
      <Button type="button" size="sm" disabled={!canEdit} onClick={onAdd}>
        <Plus className="size-4" />
        {t("add_subtask", "Adicionar subtarefa")}
      </Button>
    </AnimatedEmpty>
  );
}

function SortMenu({ sort, onChange }: { sort: SubtaskSort; onChange: (sort: SubtaskSort) => void }) {
  const { t } = useTranslation();
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button type="button" variant="ghost" size="icon" className="size-7" aria-label={t("sort_text", "Ordenar")}>
          <ArrowDownUp className="size-4" />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        {SORT_OPTIONS.map((option) => (
          <DropdownMenuItem key={option.key} onSelect={() => onChange(option.sort)} data-active={sort.field === option.sort.field && sort.order === option.sort.order}>
            {t(...option.label)}
            {option.suffix ? ` (${t(...option.suffix)})` : ""}
          </DropdownMenuItem>
        ))}
        {sort.order !== null && <DropdownMenuItem onSelect={() => onChange(DEFAULT_SORT)}>{t("clean_text", "Limpar")}</DropdownMenuItem>}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

/** Redraws only when what it shows depends on changes (the custom fields compared as JSON). */
export const InfinityTaskComponent = memo(
  InfinityTaskComponentInner,
  (a, b) =>
    a.card_id === b.card_id &&
    a.enabled === b.enabled &&
    a.default_environment === b.default_environment &&
    a.isPrivate === b.isPrivate &&
    a.canEditContent === b.canEditContent &&
    a.onOpenTask === b.onOpenTask &&
    a.parentDueDate === b.parentDueDate &&
    JSON.stringify(a.listInputs ?? []) === JSON.stringify(b.listInputs ?? []),
);
