// Where the selected cards go: another environment and column, or under a
// card (as its subtasks). The selected cards are never offered as the parent.
import { useInfiniteQuery, useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { fetchAllCards } from "../../cards";
import { useOptionalEnterpriseContext } from "../../companies";
import { getLetterColor } from "../../core/components";
import { useDebounce } from "../../core/hooks";
import {
  Button,
  cn,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Spinner,
} from "../../core/ui";
import { getAllPipelines, useEnvironmentContext, useEnvironmentsQuery } from "../../environments";

export interface MoveToEnvironment {
  destinationEnvironmentId: number;
  destinationPipelineId: number;
}

export interface MoveToSubtask {
  parentCardId: number;
  pipelineId: number | null;
}

export interface BulkMoveDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  selectedIds: number[];
  onMoveToEnvironment: (target: MoveToEnvironment) => unknown;
  onMoveToSubtask: (target: MoveToSubtask) => unknown;
  loading: boolean;
  selectAllPipeline: boolean;
  totalPipelineCount: number;
}

const SEARCH_DELAY_MS = 350;
const MINUTE = 60_000;

type Obj = Record<string, unknown>;
const asObj = (v: unknown): Obj | undefined => (v !== null && typeof v === "object" ? (v as Obj) : undefined);

/** An emoji, else the colour, else the colour of the name's first letter. */
function Dot({ photo, color, name }: { photo?: string | null; color?: string | null; name: string }) {
  if (photo) return <span className="flex size-4 items-center justify-center text-xs" aria-hidden="true">{photo}</span>;
  const letter = (name.trim()[0] ?? "A").toUpperCase();
  return <span className="size-4 shrink-0 rounded-full" style={{ backgroundColor: color || getLetterColor(letter) }} aria-hidden="true" />;
}

/** The column a found card sits in: its first pivot's, else its own fields. */
function placeOf(card: Obj): { column?: Obj; environmentId?: unknown } {
  const pivots = (Array.isArray(card.card_pivots_filtered) && card.card_pivots_filtered.length ? card.card_pivots_filtered : card.card_pivots) as unknown[] | undefined;
  const pivot = asObj(pivots?.[0]);
  const column = asObj(pivot?.column) ?? asObj(card.pipeline) ?? (card.pipeline_name ? { name: card.pipeline_name, photo: card.pipeline_photo, color: card.pipeline_color } : undefined);
  return { column, environmentId: pivot?.environment_id ?? card.environment_id };
}

function parentTitleOf(card: Obj): string | undefined {
  const tree = Array.isArray(card.parent_info_tree) ? card.parent_info_tree : [];
  const last = asObj(tree[tree.length - 1]);
  return (asObj(card.parent_card)?.title ?? asObj(card.parent)?.title ?? last?.title) as string | undefined;
}

