// The card's placements as pills: in mode "environment" its home (change the
// column, or move the card to another environment), in mode "share" the
// other boards it is on (change their column, remove them, add another
// environment, or put a copy of the card under another task). Nothing here
// is optimistic: the pills follow the caches once the service answered.
import { apiErrorData, apiErrorStatus } from "../../core/api";
import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ArrowLeft, Check, ChevronDown, Folder, Loader2, Plus, X } from "lucide-react";
import { i18n } from "../../core/translations/translations";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  Input,
  Popover,
  PopoverContent,
  PopoverTrigger,
  cn,
} from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { useAuth } from "../../auth";
import { useOptionalEnterpriseContext } from "../../companies";
import { getFirstPipeline, useEnvironmentContext, useEnvironmentsQuery } from "../../environments";
import { addCardPivot, cardOfAnswer, deleteCardPivot, fetchAllCards, fetchEnvironmentPipelines, updateCardPivotColumn, type CardAnswer } from "../card-api";
import { serverIdOf, type Card } from "../card-record";
import { cardStore } from "../page-cards";
import { useCreateCard } from "../create/use-create-card";
import { useMoveCardEnvironment, useMoveSubtaskEnvironment } from "../move-share/move-card";
import { isProvisional, placementsOf, referenceEnvironment, splitPlacements, type Placement } from "./placements";

const t = (key: string, fallback: string) => i18n.t(key, fallback);
const FRESH_MS = 5 * 60 * 1000;

/** The reason a refusal's answer gives, as `message`, else `error`. */
function answerReason(error: unknown): string | undefined {
  const data = apiErrorData(error) as { message?: unknown; error?: unknown } | undefined;
  const reason = data?.message ?? data?.error ?? (error as { status?: unknown; message?: unknown } | null)?.message;
  return typeof reason === "string" && reason.trim() !== "" ? reason : undefined;
}
const LISTED = 10;

type Obj = Record<string, unknown>;

interface Column {
  id: number;
  name: string;
  color: string | null;
  photo: string | null;
}

interface Board {
  id: number;
  name: string;
  photo: string | null;
  color: string | null;
  columns: Column[];
}

function boardOf(value: unknown): Board | null {
  const e = (value ?? {}) as Obj;
  const id = serverIdOf(e.id);
  if (id === undefined) return null;
  const columns = (Array.isArray(e.pipelines) ? e.pipelines : [])
    .map((p) => p as Obj)
    .map((p) => ({ id: serverIdOf(p.id), name: String(p.name ?? ""), color: (p.color as string | null) ?? null, photo: (p.photo as string | null) ?? null }))
    .filter((c): c is Column => c.id !== undefined);
  return { id, name: String(e.name ?? ""), photo: (e.photo as string | null) ?? null, color: (e.color as string | null) ?? null, columns };
}

/** The environments the person may place cards in, each with its columns. */
function useSharingBoards(enabled: boolean) {
  return useQuery({
    queryKey: ["sharing"],
    queryFn: async () => (await fetchEnvironmentPipelines()).map(boardOf).filter((b): b is Board => b !== null),
    staleTime: FRESH_MS,
    enabled,
  });
}

function EnvironmentIcon({ board }: { board: Pick<Board, "photo" | "color" | "name"> | undefined }) {
  if (board?.photo) return <span aria-hidden>{board.photo}</span>;
  if (board?.color) return <span aria-hidden className="inline-block size-2.5 rounded-full" style={{ backgroundColor: board.color }} />;
  return <Folder className="size-3.5" aria-hidden />;
}

function ColumnDot({ column }: { column: Column | undefined }) {
  if (column?.photo) return <span aria-hidden>{column.photo}</span>;
  return <span aria-hidden className="inline-block size-2 rounded-full bg-muted-foreground/40" style={column?.color ? { backgroundColor: column.color } : undefined} />;
}

async function refresh(answer?: CardAnswer | null): Promise<void> {
  const card = cardOfAnswer(answer);
  if (card) cardStore.caches.applyServerCardToCaches(card);
  await cardStore.caches.invalidateCardQueries();
  void cardStore.caches.client.invalidateQueries({ queryKey: ["inbox"] });
}

