// When the card was made; read-only.
import { useTranslation } from "react-i18next";
import type { ListRow } from "../list-row";
import { CellHoverActions } from "./CellHoverActions";
import { copyToClipboard, createdText } from "./copy-text";

export function CreatedCell({ row }: { row: ListRow }) {
  const { t } = useTranslation();
  const text = createdText(row.createdAt);
  return (
    <div data-slot="list-created-cell" className="group/cell relative flex h-full w-full items-center text-sm text-gray-600">
      {text}
      <CellHoverActions onCopy={() => void copyToClipboard(text, t("date_copied", "Data copiada!"))} />
    </div>
  );
}
