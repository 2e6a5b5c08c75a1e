// The top of the overview tab: the card's description editor inside its
// failure boundary, then a divider.
import { useTranslation } from "../../core/translations";
import type { Card } from "../card-record";
import { useCardPermissions } from "../people/use-card-permissions";
import { CardDescriptionEditor } from "./CardDescriptionEditor";
import { CardEditorBoundary } from "./CardEditorBoundary";

export function CardDescriptionSection({ card, openUuid, readOnly }: { card: Card; openUuid: string | null; readOnly: boolean }) {
  const { t } = useTranslation();
  const { canEditContent } = useCardPermissions(card);
  const id = card.id ?? openUuid ?? "";
  return (
    <section data-slot="task-details-description" className="flex flex-col">
      <CardEditorBoundary resetKey={id} fallbackText={card.description ?? null}>
        <CardDescriptionEditor
          key={id}
          card_id={id}
          card_uuid={card.uuid ?? openUuid}
          content={card.content ?? null}
          disabled={!canEditContent || readOnly}
          placeholder={t("description_placeholder", 'Escreva ou pressione "/" para usar comandos')}
        />
      </CardEditorBoundary>
      <div aria-hidden className="h-px bg-border" />
    </section>
  );
}
