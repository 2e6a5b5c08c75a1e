// The checklist tab of task details: the card's checklist items on two
// screens (open and done) with search, progress, creation at the top,
// renaming in place, done/reopen and deletion.
import { useCallback, useContext, useEffect, useMemo, useRef, useState } from "react";
import { OfflineState } from "../../core/components";
import { Check, ListChecks, Loader2, Plus } from "lucide-react";
import { useAuth } from "../../auth";
import { AnimatedEmpty, Corfirm } from "../../core/components";
import { useTranslation } from "../../core/translations";
import { Button, ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuSeparator, ContextMenuTrigger, cn } from "../../core/ui";
import { ENVIRONMENT_ROLES, useEnvironmentPermission } from "../../environments";
import { fetchChecklistAmount } from "../card-api";
import { serverIdOf } from "../card-record";
import { TaskDetailsContext } from "../task-context/task-details-context";
import { ResponsableModalButton } from "../people/ResponsableModalButton";
import type { Responsable } from "../people/responsible-entries";
import { useChildCounters } from "../subtasks/child-counters";
import { isTemporaryRow, rowKeyOf, shownRows, type ChildRow, type ChildScreen } from "../child-rows";
import { ChildListToolbar } from "../subtasks/ChildListToolbar";
import { SearchToggle } from "../subtasks/SearchToggle";
import { typedTitles } from "../subtasks/typed-titles";
import { useChecklistOperations } from "./checklist-operations";
import { checklistKey, useChecklistPages } from "./checklist-queries";

export interface CheckListComponentScopedProps {
  card_id: number | string;
  isPrivate: boolean;
  canEditContent: boolean;
  /** The card's home environment, where its items are created. */
  homeEnvironmentId: number | null;
}

export function CheckListComponentScoped({ card_id, isPrivate, canEditContent, homeEnvironmentId }: CheckListComponentScopedProps) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const details = useContext(TaskDetailsContext);
  const { hasMinPermission } = useEnvironmentPermission();
  const parentId = Number(card_id);
  const canEdit = !details?.isReadOnly && (isPrivate ? canEditContent : hasMinPermission(ENVIRONMENT_ROLES.EDIT_CONTENT));

  const [screen, setScreen] = useState<ChildScreen>("pending");
  const [search, setSearch] = useState("");
  const [deleting, setDeleting] = useState<{ row: ChildRow; title: string } | null>(null);
  const [removing, setRemoving] = useState(false);
  const createAfterSwitch = useRef(false);

  const amount = useCallback((id: number) => fetchChecklistAmount(id), []);
  const { counters, adjust } = useChildCounters(parentId, amount);
  const listKey = useMemo(() => checklistKey.list(parentId, screen, search), [parentId, screen, search]);
  const query = useChecklistPages(parentId, screen, search, Number.isFinite(parentId));
  const rows = useMemo(() => shownRows(query.data, screen), [query.data, screen]);
  const ops = useChecklistOperations({ parentId, listKey, environmentId: homeEnvironmentId, userId: serverIdOf((user as { id?: unknown } | null)?.id) ?? null, adjustCounters: adjust });

  const create = () => {
    if (!canEdit) return;
    if (screen === "finish") {
      createAfterSwitch.current = true;
      setScreen("pending");
      return;
    }
    void ops.create();
  };
  useEffect(() => {
    if (screen !== "pending" || !createAfterSwitch.current) return;
    createAfterSwitch.current = false;
    void ops.create();
  }, [screen, ops]);

  const loading = query.isLoading;
  const total = query.data?.pages[0]?.total ?? 0;

  const empty = (
    <AnimatedEmpty icon={<ListChecks className="size-7 text-vorn" />} title={t("empty_checklist_title", "Nenhum item na checklist")} description={t("empty_checklist_description", "Adicione itens para acompanhar o progresso desta tarefa.")}>
      <Button type="button" size="sm" disabled={!canEdit || ops.creating} onClick={create}>
        <Plus className="size-4" />
        {t("add_checklist_item", "Adicionar item")}
      </Button>
    </AnimatedEmpty>
  );

  if (query.isPending && query.fetchStatus === "paused") return <div data-slot="checklist-tab"><OfflineState description={t("offline_list_description", "Esta lista ainda não foi carregada neste aparelho. Ela aparece quando a conexão voltar.")} /></div>;
  if (!loading && search === "" && rows.length === 0 && counters.pending === 0 && counters.done === 0 && total === 0) {
    return <div data-slot="checklist-tab">{empty}</div>;
  }

  return (
    <div data-slot="checklist-tab" className="flex flex-col gap-2">
      <ChildListToolbar screen={screen} onScreen={setScreen} pending={counters.pending} total={total} busy={ops.creating} disabled={!canEdit || loading} onNew={create}>
        <SearchToggle value={search} onChange={setSearch} />
      </ChildListToolbar>

      {loading ? (
        <div className="flex items-center gap-2 py-6 text-sm text-muted-foreground">
          <Loader2 className="size-4 animate-spin" />
          {t("loading_checklists", "Carregando checklists...")}
        </div>
      ) : rows.length === 0 ? (
        screen === "finish" ? (
          <AnimatedEmpty icon={<ListChecks className="size-7 text-vorn" />} title={t("empty_checklist_done_title", "Nenhum item concluído")} description={t("empty_checklist_done_description", "Os itens concluídos da checklist aparecem aqui.")} />
        ) : (
          empty
        )
      ) : (
        <div data-slot="checklist-rows" className="flex flex-col">
          {rows.map((row) => (
            <ChecklistRow key={rowKeyOf(row)} row={row} canEdit={canEdit} isPrivate={isPrivate} onToggle={() => void ops.toggle(row)} onRename={(text) => void ops.rename(row, text)} onDelete={(title) => setDeleting({ row, title })} />
          ))}
        </div>
      )}
      {query.hasNextPage && (
        <Button type="button" variant="ghost" size="sm" disabled={query.isFetchingNextPage} onClick={() => void query.fetchNextPage()}>
          {query.isFetchingNextPage ? t("loading_text", "Carregando...") : t("load_more", "Carregar mais")}
        </Button>
      )}

      <Corfirm
        isOpen={deleting !== null}
        setIsOpen={(open) => !open && setDeleting(null)}
        onCancel={() => setDeleting(null)}
        loadingButton={removing}
        onConfirm={async () => {
          if (!deleting) return;
          setRemoving(true);
          await ops.remove(deleting.row);
          setRemoving(false);
          setDeleting(null);
        }}
        title={t("do_you_really_want_to_delete_the_item", "Deseja realmente deletar o item?")}
        itemName={deleting?.title ?? ""}
      />
    </div>
  );
}

