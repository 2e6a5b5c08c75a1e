// The title of a row with the card's status control; edited in a box over the cell.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { TaskStatusControl } from "../../../cards";
import { toast } from "../../../core/ui";
import { useAuth } from "../../../auth";
import type { ListRow } from "../list-row";
import { CellHoverActions } from "./CellHoverActions";
import { EditorBox } from "./EditorBox";
import { isWritableRow, useRowUpdate } from "./row-update";

export function TitleCell({ row, canEdit, onOpen }: { row: ListRow; canEdit: boolean; onOpen: (row: ListRow) => void }) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const update = useRowUpdate(row);
  const [editing, setEditing] = useState(false);
  const [shown, setShown] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const title = shown ?? row.title;
  const editable = canEdit && isWritableRow(row);

  const save = async (text: string) => {
    setEditing(false);
    const next = text.trim();
    if (next === row.title.trim() || !user || saving) return;
    setShown(next);
    setSaving(true);
    try {
      await update({ name: next });
      toast.success(t("title_updated_successfully", "Título atualizado com sucesso!"));
    } catch {
      toast.error(t("error_updating_title", "Erro ao atualizar título."));
    } finally {
      setShown(null);
      setSaving(false);
    }
  };

  return (
    <div data-slot="list-title-cell" className="group/cell relative flex h-full w-full min-w-0 items-center gap-2">
      {/* re-created on a status change, so the control starts from the row */}
      <TaskStatusControl
        key={`${row.dateConclusion ?? ""}|${row.progress ?? ""}`}
        item_id={row.id}
        item_uuid={row.uuid || null}
        status={row.dateConclusion}
        statusProgress={row.progress}
        isPageKanban
        disabled={!isWritableRow(row)}
      />
      <span data-slot="list-row-title" title={title} className="min-w-0 flex-1 truncate text-sm font-semibold">
        {title === "" ? t("untitled", "(Sem título)") : title}
      </span>
      {!editing && (
        <CellHoverActions
          {...(editable ? { onEdit: () => setEditing(true), editLabel: t("edit_title", "Editar título") } : {})}
          {...(row.uuid && row.id > 0 ? { onOpen: () => onOpen(row) } : {})}
        />
      )}
      {editing && <EditorBox initial={row.title} placeholder={t("type_the_title", "Digite o título...")} onSave={(x) => void save(x)} onCancel={() => setEditing(false)} />}
    </div>
  );
}
