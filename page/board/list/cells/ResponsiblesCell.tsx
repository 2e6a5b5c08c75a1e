// The card's responsible people; the picker adds and removes them on the card's outbox chain.
import { useTranslation } from "react-i18next";
import { CardResponsiblesField } from "../../../cards";
import type { ListRow } from "../list-row";
import { CellHoverActions } from "./CellHoverActions";
import { copyToClipboard } from "./copy-text";
import { isWritableRow } from "./row-update";

export function ResponsiblesCell({ row, canEdit }: { row: ListRow; canEdit: boolean }) {
  const { t } = useTranslation();
  return (
    <div data-slot="list-responsibles-cell" className="group/cell relative flex h-full w-full min-w-0 items-center">
      <CardResponsiblesField
        card_id={row.id}
        card_uuid={row.uuid || null}
        listResponsable={row.responsable}
        disabled={!canEdit || !isWritableRow(row)}
      />
      {row.responsable.length > 0 && (
        <CellHoverActions onCopy={() => void copyToClipboard(row.responsibleNames.join(", "), t("responsibles_copied", "Responsáveis copiados!"))} />
      )}
    </div>
  );
}
