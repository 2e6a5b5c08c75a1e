// The top of the overview tab: the card's description editor inside its
// failure boundary, then a divider.
import { useTranslation } from "../../core/translations";
import { useTaskDetails } from "../task-context/task-details-context";
import type { TaskTabProps } from "../task-context/task-tab-props";
import { CardDescriptionEditor } from "./CardDescriptionEditor";
import { CardEditorBoundary } from "./CardEditorBoundary";

export function CardDescriptionSection({ card, card_uuid, canEditContent }: TaskTabProps) {
  const { t } = useTranslation();
  const { isReadOnly } = useTaskDetails();
  const id = card.id ?? card_uuid;
  return (
    <section data-slot="task-details-description" aria-label={t("description_text", "Descrição")} className="flex flex-col">
      <CardEditorBoundary resetKey={id} fallbackText={card.description ?? null}>
        <CardDescriptionEditor
          key={id}
          card_id={id}
          card_uuid={card.uuid ?? card_uuid}
          content={card.content ?? null}
          disabled={!canEditContent || isReadOnly}
          placeholder={t("description_placeholder", 'Escreva ou pressione "/" para usar comandos')}
        />
      </CardEditorBoundary>
      <div aria-hidden className="mt-2 h-px bg-border" />
    </section>
  );
}
