// The card's properties as a compact form beside the main column.
import type { ReactNode } from "react";
import { i18n } from "../../core/translations/translations";
import { useIsTaskDetailsModal } from "../details/task-details-context";
import type { CardDetails } from "../card-record";
import { serverIdOf } from "../card-record";
import { TaskStatusControl } from "../status/TaskStatusControl";
import { DateModalButton } from "../due-dates/DateModalButton";
import { CardResponsiblesField } from "../people/CardResponsiblesField";
import { useCardPermissions } from "../people/use-card-permissions";
import type { Responsable } from "../people/responsible-entries";
import { LabelPicker } from "../labels/LabelPicker";
import type { LabelCardActive } from "../labels/label-records";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="grid grid-cols-[7rem_1fr] items-start gap-2 py-1.5 text-sm">
      <span className="text-muted-foreground">{label}</span>
      <div className="min-w-0">{children}</div>
    </div>
  );
}

export interface CardBodyProps {
  details: CardDetails | undefined;
  readOnly: boolean;
  hideHeader: boolean;
  hideBorders: boolean;
  hideName: boolean;
  showSkeleton: boolean;
}

export function CardBody({ details, readOnly, hideHeader, showSkeleton }: CardBodyProps) {
  const isModal = useIsTaskDetailsModal();
  const card = details?.card;
  const permissions = useCardPermissions(card);
  if (showSkeleton || !card) {
    return (
      <div aria-hidden className="flex flex-col gap-2">
        {[0, 1, 2, 3, 4, 5, 6].map((i) => (
          <div key={i} className="h-4 animate-pulse rounded bg-muted" style={{ width: `${85 - i * 8}%` }} />
        ))}
      </div>
    );
  }
  const locked = readOnly || !permissions.canEditContent;
  const cardId = serverIdOf(card.id) ?? 0;
  return (
    <div data-slot="card-body" className="flex flex-col gap-2">
      {!hideHeader && <h3 className="font-adventure text-lg">{t("informations", "Informações")}</h3>}
      <Field label={t("status_text", "Status")}>
        <TaskStatusControl item_id={card.id ?? ""} item_uuid={card.uuid ?? null} status={card.date_conclusion ?? null} statusProgress={card.progress ?? null} variant="tag" disabled={locked} />
      </Field>
      <Field label={t("due_date", "Prazo")}>
        <DateModalButton cardId={card.id ?? ""} date={card.due_date ?? null} parentCardId={serverIdOf(card.parent_card_id) ?? null} disabled={locked} />
      </Field>
      <Field label={t("responsibles", "Responsáveis")}>
        <CardResponsiblesField card_id={cardId} card_uuid={card.uuid ?? null} listResponsable={(card.responsable ?? []) as unknown as Responsable[]} disabled={locked} isPrivate={permissions.isPrivate} />
      </Field>
      <Field label={t("labels_text", "Etiquetas")}>
        <LabelPicker
          card_id={card.id ?? ""}
          listTagsActive={(card.label_cards_active ?? []) as unknown as LabelCardActive[]}
          environmentId={permissions.originEnvironmentId ?? null}
          disabled={locked}
          modal={isModal}
        />
      </Field>
    </div>
  );
}
