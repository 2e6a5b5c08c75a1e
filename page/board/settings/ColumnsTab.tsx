// Every column of the environment, hidden ones at half opacity: dragged into
// a new order (hidden columns count for the place), renamed, shown or
// hidden, deleted, or added at the end.
import { onWindowEvent } from "../../core/events";
import { DndContext, KeyboardSensor, PointerSensor, closestCenter, useSensor, useSensors, type DragEndEvent } from "@dnd-kit/core";
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { Eye, EyeOff, GripVertical, Plus, Trash2 } from "lucide-react";
import { useEffect, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { Corfirm } from "../../core/components";
import { cn } from "../../core/ui";
import type { Pipeline } from "../../environments";
import { useColumnSettings, useSettingsColumns } from "./column-settings";
import { useDeleteColumnMutation } from "./delete-column";
import { PipelineIconControl } from "./PipelineIconControl";

function ColumnRow({ column, onRename, onToggle, onDelete }: { column: Pipeline; onRename: (name: string) => void; onToggle: () => void; onDelete: () => void }) {
  const { t } = useTranslation();
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: String(column.id) });
  const [name, setName] = useState(column.name);
  const [seen, setSeen] = useState(column.name);
  if (seen !== column.name) {
    setSeen(column.name);
    setName(column.name);
  }
  const hidden = column.hide === 1;
  const leave = () => {
    const next = name.trim();
    if (next && next !== column.name) onRename(next);
    else setName(column.name);
  };
  return (
    <li
      ref={setNodeRef}
      data-slot="settings-column"
      data-hidden={hidden || undefined}
      style={{ transform: CSS.Transform.toString(transform), transition }}
      className={cn("flex items-center gap-2 rounded-lg border border-gray-200 bg-white px-2 py-1.5 dark:bg-(--d3)", hidden && "opacity-50", isDragging && "shadow-md")}
    >
      <button type="button" aria-label={`${t("reorder_column", { defaultValue: "Mover coluna" })} ${column.name}`} className="cursor-grab text-gray-400" {...attributes} {...listeners}>
        <GripVertical className="size-4" aria-hidden="true" />
      </button>
      <PipelineIconControl column={column} size="small" />
      <input
        value={name}
        aria-label={t("column_name", { defaultValue: "Nome da coluna" })}
        onChange={(e) => setName(e.target.value)}
        onBlur={leave}
        onKeyDown={(e: KeyboardEvent<HTMLInputElement>) => e.key === "Enter" && e.currentTarget.blur()}
        className="min-w-0 flex-1 bg-transparent text-sm outline-none"
      />
      <button
        type="button"
        onClick={onToggle}
        aria-pressed={hidden}
        aria-label={`${hidden ? t("show_text", { defaultValue: "Mostrar" }) : t("hide_text", { defaultValue: "Ocultar" })} ${column.name}`}
        className="text-gray-500 hover:text-gray-800"
      >
        {hidden ? <EyeOff className="size-4" aria-hidden="true" /> : <Eye className="size-4" aria-hidden="true" />}
      </button>
      <button type="button" onClick={onDelete} aria-label={`${t("exclude_item", { defaultValue: "Excluir" })} ${column.name}`} className="text-gray-500 hover:text-red-600">
        <Trash2 className="size-4" aria-hidden="true" />
      </button>
    </li>
  );
}

export function ColumnsTab({ environmentId }: { environmentId: number }) {
  const { t } = useTranslation();
  const columns = useSettingsColumns(environmentId);
  const ops = useColumnSettings(environmentId);
  const remove = useDeleteColumnMutation(environmentId);
  const [adding, setAdding] = useState(false);
  const [draft, setDraft] = useState("");
  const [deleting, setDeleting] = useState<Pipeline | null>(null);
  const list = columns.data ?? [];
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 5 } }), useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }));
  const { refetch } = columns;

  // Field and pushed column changes elsewhere reach this list through the window event.
  useEffect(
    () =>
      onWindowEvent("vorn:env-columns-updated", (detail) => {
        if (detail?.environmentId === environmentId) void refetch();
      }),
    [environmentId, refetch],
  );

  const onDragEnd = (event: DragEndEvent) => {
    if (!event.over || event.active.id === event.over.id) return;
    const from = list.findIndex((c) => String(c.id) === event.active.id);
    const to = list.findIndex((c) => String(c.id) === event.over!.id);
    if (from >= 0 && to >= 0) void ops.reorder(from, to);
  };

  const finishAdding = (save: boolean) => {
    const name = draft.trim();
    setAdding(false);
    setDraft("");
    if (save && name) void ops.create(name);
  };

  const confirmDelete = async () => {
    const column = deleting;
    setDeleting(null);
    if (!column) return;
    try {
      await remove.mutateAsync(Number(column.id));
    } catch {
      // the row is back and the refusal told
    } finally {
      await ops.refresh();
    }
  };

  return (
    <section className="flex flex-col gap-3">
      <header className="flex items-center gap-2">
        <h3 className="text-sm font-semibold">
          {t("columns_text", { defaultValue: "Colunas" })} <span className="text-gray-500">{list.length}</span>
        </h3>
        <button type="button" onClick={() => setAdding(true)} className="ml-auto flex items-center gap-1 text-sm text-vorn">
          <Plus className="size-4" aria-hidden="true" />
          {t("add_item", { defaultValue: "Adicionar" })}
        </button>
      </header>
      <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
        <SortableContext items={list.map((c) => String(c.id))} strategy={verticalListSortingStrategy}>
          <ul className="flex flex-col gap-1.5" aria-label={t("columns_text", { defaultValue: "Colunas" })}>
            {list.map((column) => (
              <ColumnRow
                key={String(column.id)}
                column={column}
                onRename={(name) => void ops.rename(column, name)}
                onToggle={() => void ops.toggleHidden(column)}
                onDelete={() => setDeleting(column)}
              />
            ))}
          </ul>
        </SortableContext>
      </DndContext>
      {adding && (
        <input
          autoFocus
          data-inline-draft
          value={draft}
          placeholder={t("enter_the_column_name", { defaultValue: "Digite o nome da coluna..." })}
          onChange={(e) => setDraft(e.target.value)}
          onBlur={() => finishAdding(true)}
          onKeyDown={(e) => {
            if (e.key === "Enter") finishAdding(true);
            if (e.key === "Escape") finishAdding(false);
          }}
          className="rounded-lg border border-gray-200 px-2 py-1.5 text-sm outline-none"
        />
      )}
      <Corfirm
        isOpen={deleting !== null}
        setIsOpen={(open) => !open && setDeleting(null)}
        onCancel={() => setDeleting(null)}
        onConfirm={confirmDelete}
        title={t("do_you_really_want_to_delete_the_column", {
          defaultValue: "Tem certeza de que deseja excluir esta coluna? Todos os cards associados a ela serão permanentemente removidos.",
        })}
        itemName={deleting?.name}
      />
    </section>
  );
}
