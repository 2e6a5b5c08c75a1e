// The steps of moving a card to a column of another environment through the
// card write primitive: every cached copy changed at once and put back when
// the service refuses.
import { dispatchWindowEvent } from "../../core/events";
import { apiErrorData } from "../../core/api";
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { i18n } from "../../core/translations/translations";
import { toast } from "../../core/ui/toast";
import { BOARD_FAMILY, DETAILS_FAMILY, type CardCaches } from "../card-caches";
import { removeRow, type ChildPages } from "../child-rows";
import type { Card } from "../card-record";
import type { CardPatch, CardWrites } from "../card-write";

type Obj = Record<string, unknown>;

export interface MoveOptions {
  copy_data: boolean;
  copy_files: boolean;
}

export interface MoveVariables {
  cardId: number;
  /** The destination column. */
  pipelineId: number;
  /** The destination environment. */
  environmentId: number;
  sourcePipelineId: number | null;
  /** The environment the card leaves (its board loses the card at once). */
  sourceEnvironmentId?: number | null;
  options: MoveOptions;
  /** A subtask's task, whose subtask pages lose it at once. */
  parentCardId?: number | null;
}

export interface MovePorts {
  client: QueryClient;
  caches: CardCaches;
  writes: Pick<CardWrites, "write">;
  events?: EventTarget;
}

const asObj = (v: unknown): Obj | undefined => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : undefined);

/** The text of a refused move: the answer's message, else its error, else the failure's own. */
export function moveFailureText(error: unknown): string {
  const data = asObj(apiErrorData(error));
  for (const candidate of [data?.message, data?.error, (error as Error | undefined)?.message]) {
    if (typeof candidate === "string" && candidate.trim() !== "") return candidate;
  }
  return i18n.t("move_task_error_fallback", "Erro ao mover tarefa.");
}

/** The card a move answers with, wherever the answer puts it. */
function movedCard(answer: unknown): Obj | undefined {
  const root = asObj(answer);
  const card = asObj(root?.card);
  return asObj(card?.card) ?? card;
}

/** The card's fields that name its new column. */
function columnFields(card: Card, pipelineId: number): CardPatch {
  const movePivots = (list: Card["card_pivots"]) => (Array.isArray(list) ? list.map((p) => ({ ...p, pipeline_id: pipelineId })) : list);
  return { pipeline_id: pipelineId, card_pivots_filtered: movePivots(card.card_pivots_filtered), card_pivots: movePivots(card.card_pivots) };
}

/** The steps of a move, apart from the hooks, so they can be driven with any cache and queue. */
export function createMoveSteps({ client, caches, writes, events = window }: MovePorts, kind: "card" | "subtask") {
  const extra: QueryKey[] = kind === "subtask" ? [["subtask"]] : [];
  return {
    /** Every copy of the card names its new column and the board it leaves no longer shows it; a refusal puts all back. */
    async send(v: MoveVariables): Promise<unknown> {
      const write = await writes.write({
        card: { id: v.cardId },
        patch: (card) => columnFields(card, v.pipelineId),
        send: {
          op: kind === "subtask" ? "subtask-move-environment" : "move-environment",
          cardId: v.cardId,
          pipelineId: v.pipelineId,
          destinationEnvironmentId: v.environmentId,
          options: v.options,
        },
        families: extra,
        changes: kind === "subtask" && v.parentCardId ? [[["subtask", v.parentCardId], (data) => removeRow(data as ChildPages | undefined, v.cardId)]] : [],
        place: () => {
          if (v.sourceEnvironmentId !== undefined && v.sourceEnvironmentId !== null && v.sourcePipelineId !== null) {
            caches.removeCardFromColumn(v.sourceEnvironmentId, v.sourcePipelineId, v.cardId);
          }
        },
      });
      return write.answer;
    },
    success(answer: unknown, v: MoveVariables): void {
      const card = movedCard(answer);
      const whole = asObj(answer)?.card;
      if (kind === "card" && whole) caches.applyServerCardToCaches(whole as Card);
      const uuid = typeof card?.uuid === "string" ? card.uuid : undefined;
      if (uuid) void client.refetchQueries({ queryKey: [DETAILS_FAMILY, uuid], exact: true });
      dispatchWindowEvent(
        "card-moved-environment",
        { cardId: String(v.cardId), fromPipelineId: v.sourcePipelineId === null ? null : String(v.sourcePipelineId), toPipelineId: String(v.pipelineId) },
        events,
      );
      toast.success(i18n.t("task_moved_success", "Tarefa movida com sucesso!"));
    },
    failure(error: unknown): void {
      toast.error(i18n.t("move_task_failed", "Falha ao mover tarefa"), { description: moveFailureText(error) });
    },
    settled(v: MoveVariables): void {
      void client.invalidateQueries({ queryKey: [BOARD_FAMILY], refetchType: "active" });
      void client.invalidateQueries({ queryKey: ["pipeline-cards-by-column"], refetchType: kind === "card" ? "active" : undefined });
      void client.invalidateQueries({ queryKey: ["pipelines-cards"] });
      if (kind === "card") void client.invalidateQueries({ queryKey: [DETAILS_FAMILY] });
      else {
        if (v.parentCardId) void client.invalidateQueries({ queryKey: ["subtask", v.parentCardId], refetchType: "all" });
        void client.invalidateQueries({ queryKey: ["subtask"] });
      }
    },
  };
}