export interface CardPlacementProps {
  card: Card;
  defaultEnvironment: number;
  canEdit: boolean;
  mode: "environment" | "share";
}

export function CardPlacement({ card, defaultEnvironment, canEdit, mode }: CardPlacementProps) {
  const enterprise = useOptionalEnterpriseContext()?.enterprise ?? null;
  const companyId = serverIdOf(enterprise?.id);
  const environments = useEnvironmentsQuery(companyId);
  const entries = placementsOf(card);
  const sharing = useSharingBoards(entries.length > 0 || canEdit);
  const [busy, setBusy] = useState<number | null>(null);
  const moveCard = useMoveCardEnvironment();
  const moveSubtask = useMoveSubtaskEnvironment();
  const client = useQueryClient();

  const reference = referenceEnvironment(defaultEnvironment, entries);
  const { home, others } = splitPlacements(card, entries, reference);
  const listed = mode === "environment" ? (home ? [home] : []) : others;
  const boards = sharing.data ?? [];
  const boardById = (id: number): Board | undefined => {
    const shared = boards.find((b) => b.id === id);
    if (shared) return shared;
    const known = (environments.data ?? []).find((e) => e.id === id);
    return known ? { id, name: known.name, photo: known.photo ?? null, color: known.color ?? null, columns: [] } : undefined;
  };
  const cardId = serverIdOf(card.id);
  const isSubtask = serverIdOf(card.parent_card_id) !== undefined;

  const changeColumn = async (entry: Placement, pipelineId: number) => {
    if (pipelineId === entry.pipelineId || busy !== null || cardId === undefined) return;
    setBusy(entry.id);
    try {
      if (isProvisional(entry)) {
        await refresh(await addCardPivot({ card_id: cardId, environment_id: entry.environmentId, pipeline_id: pipelineId, sort_card: 0, default_environment: true }));
      } else {
        await updateCardPivotColumn(entry.id, pipelineId, 0);
        await refresh();
      }
      toast.success(t("column_updated_successfully", "Coluna atualizada com sucesso!"));
    } catch {
      toast.error(t("error_updating_the_column", "Erro ao atualizar a coluna."));
    } finally {
      setBusy(null);
    }
  };

  const moveTo = (entry: Placement, environmentId: number, pipelineId: number) => {
    if (environmentId === entry.environmentId) return void changeColumn(entry, pipelineId);
    if (busy !== null || cardId === undefined) return;
    setBusy(entry.id);
    const move = { cardId, pipelineId, environmentId, sourcePipelineId: entry.pipelineId, sourceEnvironmentId: entry.environmentId, options: { copy_data: true, copy_files: true } };
    const done = {
      onSettled: () => {
        setBusy(null);
        void client.invalidateQueries({ queryKey: ["inbox"] });
      },
      onError: (error: unknown) => {
        // the move reports refusals with an answer itself
        if (apiErrorStatus(error) === undefined) {
          toast.error(t("error_moving_card", "Erro ao mover a tarefa."));
        }
      },
    };
    if (isSubtask) moveSubtask.mutate({ ...move, parentCardId: serverIdOf(card.parent_card_id) ?? null }, done);
    else moveCard.mutate(move, done);
  };

  const remove = async (entry: Placement) => {
    if (busy !== null) return;
    setBusy(entry.id);
    try {
      const { removed } = await deleteCardPivot(entry.id);
      await refresh();
      toast.success(removed ? t("share_successfully_removed", "Ambiente removido!") : t("removed_from_board", "Removido do board (segue dentro da tarefa pai)."));
    } catch (error) {
      const message = answerReason(error);
      toast.error(t("error_removing_card", "Erro ao remover o card."), message ? { description: message } : undefined);
    } finally {
      setBusy(null);
    }
  };

  if (listed.length === 0 && !(mode === "share" && canEdit)) return <span className="text-muted-foreground">—</span>;

  return (
    <div data-slot="card-placement" data-mode={mode} className="flex flex-wrap items-center gap-1.5">
      {listed.map((entry) => (
        <PlacementPill
          key={entry.id}
          entry={entry}
          board={boardById(entry.environmentId)}
          boards={boards}
          canEdit={canEdit}
          busy={busy === entry.id}
          removable={mode === "share" && canEdit && !entries.some(isProvisional)}
          movable={mode === "environment" && canEdit && !isProvisional(entry)}
          environments={(environments.data ?? []).map((e) => ({ id: e.id, name: e.name, photo: e.photo ?? null, color: e.color ?? null }))}
          onColumn={(pipelineId) => void changeColumn(entry, pipelineId)}
          onMove={(environmentId, pipelineId) => moveTo(entry, environmentId, pipelineId)}
          onRemove={() => void remove(entry)}
        />
      ))}
      {mode === "share" && canEdit && cardId !== undefined && (
        <AddPlacement
          card={card}
          cardId={cardId}
          companyId={companyId}
          exclude={new Set([...others.map((o) => o.environmentId), ...(!isSubtask && home ? [home.environmentId] : [])])}
          environments={(environments.data ?? []).map((e) => ({ id: e.id, name: e.name, photo: e.photo ?? null, color: e.color ?? null }))}
        />
      )}
    </div>
  );
}

