// The card's description on one line; edited in a box over the cell.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "../../../core/ui";
import type { ListRow } from "../list-row";
import { CellHoverActions } from "./CellHoverActions";
import { copyToClipboard } from "./copy-text";
import { EditorBox } from "./EditorBox";
import { pendingDescriptions, rowKeyOf, shownText, usePendingValues } from "./pending-values";
import { isWritableRow, useRowUpdate } from "./row-update";

export function DescriptionCell({ row, canEdit }: { row: ListRow; canEdit: boolean }) {
  const { t } = useTranslation();
  usePendingValues(pendingDescriptions);
  const update = useRowUpdate(row);
  const [editing, setEditing] = useState(false);
  const key = rowKeyOf(row);
  const text = shownText(pendingDescriptions, key, row.description);
  useEffect(() => {
    if (pendingDescriptions.get(key) === row.description) pendingDescriptions.delete(key);
  }, [key, row.description]);
  const editable = canEdit && isWritableRow(row);

  const save = async (value: string) => {
    setEditing(false);
    const next = value.trim();
    if (!editable || next === row.description.trim()) return;
    pendingDescriptions.set(key, next);
    try {
      await update({ description: next });
      toast.success(t("description_updated_successfully", "Descrição atualizada com sucesso!"));
    } catch {
      pendingDescriptions.delete(key);
      toast.error(t("error_updating_description", "Erro ao atualizar descrição."));
    }
  };

  return (
    <div data-slot="list-description-cell" className="group/cell relative flex h-full w-full min-w-0 items-center">
      <button type="button" className="min-w-0 flex-1 truncate text-left text-sm text-gray-600" title={text} onClick={() => setEditing(true)}>
        {text}
      </button>
      {!editing && (
        <CellHoverActions
          {...(editable ? { onEdit: () => setEditing(true) } : {})}
          {...(text ? { onCopy: () => void copyToClipboard(text, t("copied_to_clipboard", "Copiado para área de transferência")) } : {})}
        />
      )}
      {editing && (
        <EditorBox
          initial={text}
          multiline
          readOnly={!editable}
          placeholder={t("enter_a_description", "Digite a descrição...")}
          onSave={(x) => void save(x)}
          onCancel={() => setEditing(false)}
        />
      )}
    </div>
  );
}
