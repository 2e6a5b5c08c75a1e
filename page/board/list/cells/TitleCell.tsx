// The title of a row with the card's status control; edited in a box over the
// cell, saved as typing pauses and once more when the box closes.
import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { TaskStatusControl } from "../../../cards";
import { toast } from "../../../core/ui";
import { useAuth } from "../../../auth";
import type { ListRow } from "../list-row";
import { CellHoverActions } from "./CellHoverActions";
import { EditorBox } from "./EditorBox";
import { isWritableRow, useRowUpdate } from "./row-update";

// a title being typed is saved this long after the last key
const TITLE_AUTOSAVE_MS = 300;

export function TitleCell({ row, canEdit, onOpen }: { row: ListRow; canEdit: boolean; onOpen: (row: ListRow) => void }) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const update = useRowUpdate(row);
  const [editing, setEditing] = useState(false);
  const [shown, setShown] = useState<string | null>(null);
  const title = shown ?? row.title;
  const editable = canEdit && isWritableRow(row);
  // this edit's writes, one after another on the card's chain, and the last text sent
  const writes = useRef<{ chain: Promise<boolean>; sent: string | null; before: string }>({ chain: Promise.resolve(true), sent: null, before: "" });

  const send = (next: string) => {
    const edit = writes.current;
    edit.sent = next;
    setShown(next);
    edit.chain = edit.chain.then((ok) =>
      update({ name: next }).then(
        () => ok,
        () => false,
      ),
    );
  };
  // a pause in typing saves what is there (never an emptied title, which may be on its way to a new one)
  const autosave = (text: string) => {
    const next = text.trim();
    if (next === "" || next === (writes.current.sent ?? row.title.trim()) || !user) return;
    send(next);
  };
  const save = async (text: string) => {
    setEditing(false);
    const edit = writes.current;
    const next = text.trim();
    if (next !== (edit.sent ?? row.title.trim()) && user) send(next);
    if (edit.sent === null) return;
    writes.current = { chain: Promise.resolve(true), sent: null, before: "" };
    const ok = await edit.chain;
    if (ok) toast.success(t("title_updated_successfully", "Título atualizado com sucesso!"));
    else toast.error(t("error_updating_title", "Erro ao atualizar título."));
    setShown(null);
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
          {...(editable ? { onEdit: () => {
                writes.current.before = row.title;
                setEditing(true);
              }, editLabel: t("edit_title", "Editar título") } : {})}
          {...(row.uuid && row.id > 0 ? { onOpen: () => onOpen(row) } : {})}
        />
      )}
      {editing && (
        <EditorBox
          initial={row.title}
          placeholder={t("type_the_title", "Digite o título...")}
          autosaveMs={TITLE_AUTOSAVE_MS}
          onAutosave={autosave}
          onSave={(x) => void save(x)}
          // Escape puts back the title the box opened on, over what a pause saved
          onCancel={() => void save(writes.current.before)}
        />
      )}
    </div>
  );
}