export function BulkMoveDialog(p: BulkMoveDialogProps) {
  const { t } = useTranslation();
  const tr = (key: string, fallback: string) => t(key, { defaultValue: fallback });
  const company = useOptionalEnterpriseContext()?.enterprise;
  const { environment: current } = useEnvironmentContext();
  const [mode, setMode] = useState<"environment" | "card">("environment");
  const [environmentId, setEnvironmentId] = useState<number | null>(null);
  const [pipelineId, setPipelineId] = useState<number | null>(null);
  const [search, setSearch] = useState("");
  const [chosen, setChosen] = useState<Obj | null>(null);
  const typed = useDebounce(search.trim(), SEARCH_DELAY_MS);

  // Each opening (and a change of the current environment) starts over on the current environment.
  const opening = p.open ? `open:${current?.id ?? ""}` : "closed";
  const [seen, setSeen] = useState(opening);
  if (seen !== opening) {
    setSeen(opening);
    if (p.open) {
      setMode("environment");
      setEnvironmentId(current?.id ?? null);
      setPipelineId(null);
      setSearch("");
      setChosen(null);
    }
  }

  const environments = useEnvironmentsQuery(company?.id, { enabled: p.open });
  const columns = useQuery({
    queryKey: ["bulk-move-pipelines", environmentId],
    queryFn: () => getAllPipelines(environmentId!),
    staleTime: MINUTE,
    enabled: p.open && mode === "environment" && environmentId !== null,
  });
  // A chosen column stays only when the environment's list holds it; else the first one.
  const columnList = columns.data ?? [];
  const columnId = pipelineId !== null && columnList.some((c) => Number(c.id) === pipelineId) ? pipelineId : columnList[0] ? Number(columnList[0].id) : null;

  const cards = useInfiniteQuery({
    queryKey: ["allCards", company?.id, typed],
    queryFn: async ({ pageParam }) => (await fetchAllCards(Number(company?.id), typed, pageParam)).card,
    initialPageParam: 1,
    getNextPageParam: (last) => (last.next_page_url ? (last.current_page ?? 1) + 1 : undefined),
    enabled: p.open && mode === "card" && company !== undefined,
  });
  const selected = new Set(p.selectedIds);
  const found = (cards.data?.pages ?? []).flatMap((page) => page.data as Obj[]).filter((c) => !selected.has(Number(c.id)));
  const environmentName = (id: unknown) => (environments.data ?? []).find((e) => Number(e.id) === Number(id))?.name;

  const count = p.selectAllPipeline ? p.totalPipelineCount : p.selectedIds.length;
  const something = p.selectAllPipeline || p.selectedIds.length > 0;
  const ready = something && (mode === "environment" ? environmentId !== null && columnId !== null : chosen !== null);

  const submit = () => {
    if (!ready || p.loading) return;
    if (mode === "environment") void p.onMoveToEnvironment({ destinationEnvironmentId: environmentId!, destinationPipelineId: columnId! });
    else {
      const column = Number(chosen!.pipeline_id);
      void p.onMoveToSubtask({ parentCardId: Number(chosen!.id), pipelineId: Number.isFinite(column) && chosen!.pipeline_id !== null ? column : null });
    }
  };

  const cardSummary = (card: Obj) => {
    const place = placeOf(card);
    const parent = parentTitleOf(card);
    return (
      <>
        <span className="min-w-0 flex-1">
          <span className="block truncate font-medium">{String(card.title ?? "") || tr("untitled", "Sem titulo")}</span>
          <span className="flex items-center gap-1 text-xs text-gray-500">
            {environmentName(place.environmentId)}
            {place.column && (
              <>
                {" · "}
                <Dot photo={place.column.photo as string | null} color={place.column.color as string | null} name={String(place.column.name ?? "")} />
                {String(place.column.name ?? "")}
              </>
            )}
          </span>
        </span>
        {parent && <span className="shrink-0 rounded-full bg-gray-100 px-2 py-0.5 text-xs">{parent}</span>}
      </>
    );
  };

  return (
    <Dialog open={p.open} onOpenChange={p.onOpenChange}>
      <DialogContent className="max-w-lg" data-slot="bulk-move-dialog">
        <DialogHeader>
          <DialogTitle>{tr("move_cards", "Mover cards")}</DialogTitle>
          <DialogDescription>
            {tr("choose_where_to_move_the", "Escolha para onde mover os")} {count} {tr("selected_items_lower", "itens selecionados.")}
          </DialogDescription>
        </DialogHeader>
        <div className="flex gap-2">
          {(["environment", "card"] as const).map((m) => (
            <button
              key={m}
              type="button"
              aria-pressed={mode === m}
              onClick={() => setMode(m)}
              className={cn("flex-1 rounded-lg border px-3 py-2 text-sm", mode === m ? "border-vorn text-vorn" : "border-gray-200")}
            >
              {m === "environment" ? tr("environment_and_pipeline", "Ambiente e pipeline") : tr("turn_into_subtask", "Virar subtarefa")}
            </button>
          ))}
        </div>
        {mode === "environment" ? (
          <div className="flex flex-col gap-3">
            <label className="flex flex-col gap-1 text-sm">
              {tr("environment_word", "Ambiente")}
              <Select value={environmentId === null ? "" : String(environmentId)} onValueChange={(v) => setEnvironmentId(Number(v))}>
                <SelectTrigger aria-label={tr("environment_word", "Ambiente")}>
                  <SelectValue placeholder={environments.isLoading ? tr("loading_environments", "Carregando ambientes...") : tr("select_an_environment", "Selecione um ambiente")} />
                </SelectTrigger>
                <SelectContent>
                  {(environments.data ?? []).map((e) => (
                    <SelectItem key={String(e.id)} value={String(e.id)}>
                      <span className="flex items-center gap-2">
                        <Dot photo={e.photo} color={e.color} name={e.name ?? ""} />
                        {e.name}
                      </span>
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </label>
            <label className="flex flex-col gap-1 text-sm">
              {tr("pipeline_text", "Pipeline")}
              <Select value={columnId === null ? "" : String(columnId)} onValueChange={(v) => setPipelineId(Number(v))} disabled={environmentId === null || columns.isLoading}>
                <SelectTrigger aria-label={tr("pipeline_text", "Pipeline")}>
                  <SelectValue placeholder={columns.isLoading ? tr("loading_pipelines", "Carregando pipelines...") : tr("select_a_pipeline", "Selecione uma pipeline")} />
                </SelectTrigger>
                <SelectContent>
                  {(columns.data ?? []).map((c) => (
                    <SelectItem key={String(c.id)} value={String(c.id)}>
                      <span className="flex items-center gap-2">
                        <Dot photo={c.photo} color={c.color} name={c.name} />
                        {c.name}
                      </span>
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </label>
          </div>
        ) : (
          <div className="flex flex-col gap-2">
            <Input value={search} onChange={(e) => setSearch(e.target.value)} placeholder={tr("search_item_to_send_to", "Buscar item que deseja enviar para")} />
            <div className="max-h-64 overflow-y-auto rounded-lg border border-gray-100">
              {cards.isLoading ? (
                <p className="p-2 text-sm text-gray-500">{tr("loading_text", "Carregando...")}</p>
              ) : found.length === 0 ? (
                <p className="p-2 text-sm text-gray-500">{tr("no_card_found", "Nenhum card encontrado.")}</p>
              ) : (
                found.map((card) => (
                  <button
                    key={String(card.id)}
                    type="button"
                    aria-pressed={chosen?.id === card.id}
                    onClick={() => setChosen(card)}
                    className={cn("flex w-full items-center gap-2 px-2 py-1.5 text-left text-sm hover:bg-gray-50", chosen?.id === card.id && "bg-gray-100")}
                  >
                    {cardSummary(card)}
                  </button>
                ))
              )}
              {cards.hasNextPage && (
                <button type="button" onClick={() => void cards.fetchNextPage()} className="text-vorn w-full p-2 text-sm">
                  {tr("load_more", "Carregar mais")}
                </button>
              )}
            </div>
            {chosen && (
              <div className="rounded-lg bg-gray-50 p-2 text-sm">
                <p className="text-xs text-gray-500">{tr("selected_card", "Card selecionado")}</p>
                <div className="flex items-center gap-2">{cardSummary(chosen)}</div>
              </div>
            )}
          </div>
        )}
        <DialogFooter>
          <Button variant="outline" onClick={() => p.onOpenChange(false)}>
            {tr("cancel_text", "Cancelar")}
          </Button>
          <Button onClick={submit} disabled={!ready || p.loading}>
            {p.loading && <Spinner className="size-4" />}
            {tr("move_selected", "Mover selecionados")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
