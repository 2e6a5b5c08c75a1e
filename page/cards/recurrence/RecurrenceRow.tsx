// The recurrence row of task details: the rule's summary, and the dialog
// that changes it for whoever may edit the card's content.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { serverIdOf, type Card } from "../card-record";
import { RecurrenceDialog } from "./RecurrenceDialog";
import { describeRecurrence, parseRecurrenceInfo, type RecurrenceInfo } from "./recurrence-rule";

type Pivot = { pipeline_id?: unknown; environment_id?: unknown };

/**
 * Where the copies of a card go: the column of its first placement that has
 * one, and that placement's environment; else the card's own, the rule's or
 * the details' environment. A private task has none.
 */
export function recurrencePlacement(card: Card, info: RecurrenceInfo | null, detailsEnvironmentId: number | null, isPrivate: boolean) {
  if (isPrivate) return { environmentId: null, pipelineId: null };
  const pivots = (card.card_pivots ?? []) as Pivot[];
  const pivot = pivots.find((p) => serverIdOf(p.pipeline_id) !== undefined) ?? pivots[0];
  const environmentId =
    serverIdOf(pivot?.environment_id) ?? serverIdOf(pivots[0]?.environment_id) ?? serverIdOf(card.environment_id) ?? info?.environment_id ?? detailsEnvironmentId ?? null;
  const pipelineId = serverIdOf(pivot?.pipeline_id) ?? serverIdOf(card.pipeline_id) ?? info?.pipeline_id ?? null;
  return { environmentId, pipelineId };
}

export function RecurrenceRow({ card, canEdit, isPrivate, detailsEnvironmentId }: { card: Card; canEdit: boolean; isPrivate: boolean; detailsEnvironmentId: number | null }) {
  const { t } = useTranslation();
  const tr = (key: string, fallback: string, values?: Record<string, unknown>) => t(key, { defaultValue: fallback, ...values });
  const [open, setOpen] = useState(false);
  const info = parseRecurrenceInfo(card.recurrent_info);
  const active = card.recurrent === true || card.recurrent === 1;
  const summary = describeRecurrence(info, tr);
  const placement = recurrencePlacement(card, info, detailsEnvironmentId, isPrivate);
  const cardId = serverIdOf(card.id);

  const shown =
    active && summary ? (
      <Tooltip delayDuration={300}>
        <TooltipTrigger asChild>
          <span className="flex items-center gap-1.5" data-slot="recurrence-summary-row">
            <span className="size-2 shrink-0 rounded-full bg-vorn" aria-hidden />
            <span className="max-w-[150px] truncate">{summary}</span>
          </span>
        </TooltipTrigger>
        <TooltipContent>{summary}</TooltipContent>
      </Tooltip>
    ) : (
      <span className="text-muted-foreground">{tr("recurrence_not_set", "Não recorrente")}</span>
    );

  if (!canEdit || !cardId) return shown;
  return (
    <>
      <button type="button" className="-mx-1 rounded px-1 text-left hover:bg-muted" onClick={() => setOpen(true)} aria-label={tr("recurrence_title", "Configurar recorrência")}>
        {shown}
      </button>
      <RecurrenceDialog
        open={open}
        onOpenChange={setOpen}
        cardId={cardId}
        cardType="card"
        environmentId={placement.environmentId}
        pipelineId={placement.pipelineId}
        requireEnvironment={!isPrivate}
        initialInfo={info}
        isActive={active}
      />
    </>
  );
}