interface PillProps {
  entry: Placement;
  board: Board | undefined;
  boards: Board[];
  environments: Array<Pick<Board, "id" | "name" | "photo" | "color">>;
  canEdit: boolean;
  busy: boolean;
  removable: boolean;
  movable: boolean;
  onColumn: (pipelineId: number) => void;
  onMove: (environmentId: number, pipelineId: number) => void;
  onRemove: () => void;
}

function PlacementPill({ entry, board, boards, environments, canEdit, busy, removable, movable, onColumn, onMove, onRemove }: PillProps) {
  const column = board?.columns.find((c) => c.id === entry.pipelineId);
  const columnLabel = column?.name ?? "—";
  return (
    <span data-slot="placement-pill" data-environment-id={entry.environmentId} className="inline-flex max-w-full items-center gap-1 rounded-full border bg-background px-2 py-0.5 text-xs">
      {movable ? (
        <MoveMenu entry={entry} current={board} boards={boards} environments={environments} onMove={onMove} />
      ) : (
        <span title={board?.name} aria-label={board?.name} className="inline-flex items-center">
          <EnvironmentIcon board={board} />
        </span>
      )}
      <span aria-hidden className="h-3 w-px bg-border" />
      {canEdit && !busy ? (
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <button type="button" aria-label={`${t("column_text", "Coluna")}: ${columnLabel}`} className="inline-flex min-w-0 items-center gap-1 rounded hover:bg-muted">
              <ColumnDot column={column} />
              <span className="truncate">{columnLabel}</span>
              <ChevronDown className="size-3 shrink-0" aria-hidden />
            </button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="start">
            {(board?.columns ?? []).map((c) => (
              <DropdownMenuItem key={c.id} onSelect={() => onColumn(c.id)}>
                <ColumnDot column={c} />
                <span className="flex-1">{c.name}</span>
                {c.id === entry.pipelineId && <Check className="size-4" aria-hidden />}
              </DropdownMenuItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
      ) : (
        <span className="inline-flex min-w-0 items-center gap-1">
          <ColumnDot column={column} />
          <span className="truncate">{columnLabel}</span>
          {busy && <Loader2 className="size-3 animate-spin" aria-label={t("loading", "Carregando")} />}
        </span>
      )}
      {removable && !busy && (
        <button type="button" aria-label={`${t("remove_text", "Remover")} ${board?.name ?? ""}`.trim()} onClick={onRemove} className="rounded-full text-muted-foreground hover:text-foreground">
          <X className="size-3" aria-hidden />
        </button>
      )}
    </span>
  );
}

function MoveMenu({
  entry,
  current,
  boards,
  environments,
  onMove,
}: {
  entry: Placement;
  current: Board | undefined;
  boards: Board[];
  environments: Array<Pick<Board, "id" | "name" | "photo" | "color">>;
  onMove: (environmentId: number, pipelineId: number) => void;
}) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const [picked, setPicked] = useState<number | null>(null);
  // only environments where cards may be placed can receive one
  const targets = environments.filter((e) => boards.some((b) => b.id === e.id) && e.name.toLowerCase().includes(search.trim().toLowerCase()));
  const pickedBoard = picked === null ? undefined : boards.find((b) => b.id === picked);
  const pickedIcon = environments.find((e) => e.id === picked);
  return (
    <Popover
      open={open}
      onOpenChange={(next) => {
        setOpen(next);
        if (!next) {
          setPicked(null);
          setSearch("");
        }
      }}
    >
      <PopoverTrigger asChild>
        <button type="button" title={current?.name} aria-label={`${t("environment_word", "Ambiente")}: ${current?.name ?? ""}`} className="inline-flex items-center rounded hover:bg-muted">
          <EnvironmentIcon board={current} />
        </button>
      </PopoverTrigger>
      <PopoverContent className="w-64 p-2" align="start">
        {pickedBoard === undefined ? (
          <>
            <Input autoFocus value={search} onChange={(e) => setSearch(e.target.value)} placeholder={t("search_environment", "Buscar ambiente...")} aria-label={t("search_environment", "Buscar ambiente...")} />
            <ul className="mt-2 max-h-60 overflow-y-auto">
              {targets.length === 0 && <li className="px-2 py-1.5 text-sm text-muted-foreground">{t("no_results", "Nenhum resultado.")}</li>}
              {targets.map((e) => (
                <li key={e.id}>
                  <button type="button" onClick={() => setPicked(e.id)} className="flex w-full items-center gap-2 rounded px-2 py-1.5 text-sm hover:bg-muted">
                    <EnvironmentIcon board={e} />
                    <span className="flex-1 truncate text-left">{e.name}</span>
                    {e.id === entry.environmentId && <Check className="size-4" aria-hidden />}
                  </button>
                </li>
              ))}
            </ul>
          </>
        ) : (
          <>
            <div className="flex items-center gap-2 border-b pb-2 text-sm">
              <button type="button" title={t("back", "Voltar")} aria-label={t("back", "Voltar")} onClick={() => setPicked(null)} className="rounded p-0.5 hover:bg-muted">
                <ArrowLeft className="size-4" aria-hidden />
              </button>
              <EnvironmentIcon board={pickedIcon} />
              <span className="truncate font-medium">{pickedBoard.name}</span>
            </div>
            <ul className="mt-2 max-h-60 overflow-y-auto">
              {pickedBoard.columns.length === 0 && <li className="px-2 py-1.5 text-sm text-muted-foreground">{t("environment_without_columns", "Ambiente sem colunas")}</li>}
              {pickedBoard.columns.map((c) => (
                <li key={c.id}>
                  <button
                    type="button"
                    onClick={() => {
                      setOpen(false);
                      setPicked(null);
                      onMove(pickedBoard.id, c.id);
                    }}
                    className="flex w-full items-center gap-2 rounded px-2 py-1.5 text-sm hover:bg-muted"
                  >
                    <ColumnDot column={c} />
                    <span className="flex-1 truncate text-left">{c.name}</span>
                    {pickedBoard.id === entry.environmentId && c.id === entry.pipelineId && <Check className="size-4" aria-hidden />}
                  </button>
                </li>
              ))}
            </ul>
          </>
        )}
      </PopoverContent>
    </Popover>
  );
}

function AddPlacement({
  card,
  cardId,
  companyId,
  exclude,
  environments,
}: {
  card: Card;
  cardId: number;
  companyId: number | undefined;
  exclude: Set<number>;
  environments: Array<Pick<Board, "id" | "name" | "photo" | "color">>;
}) {
  const { user } = useAuth();
  const { environment: current } = useEnvironmentContext();
  const createCard = useCreateCard();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const [adding, setAdding] = useState(false);
  const text = search.trim().toLowerCase();
  const tasks = useQuery({
    queryKey: ["placement-task-search", companyId, text],
    queryFn: async () => (await fetchAllCards(companyId!, text, 1)).card.data,
    enabled: open && companyId !== undefined,
    staleTime: 30_000,
  });
  const envChoices = environments.filter((e) => !exclude.has(e.id) && e.name.toLowerCase().includes(text)).slice(0, LISTED);
  const seen = new Set<string>();
  const taskChoices = (tasks.data ?? [])
    .filter((c) => {
      const key = String(c.id);
      if (String(c.id) === String(cardId) || seen.has(key)) return false;
      seen.add(key);
      return true;
    })
    .slice(0, LISTED);

  const close = (next: boolean) => {
    setOpen(next);
    if (!next) setSearch("");
  };

  const shareInto = async (environmentId: number) => {
    if (adding) return;
    setAdding(true);
    try {
      const first = await getFirstPipeline(environmentId);
      const pipelineId = serverIdOf(first?.id);
      if (pipelineId === undefined) throw new Error("environment without columns");
      const answer = await addCardPivot({ card_id: cardId, environment_id: environmentId, pipeline_id: pipelineId, sort_card: 0, default_environment: false });
      await refresh(answer);
      toast.success(t("sharing_done_successfully", "Compartilhamento feito com sucesso!"));
      close(false);
    } catch {
      toast.error(t("error_sharing_the_card", "Erro ao compartilhar o card."));
    } finally {
      setAdding(false);
    }
  };

  const copyUnder = (task: Card) => {
    if (adding) return;
    setAdding(true);
    createCard.mutate(
      {
        nameTask: card.title ?? "",
        descriptionTask: card.description ?? null,
        user_id: serverIdOf((user as { id?: unknown } | null)?.id) ?? null,
        pipeline_id_selected: null,
        environment_id: current?.id ?? null,
        parent_card_id: task.id ?? null,
        top: false,
        annotation: card.annotation ?? null,
      },
      {
        onSuccess: () => {
          toast.success(`${t("subtask_created_in", "Subtarefa criada na")} ${task.title ?? ""}`.trim());
          close(false);
        },
        onError: () => toast.error(t("error_creating_subtask", "Erro ao criar subtarefa.")),
        onSettled: () => setAdding(false),
      },
    );
  };

  return (
    <Popover open={open} onOpenChange={close}>
      <PopoverTrigger asChild>
        <button
          type="button"
          title={t("share_card", "Compartilhar")}
          aria-label={t("share_card", "Compartilhar")}
          className={cn("inline-flex size-6 items-center justify-center rounded-full border border-dashed text-muted-foreground hover:text-foreground")}
        >
          {adding ? <Loader2 className="size-3 animate-spin" aria-hidden /> : <Plus className="size-3" aria-hidden />}
        </button>
      </PopoverTrigger>
      <PopoverContent className="w-72 p-2" align="start">
        <Input autoFocus value={search} onChange={(e) => setSearch(e.target.value)} placeholder={t("search_env_or_task", "Buscar ambiente ou tarefa...")} aria-label={t("search_env_or_task", "Buscar ambiente ou tarefa...")} />
        <div className="mt-2 max-h-72 overflow-y-auto text-sm">
          {envChoices.length > 0 && (
            <div role="group" aria-label={t("environments", "Ambientes")}>
              <p className="px-2 py-1 text-xs font-medium text-muted-foreground">{t("environments", "Ambientes")}</p>
              {envChoices.map((e) => (
                <button key={e.id} type="button" disabled={adding} onClick={() => void shareInto(e.id)} className="flex w-full items-center gap-2 rounded px-2 py-1.5 hover:bg-muted">
                  <EnvironmentIcon board={e} />
                  <span className="flex-1 truncate text-left">{e.name}</span>
                </button>
              ))}
            </div>
          )}
          {taskChoices.length > 0 && (
            <div role="group" aria-label={t("tasks", "Tarefas")}>
              <p className="px-2 py-1 text-xs font-medium text-muted-foreground">{t("tasks", "Tarefas")}</p>
              {taskChoices.map((c) => {
                const where = [(c as Obj).environment_name, (c as Obj).pipeline_name].filter((x) => typeof x === "string" && x !== "").join(" · ");
                return (
                  <button key={String(c.id)} type="button" disabled={adding} onClick={() => copyUnder(c)} className="flex w-full flex-col items-start rounded px-2 py-1.5 hover:bg-muted">
                    <span className="w-full truncate text-left">{c.title}</span>
                    {where && <span className="w-full truncate text-left text-xs text-muted-foreground">{where}</span>}
                  </button>
                );
              })}
            </div>
          )}
          {envChoices.length === 0 && taskChoices.length === 0 && <p className="px-2 py-1.5 text-muted-foreground">{t("no_results", "Nenhum resultado.")}</p>}
        </div>
      </PopoverContent>
    </Popover>
  );
}
