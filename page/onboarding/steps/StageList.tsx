import { DndContext, KeyboardSensor, PointerSensor, closestCenter, useSensor, useSensors, type DragEndEvent } from "@dnd-kit/core";
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { GripVertical, Plus, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui";
import { ColorEmojiButton } from "./ColorEmojiButton";

export interface StageRow {
  id: string;
  name: string;
  color: string;
  emoji: string;
}

/** Moves one entry to another position. */
export function moveItem<T>(list: T[], from: number, to: number): T[] {
  if (from === to || from < 0 || to < 0 || from >= list.length || to >= list.length) return list;
  const next = [...list];
  const [item] = next.splice(from, 1);
  next.splice(to, 0, item as T);
  return next;
}

function Row({ row, index, onChange, onRemove }: { row: StageRow; index: number; onChange: (row: StageRow) => void; onRemove: () => void }) {
  const { t } = useTranslation();
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: row.id });
  return (
    <li
      ref={setNodeRef}
      data-stage-row={index}
      style={{ transform: CSS.Transform.toString(transform), transition }}
      className={cn("flex items-center gap-2 rounded-xl border border-gray-200 bg-white p-2", isDragging && "relative z-10 border-vorn shadow-md")}
    >
      <button type="button" aria-label={t("onboarding.environment.drag_stage", "Arrastar etapa")} className="cursor-grab text-gray-400" {...attributes} {...listeners}>
        <GripVertical className="size-4" aria-hidden="true" />
      </button>
      <ColorEmojiButton
        name={row.name}
        color={row.color}
        emoji={row.emoji}
        closeOnPick={false}
        onColor={(color) => onChange({ ...row, color })}
        onEmoji={(emoji) => onChange({ ...row, emoji })}
      />
      <input
        aria-label={t("onboarding.environment.stage_name", "Nome da etapa")}
        placeholder={t("onboarding.environment.stage_name", "Nome da etapa")}
        value={row.name}
        onChange={(event) => onChange({ ...row, name: event.target.value })}
        className="h-9 flex-1 rounded-lg border border-transparent px-2 text-sm outline-none focus:border-gray-300"
      />
      <button type="button" aria-label={t("remove", "Remover")} onClick={onRemove} className="rounded p-1 text-gray-400 hover:bg-gray-100 hover:text-gray-700">
        <X className="size-4" aria-hidden="true" />
      </button>
    </li>
  );
}

/** The stages of the first environment, renamed, recoloured and reordered by dragging. */
export function StageList({ rows, onRowsChange, onAdd }: { rows: StageRow[]; onRowsChange: (rows: StageRow[]) => void; onAdd: () => void }) {
  const { t } = useTranslation();
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 5 } }), useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }));
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (!over || active.id === over.id) return;
    const moved = moveItem(rows, rows.findIndex((r) => r.id === active.id), rows.findIndex((r) => r.id === over.id));
    if (moved !== rows) onRowsChange(moved);
  };
  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-center justify-between">
        <p className="text-sm font-medium text-gray-700">{t("onboarding.environment.stages", "Etapas")}</p>
        <button type="button" aria-label={t("onboarding.environment.add_stage", "Adicionar etapa")} onClick={onAdd} className="rounded-lg p-1.5 text-gray-600 hover:bg-gray-100">
          <Plus className="size-4" aria-hidden="true" />
        </button>
      </div>
      <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
        <SortableContext items={rows.map((r) => r.id)} strategy={verticalListSortingStrategy}>
          <ol className="flex flex-col gap-2">
            {rows.map((row, index) => (
              <Row
                key={row.id}
                row={row}
                index={index}
                onChange={(changed) => onRowsChange(rows.map((r) => (r.id === row.id ? changed : r)))}
                onRemove={() => onRowsChange(rows.filter((r) => r.id !== row.id))}
              />
            ))}
          </ol>
        </SortableContext>
      </DndContext>
    </div>
  );
}