function ChecklistRow({ row, canEdit, isPrivate, onToggle, onRename, onDelete }: { row: ChildRow; canEdit: boolean; isPrivate: boolean; onToggle: () => void; onRename: (text: string) => void; onDelete: (title: string) => void }) {
  const { t } = useTranslation();
  const key = rowKeyOf(row);
  const [text, setText] = useState(() => typedTitles.get(key) ?? row.title ?? "");
  const [shownTitle, setShownTitle] = useState(row.title);
  // a title changed elsewhere shows unless something is typed into this field (focused or not:
  // leaving a field nothing was typed into then sends nothing)
  if (shownTitle !== row.title) {
    setShownTitle(row.title);
    if (typedTitles.get(key) === undefined) setText(row.title ?? "");
  }
  const done = Boolean(row.date_conclusion);
  const temporary = isTemporaryRow({ id: row.id, uuid: row.uuid ?? "x" });
  const id = serverIdOf(row.id);
  return (
    <ContextMenu>
      <ContextMenuTrigger asChild>
        <div data-slot="checklist-row" data-done={done ? "true" : "false"} className="flex items-center gap-2 rounded-md border-b px-1 py-1.5 hover:bg-muted/50">
          <button
            type="button"
            aria-label={done ? t("reopen_the_task", "Reabrir a tarefa") : t("mark_as_done", "Marcar como concluído")}
            aria-pressed={done}
            disabled={!canEdit || temporary}
            onClick={onToggle}
            className={cn("flex size-6 shrink-0 items-center justify-center rounded-full border-2", done ? "border-emerald-500 bg-emerald-500 text-white" : "border-gray-300 text-transparent hover:border-gray-400")}
          >
            <Check className="size-3.5" />
          </button>
          <input
            id={`subtask-input-${key}`}
            value={text}
            readOnly={!canEdit}
            placeholder={t("item_details", "Detalhes do item")}
            aria-label={t("item_details", "Detalhes do item")}
            onChange={(event) => {
              setText(event.target.value);
              typedTitles.set([row.__clientId, row.id as string | number], event.target.value);
            }}
            onBlur={() => {
              // a row whose create is not answered yet sends nothing here: the answer sends what was typed
              onRename(typedTitles.get(key) ?? text);
            }}
            onKeyDown={(event) => {
              if (event.key === "Enter") event.currentTarget.blur();
            }}
            className={cn("min-w-0 flex-1 bg-transparent text-sm outline-none placeholder:text-muted-foreground", done && "text-muted-foreground line-through")}
          />
          {id !== undefined && <ResponsableModalButton subtask_id={id} listResponsable={(row.responsable ?? []) as unknown as Responsable[]} isPrivate={isPrivate} disabled={!canEdit} />}
        </div>
      </ContextMenuTrigger>
      <ContextMenuContent>
        <ContextMenuItem disabled={!canEdit || temporary} onSelect={onToggle}>
          {done ? t("reopen_the_task", "Reabrir a tarefa") : t("mark_as_done", "Marcar como concluído")}
        </ContextMenuItem>
        {canEdit && (
          <>
            <ContextMenuSeparator />
            <ContextMenuItem variant="destructive" disabled={temporary} onSelect={() => onDelete(typedTitles.get(key) ?? text)}>
              {t("exclude_item", "Excluir")}
            </ContextMenuItem>
          </>
        )}
      </ContextMenuContent>
    </ContextMenu>
  );
}
